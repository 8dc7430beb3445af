/*
 * Shows the saved history files in a list at the left and the games of the chosen one in a grid at
 * the right. The first show lists the files, settles which is selected and reads it into the grid;
 * a later choice in the list reads another. The global History keeps the selected file and grid
 * row, while filling_ holds back the selection handlers as the code itself fills the controls. A
 * header and a delegate of its own paint the grid, both through PaintCell with colours from
 * ColoursOf. Rows count from 1 there, row 0 being the header.
 */
#include "game/HistoryWindow.h"

#include "core/ClubFiles.h"
#include "core/CoreState.h"
#include "core/DrawHelpers.h"
#include "core/Fonts.h"
#include "core/GifAnimator.h"
#include "core/ImageControl.h"
#include "core/Languages.h"
#include "core/Resources.h"
#include "core/SkinButton.h"
#include "core/Word.h"
#include "engine/HistoryFiles.h"
#include "platform/CodePage.h"
#include "words/Words.generated.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QListWidget>
#include <QPainter>
#include <QShowEvent>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTimer>
#include <algorithm>

namespace {

constexpr int ColumnCount = 7;
// The widths add up to 555. With the grid's left edge at 199 and a frame pixel on each side it
// ends at 756, which leaves the same 4 pixels at the window's right as ListLeft does at the left.
constexpr int ColumnWidths[ColumnCount] = {45, 65, 210, 45, 55, 55, 80};
constexpr int PlayerColumn = 2;
// The player column gives way to the scroll bar.
constexpr int PlayerColumnScrolled = 190;
// Header and rows share this height, and GridScrolls counts on it for both.
constexpr int RowHeight = 24;
constexpr int GridLeft = 199;
constexpr int ListLeft = 4;
constexpr int ListHeight = 260;
// The list shows this many files before it scrolls (and widens).
constexpr int ListRows = 16;
constexpr int ListTextMargin = 3;
constexpr int ButtonHeight = 30;
constexpr int WindowWidth = 760;

constexpr TColor HeaderBackGrey = 16770790;
constexpr TColor CurrentRowGrey = 13421823;
constexpr TColor RowBackPurple = 16759267;
constexpr TColor CurrentRowPurple = 11862015;
constexpr TColor GridLineColour = clSilver;

// The kind letter is kept beside the first cell's text, because the type column shows a translated
// word that cannot be tested for a colour.
constexpr int KindRole = Qt::UserRole + 1;

// Tops of the controls in a look.
struct LookTops {
    int Image0, Panel1, List, Animation, Ok, Height;
};
// The looks differ by a shift only: the list starts 15 pixels below Panel1, the animation 280
// below the list's top, the button 80 below that, and 10 pixels stay free under the button (435 +
// 30 + 10 = 475 for Grey1).
LookTops TopsOf(TWindowLook look) {
    switch (look) {
    case TWindowLook::Grey1:
        return {5, 60, 75, 355, 435, 475};
    case TWindowLook::Grey3:
        return {0, 121, 136, 416, 496, 536};
    // These two share the values after the switch, which also serve a value outside the cases.
    case TWindowLook::Grey2:
    case TWindowLook::Purple:
        break;
    }
    return {5, 75, 90, 370, 450, 490};
}

QFont SlotFont(const QString& family, int pixels) {
    QFont f(family);
    // Qt refuses a pixel size of 0 or less, hence the lower limit of 1.
    f.setPixelSize(std::max(1, pixels));
    AddCjkFallback(f, CurrentLanguage());
    return f;
}

// An unknown letter, or the zero of a line too short to have one, leaves the type cell blank.
// ColoursOf tests the same letters for the text colour.
QString KindText(char kind) {
    switch (kind) {
    case 'L':
        return W::HistoryLocal();
    case 'N':
        return W::HistoryNet();
    case 'A':
        return W::HistoryAccount();
    case 'T':
        return W::HistoryTourney();
    default:
        return {};
    }
}

// Draws one cell as the grid wants it: the rectangle taken 4 pixels wider on
// the left (over the line between the cells), the player left-aligned, every
// other text centred, 3 pixels below the top; a line under each row.
void PaintCell(QPainter* p, const QRect& cell, const QString& text, bool leftAligned,
               TFHistory::CellColours colours) {
    // A cell 45 pixels wide is painted 49 wide.
    const QRect r = cell.adjusted(-4, 0, 0, 0);
    p->save();
    // A text drawn smaller stays on the row's line.
    const int baseline = r.top() + 3 + QFontMetrics(p->font()).ascent();
    // Set only after the baseline was measured with the grid's own font; the other way round, a
    // shrunken text would sit higher than its neighbours.
    p->setFont(HistoryCellFont(p->font(), text, cell.width()));
    // With the clip left on, the 4 pixels outside the cell could be cut off.
    p->setClipping(false);
    p->fillRect(r, ToQColor(colours.Back));
    p->setPen(ToQColor(GridLineColour));
    p->drawLine(r.left(), r.bottom(), r.right(), r.bottom());
    const QFontMetrics fm(p->font());
    // Centred in the widened rectangle: a text of 29 pixels in a cell of 45 starts (49 - 29) / 2 =
    // 10 pixels from its left edge.
    const int x =
        leftAligned ? r.left() + 2 : r.left() + (r.width() - fm.horizontalAdvance(text)) / 2;
    p->setPen(ToQColor(colours.Text));
    p->drawText(QPoint(x, baseline), text);
    p->restore();
}

} // namespace

QFont HistoryCellFont(const QFont& gridFont, const QString& text, int cellWidth) {
    // A cell is drawn 4 pixels wider on the left, over the end of the cell
    // before it, and the next cell covers its own last 4 pixels likewise (the
    // first cell's widening lies outside the grid): a text centred across the
    // widened rectangle shows whole within the cell's width less 4, and keeps
    // a pixel of air on each side.
    return FitFont(gridFont, text, HistoryCellTextRoom(cellWidth));
}

// Finds the largest header font whose captions fit. From the grid's size down to the readable
// floor it widens each column that is too narrow for its caption and takes the pixels from the
// player's column, stopping at the first size where that column can spare them all. `widths` holds
// the wanted widths on entry and the result on return. When no size is enough, the smallest one
// tried stays, with the player's column at its limit.
QFont HistoryHeaderLayout(const QFont& gridFont, const QStringList& captions,
                          std::vector<int>& widths) {
    const QFont scalable = ScalableFont(gridFont);
    const int full = FontPixels(gridFont), floor = ReadableFloorPixels(gridFont);
    // The player's column gives width down to what its own caption needs
    // and most of its designed width.
    const int player = PlayerColumn < int(widths.size()) ? PlayerColumn : -1;
    // For a width of 0 the room is minus the margin, so subtracting it adds the margin to the
    // text's width.
    auto need = [](const QFont& f, const QString& text) {
        // The room a cell shows its text in is its width less a margin.
        return QFontMetrics(f).horizontalAdvance(text) - HistoryCellTextRoom(0);
    };
    // These stand unchanged when the floor lies above the full size and the loop never runs.
    QFont font = gridFont;
    std::vector<int> best = widths;
    for (int px = full; px >= floor; --px) {
        // The full size keeps the grid's own font; the smaller sizes are set on the scalable one.
        QFont f = px == full ? gridFont : scalable;
        f.setPixelSize(px);
        // Each size starts again from the widths passed in, so growth needed by a larger font is
        // not carried over.
        std::vector<int> grown = widths;
        int more = 0;
        for (size_t c = 0; c < grown.size() && c < size_t(captions.size()); ++c) {
            // This column gives width instead of taking it and is settled below.
            if (int(c) == player) continue;
            const int w = need(f, captions.at(qsizetype(c)));
            if (w > grown[c]) {
                more += w - grown[c];
                grown[c] = w;
            }
        }
        font = f;
        best = grown;
        if (player >= 0) {
            // Of 210 pixels at least 210 * 3 / 4 = 157 stay, so up to 53 can be given; a caption
            // that needs more than 157 lowers that, down to nothing.
            const int keep =
                std::max(need(f, captions.value(player)), widths[size_t(player)] * 3 / 4);
            const int spare = std::max(0, widths[size_t(player)] - keep);
            // If the others need 20 more, the player's column goes from 210 to 190 and the sum of
            // the widths stays the same.
            best[size_t(player)] = widths[size_t(player)] - std::min(more, spare);
            if (more <= spare) break;
        } else if (more == 0) {
            break;
        }
    }
    widths = best;
    return font;
}

namespace {

class HistoryHeader : public QHeaderView {
public:
    explicit HistoryHeader(TFHistory* window) : QHeaderView(Qt::Horizontal), window_(window) {}
    // Fixed to one row's height, which GridScrolls subtracts for the header.
    QSize sizeHint() const override { return {QHeaderView::sizeHint().width(), RowHeight}; }

protected:
    void paintSection(QPainter* p, const QRect& rect, int logicalIndex) const override {
        if (!rect.isValid()) return;
        // PaintCell measures and draws with the painter's font, so the header's font must be set
        // on it first.
        p->setFont(font());
        PaintCell(p, rect, model()->headerData(logicalIndex, Qt::Horizontal).toString(), false,
                  window_->ColoursOf(0));
    }

private:
    TFHistory* window_;
};

class HistoryCellDelegate : public QStyledItemDelegate {
public:
    explicit HistoryCellDelegate(TFHistory* window)
        : QStyledItemDelegate(window), window_(window) {}
    // The base class is not called, so the style draws no selection or focus of its own; the
    // current row shows only through the colour from ColoursOf. The model counts rows from 0,
    // hence the + 1.
    void paint(QPainter* p, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        p->setFont(option.font);
        PaintCell(p, option.rect, index.data().toString(), index.column() == PlayerColumn,
                  window_->ColoursOf(index.row() + 1));
    }

private:
    TFHistory* window_;
};

// Columns first..last (from 1) of a line as window text, without the blanks
// that pad them.
QString Column(const std::string& line, int first, int last) {
    // The columns are cut before the conversion to Unicode, so the positions refer to the line as
    // it is stored.
    return CodePage::ToUnicode(ClubColumns(line, first, last)).trimmed();
}

// Both pairs are set because item views paint with Base and Text, other widgets with Window and
// WindowText.
void SetColours(QWidget* w, TColor back, TColor text) {
    QPalette pal = w->palette();
    pal.setColor(QPalette::Base, ToQColor(back));
    pal.setColor(QPalette::Window, ToQColor(back));
    pal.setColor(QPalette::Text, ToQColor(text));
    pal.setColor(QPalette::WindowText, ToQColor(text));
    w->setPalette(pal);
}

} // namespace

// Builds and connects the controls without reading any history file, which waits for the first
// show. Places, fonts and colours come from LayoutForLook.
TFHistory::TFHistory(QWidget* parent)
    : TSecondaryWindow(QStringLiteral("FHistory"), QStringLiteral("History"), parent) {
    designedSize_ = QSize(WindowWidth, 490);
    IconAt = QPoint(25, 23);
    setWindowTitle(W::HistoryPictureName());

    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ListBox1->setUniformItemSizes(true);
    connect(ListBox1, &QListWidget::currentRowChanged, this, [this](int item) {
        // Clearing and filling the list changes its current row too; without the flag that would
        // choose files halfway through the filling.
        if (!filling_) ChooseListedFile(item);
    });

    SG = new QTableWidget(this);
    SG->setObjectName(QStringLiteral("SG"));
    // Must come before the header settings below: the table drops its old header here, and
    // settings made on that one would be lost.
    SG->setHorizontalHeader(new HistoryHeader(this));
    SG->setColumnCount(ColumnCount);
    SG->setRowCount(1);
    SG->verticalHeader()->hide();
    // Lifts the style's own minimum, which could otherwise keep a section from taking the exact
    // size set here.
    SG->verticalHeader()->setMinimumSectionSize(1);
    SG->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    SG->verticalHeader()->setDefaultSectionSize(RowHeight);
    SG->horizontalHeader()->setMinimumSectionSize(1);
    SG->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    SG->horizontalHeader()->setHighlightSections(false);
    SG->horizontalHeader()->setSectionsClickable(false);
    // A one-pixel sunken frame, so the columns fill the grid exactly.
    SG->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    SG->setLineWidth(1);
    SG->setShowGrid(false);
    SG->setWordWrap(false);
    SG->setEditTriggers(QAbstractItemView::NoEditTriggers);
    SG->setSelectionBehavior(QAbstractItemView::SelectRows);
    SG->setSelectionMode(QAbstractItemView::SingleSelection);
    SG->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    SG->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    SG->setItemDelegate(new HistoryCellDelegate(this));
    connect(SG, &QTableWidget::currentCellChanged, this, [this](int row, int, int, int) {
        // The current-row colour follows the selection.
        SG->viewport()->update();
        // Stored counting from 1. Row -1, sent when the grid loses its current cell, is not
        // stored, nor are changes made while the grid is filled.
        if (!filling_ && row >= 0) History.HistoryGridRow = row + 1;
    });

    Button1 = new TQivCardsButton(this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setText(W::SignInOk());
    OnButtonClick(Button1, [this] { close(); });

    RxGIFAnimator1 = new TGifAnimator(this, QStringLiteral("RxGIFAnimator1"));
    // Without the animation the control just stays empty.
    RxGIFAnimator1->LoadFromResource(QStringLiteral("GClubF"));

    // The purple look shows the icon a second time at the right.
    connect(Timer48, &QTimer::timeout, this, &TFHistory::DrawSecondIcon);
}

TFHistory::~TFHistory() = default;

// Only the height depends on the look; it must agree with the tops that LayoutForLook uses.
QSize TFHistory::DesignSize(TWindowLook look) const {
    return {WindowWidth, TopsOf(look).Height};
}

TCaptionArt TFHistory::CaptionArt() const {
    TCaptionArt art;
    // Two of the picture names end in this code, so each language has its own caption picture.
    const QString code = LanguageCode(CurrentLanguage());
    art.Design1Picture = QStringLiteral("History") + code;
    art.Design1At = QPoint(0, 0);
    art.CapWidth = 610;
    art.CapAt = QPoint(0, 0);
    art.CapText = W::HistoryPictureName();
    art.CapTextY = 10;
    art.CapFontSize = 40;
    art.Ribbon = QStringLiteral("GLenta590x116");
    art.RibbonAt = QPoint(10, 0);
    art.Design3Picture = QStringLiteral("GFormHistory") + code;
    art.Design3At = QPoint(0, -5);
    art.Heights[0] = 48;
    art.Heights[1] = 64;
    art.Heights[2] = 116;
    return art;
}

int TFHistory::ListWidth() const {
    return History.HistorySelectedFile <= ListRows ? 180 : 193;
}

// Places everything for a look and may run with the list still empty. The fonts are set before
// FitListItems and SizeColumns, since both measure text with them.
void TFHistory::LayoutForLook(TWindowLook look) {
    const bool purple = look == TWindowLook::Purple;
    const LookTops t = TopsOf(look);
    Image0->SetBounds((WindowWidth - 610) / 2, t.Image0, 610, Image0->height());
    Panel1->setGeometry(ListLeft, t.Panel1, WindowWidth - 2 * ListLeft, 5);

    ListBox1->setGeometry(ListLeft, t.List, ListWidth(), ListHeight);
    // Centred on the narrow list width of 180, so it starts at 4 + 60 = 64 and stays there when
    // the list widens.
    RxGIFAnimator1->setGeometry(ListLeft + (180 - 60) / 2, t.Animation, 60, 75);
    Button1->setGeometry(ListLeft, t.Ok, ListWidth(), ButtonHeight);
    // The grid runs from the list's top to the button's bottom, which is 390 pixels in every look
    // (435 + 30 - 75 for Grey1).
    SG->setGeometry(GridLeft, t.List,
                    ColumnWidths[0] + ColumnWidths[1] + ColumnWidths[2] + ColumnWidths[3] +
                        ColumnWidths[4] + ColumnWidths[5] + ColumnWidths[6] + 2 * SG->frameWidth(),
                    t.Ok + ButtonHeight - t.List);

    if (!purple) {
        Button1->SetFontColor(clYellow);
        Button1->SetColorMouse(clWhite);
    }
    const TColor back = purple ? EditColour : clWhite;
    const TColor text = purple ? clYellow : clBlack;
    SetColours(ListBox1, back, text);
    SetColours(SG, back, text);

    QFont decor = SlotFont(Core.FontDecor, SlotFontSize(24, QStringLiteral("decor")));
    decor.setBold(true);
    Button1->setFont(decor);
    const QFont serif = SlotFont(Core.FontSerif, SlotFontSize(17, QStringLiteral("serif")));
    SG->setFont(serif);
    SG->horizontalHeader()->setFont(serif);
    ListBox1->setFont(SlotFont(Core.FontFixed, 10));
    for (int i = 0; i < ListBox1->count(); ++i)
        ListBox1->item(i)->setSizeHint(
            QSize(0, (ListHeight - 2 * ListBox1->frameWidth()) / ListRows));
    FitListItems();
    SizeColumns();
}

void TFHistory::showEvent(QShowEvent* e) {
    // A spontaneous show comes from the window system, for example after minimizing, and must not
    // load or draw again.
    const bool shown = !e->spontaneous();
    TSecondaryWindow::showEvent(e);
    if (!shown) return;
    if (Look() == TWindowLook::Grey3) DrawDesign3Caption();
    // Loading is done once per setting of this flag; a later show keeps what the controls hold.
    if (History.HistoryFirstShow) {
        History.HistoryFirstShow = false;
        setWindowTitle(W::HistoryPictureName());
        SetHistoryPaths();
        const int keptRow = History.HistoryGridRow;
        ListHistoryFiles();
        ShowHistoryFile();
        RxGIFAnimator1->SetAnimate(true);
        // RowCount includes the header, so with 10 rows it is 11 and row 10 still passes. A kept
        // row beyond the end leaves the first row selected.
        if (keptRow >= 1 && keptRow < RowCount()) SetRow(keptRow);
    }
}

void TFHistory::closeEvent(QCloseEvent* e) {
    // The animation is stopped before its picture is taken away.
    RxGIFAnimator1->SetAnimate(false);
    RxGIFAnimator1->ClearPicture();
    TSecondaryWindow::closeEvent(e);
}

// Repaints the whole caption for the Grey3 look, ribbon first and name over it. It runs after the
// base class has handled the show event.
void TFHistory::DrawDesign3Caption() {
    // Both pictures are fitted to the ribbon's place: the caption picture is
    // the purple look's, made for the whole window.
    QImage& pic = Image0->Picture();
    TCanvas canvas(&pic);
    canvas.Brush.Color = clBtnFace;
    canvas.Brush.Style = TBrushStyle::bsSolid;
    canvas.FillRect({0, 0, pic.width(), pic.height()});
    // Each picture has a try of its own, so a ribbon that fails to load does not keep the name
    // from being drawn.
    try {
        QImage ribbon;
        if (LoadPngFromModule(QStringLiteral("GLenta590x116"), QString(), ribbon)) {
            ResizePngBilinear(ribbon, 590, 116);
            canvas.Draw(10, 0, ribbon);
        }
    } catch (const std::exception&) {
        // No ribbon: the name alone.
    }
    try {
        QImage name;
        if (LoadPngFromModule(QStringLiteral("GFormHistory") + LanguageCode(CurrentLanguage()),
                              QString::fromLatin1(GraphicsLibrary), name)) {
            ResizePngBilinear(name, 590, 100);
            // Drawn 5 pixels above the top edge, the 100-pixel picture loses its first 5 rows and
            // ends at 95, within the ribbon's 116.
            canvas.Draw(0, -5, name);
        }
    } catch (const std::exception&) {
        // The look has already checked the picture is there.
    }
    Image0->update();
}

void TFHistory::DrawSecondIcon() {
    if (Look() != TWindowLook::Purple || IconStrip.isNull() || Canvas.isNull()) return;
    // Frames count from 1, and 0 draws nothing. The one drawn below is the frame before the
    // current: 4 when this is 5, and the last of the strip when this is 1.
    const uint8_t frame = IconFrame();
    if (frame == 0) return;
    // The frame the first icon has just shown.
    uint8_t before = frame <= 1 ? uint8_t(IconFrames) : uint8_t(frame - 1);
    TCanvas canvas(&Canvas);
    DrawStripFrame(canvas, 697, 23, before, IconFrames, Background, IconStrip);
    // Only the icon's square is repainted; it ends at 745, 15 pixels from the window's right edge.
    update(QRect(697, 23, 48, 48));
}

// Fills the list with the files numbered 1, 2, 3 and so on, and brings the selected number into
// range. The listing ends at the first number without a valid file, so there are no gaps and file
// k is always in list row k - 1.
void TFHistory::ListHistoryFiles() {
    filling_ = true;
    ListBox1->clear();
    listed_.clear();
    for (int k = 1; k <= History.MaxFileNumber; ++k) {
        const HistoryFileCheck check = CheckHistoryFile(k);
        if (!check.Valid) break;
        listed_.push_back(k);
        // The number is padded to four digits: file 7 reads "I0007 " before its date.
        ListBox1->addItem(W::HistoryFile() +
                          QStringLiteral("I%1 ").arg(k, 4, 10, QLatin1Char('0')) + check.Date);
    }
    // A reference, so the correction below goes straight into the value kept in History.
    int& selected = History.HistorySelectedFile;
    const int last = listed_.empty() ? 0 : listed_.back();
    // No files gives -1. Otherwise 0, -1 or a number past the end becomes the last file: with 7
    // files a kept 9 turns into 7, while a kept 3 stays.
    if (last == 0)
        selected = -1;
    else if (selected == 0 || selected == -1 || selected > last)
        selected = last;

    const int itemHeight = (ListHeight - 2 * ListBox1->frameWidth()) / ListRows;
    if (listed_.empty()) {
        // This line has no entry in listed_, so ChooseListedFile would turn it down even if it
        // were chosen.
        ListBox1->addItem(W::NoHistoryFiles());
        ListBox1->setEnabled(false);
    } else {
        ListBox1->setEnabled(true);
    }
    for (int i = 0; i < ListBox1->count(); ++i)
        ListBox1->item(i)->setSizeHint(QSize(0, itemHeight));
    if (selected > 0) {
        ListBox1->setCurrentRow(selected - 1);
        ListBox1->scrollToItem(ListBox1->currentItem());
    }
    // The width depends on the selected number, so it is set after that is settled, and the texts
    // are fitted only after the width they must fit in.
    ListBox1->resize(ListWidth(), ListBox1->height());
    Button1->resize(ListWidth(), Button1->height());
    FitListItems();
    filling_ = false;
}

int TFHistory::ListTextRoom() const {
    // The style keeps a few pixels free at both ends of an item's text.
    return ListBox1->width() - 2 * ListBox1->frameWidth() - 2 * ListTextMargin;
}

// Each fit starts from the list's own font, so an item shrunk for a narrow list can grow back in a
// wider one.
void TFHistory::FitListItems() {
    for (int i = 0; i < ListBox1->count(); ++i) {
        QListWidgetItem* item = ListBox1->item(i);
        item->setFont(FitFont(ListBox1->font(), item->text(), ListTextRoom()));
    }
}

// Reads the selected file into the grid, one game per line, and selects the first row. One row
// always remains, blank when no file is selected or there is nothing to show.
void TFHistory::ShowHistoryFile() {
    filling_ = true;
    SG->clearContents();
    SG->setRowCount(1);
    SG->setHorizontalHeaderLabels({W::HistoryTime(), W::HistoryDate(), W::PlayerHistory(),
                                   W::HistoryGames(), W::HistoryResult(), W::HistoryRating(),
                                   W::HistoryType()});
    // Sized here for the new captions, and again after the reading because the number of rows
    // decides whether the grid scrolls.
    SizeColumns();
    if (History.HistorySelectedFile > 0) {
        // A file that cannot be read yields no lines and leaves the grid blank.
        const auto lines = ReadHistoryFileLines(HistoryFilePath(History.HistorySelectedFile));
        int row = 0;
        for (const std::string& line : lines ? *lines : std::vector<std::string>{}) {
            // A line that begins with '$' ends the games; nothing after it is shown.
            if (!line.empty() && line[0] == '$') break;
            // The first line uses the row that is already there.
            if (row > 0) SG->setRowCount(row + 1);
            // The kind letter is column 90, index 89 counted from 0. A shorter line gets zero,
            // which means a blank type and the plain text colour.
            const char kind = line.size() >= 90 ? line[89] : '\0';
            const QString cells[ColumnCount] = {Column(line, 1, 5),   Column(line, 6, 15),
                                                Column(line, 16, 66), Column(line, 67, 69),
                                                Column(line, 70, 79), Column(line, 80, 89),
                                                KindText(kind)};
            for (int c = 0; c < ColumnCount; ++c) {
                auto* item = new QTableWidgetItem(cells[c]);
                // Going through unsigned char keeps a byte above 127 from being stored as a
                // negative number.
                if (c == 0) item->setData(KindRole, int(static_cast<unsigned char>(kind)));
                SG->setItem(row, c, item);
            }
            ++row;
        }
        SizeColumns();
    }
    // Still under filling_, so the row kept in History survives and showEvent can return to it.
    SG->setCurrentCell(0, 0);
    SG->scrollToTop();
    filling_ = false;
}

void TFHistory::ChooseListedFile(int item) {
    if (item < 0 || item >= int(listed_.size())) return;
    const int file = listed_[size_t(item)];
    // Choosing the file already shown keeps the grid and its current row.
    if (file == History.HistorySelectedFile) return;
    History.HistorySelectedFile = file;
    ShowHistoryFile();
    // ShowHistoryFile selected its row with the handlers held back, so the new row has to be
    // stored here.
    History.HistoryGridRow = Row();
}

// Starts from the designed widths each time, so repeated calls do not add up. When the grid
// scrolls, the player's column begins at 190 instead of 210, which leaves 20 pixels for the scroll
// bar.
void TFHistory::SizeColumns() {
    const bool scrolls = GridScrolls();
    std::vector<int> widths(ColumnWidths, ColumnWidths + ColumnCount);
    if (scrolls) widths[PlayerColumn] = PlayerColumnScrolled;
    QStringList captions;
    for (int c = 0; c < ColumnCount; ++c)
        captions << SG->model()->headerData(c, Qt::Horizontal).toString();
    // This call also changes `widths`, so it must come before the columns are set.
    SG->horizontalHeader()->setFont(HistoryHeaderLayout(SG->font(), captions, widths));
    for (int c = 0; c < ColumnCount; ++c)
        SG->setColumnWidth(c, widths[size_t(c)]);
}

bool TFHistory::GridScrolls() const {
    // A grid 390 high has 390 - 2 - 24 = 364 pixels for rows: 15 rows take 360 and fit, 16 take
    // 384 and scroll.
    const int room = SG->height() - 2 * SG->frameWidth() - RowHeight;
    return SG->rowCount() * RowHeight > room;
}

int TFHistory::RowCount() const {
    // The header counts as a row, so the last valid row number is one less than this.
    return SG->rowCount() + 1;
}

// Row 0 gives the captions. A column out of range or a cell without an item gives an empty text.
QString TFHistory::Cells(int column, int row) const {
    if (column < 0 || column >= ColumnCount) return {};
    if (row == 0) return SG->model()->headerData(column, Qt::Horizontal).toString();
    const QTableWidgetItem* item = SG->item(row - 1, column);
    return item ? item->text() : QString();
}

int TFHistory::Row() const {
    // Without a current cell Qt reports -1, which becomes 0 here.
    return SG->currentRow() + 1;
}

// Ignores the header and rows past the end. The current column is kept, or the first one taken
// when there is none; outside a filling the change also updates the row kept in History.
void TFHistory::SetRow(int row) {
    if (row < 1 || row > SG->rowCount()) return;
    SG->setCurrentCell(row - 1, std::max(0, SG->currentColumn()));
    SG->scrollToItem(SG->item(row - 1, 0));
}

// Zero stands for the header, a missing row and a line without a kind.
char TFHistory::RowKind(int row) const {
    const QTableWidgetItem* item = row >= 1 ? SG->item(row - 1, 0) : nullptr;
    return item ? char(item->data(KindRole).toInt()) : '\0';
}

TFHistory::CellColours TFHistory::ColoursOf(int row) const {
    const bool purple = Look() == TWindowLook::Purple;
    if (row == 0)
        return purple ? CellColours{clYellow, EditColour} : CellColours{clMaroon, HeaderBackGrey};
    // A lone row is not marked as current, so the blank row of an empty grid shows no highlight.
    const bool current = SG->rowCount() > 1 && row == Row();
    const TColor back = purple ? (current ? CurrentRowPurple : RowBackPurple)
                               : (current ? CurrentRowGrey : clWindow);
    TColor text = clWindowText;
    // The kind sets only the text colour, the same in all looks; local games and unknown kinds
    // keep the window's text colour.
    switch (RowKind(row)) {
    case 'N':
        text = clGreen;
        break;
    case 'A':
        text = clRed;
        break;
    case 'T':
        text = clBlue;
        break;
    default:
        break;
    }
    return {text, back};
}
