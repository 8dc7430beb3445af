/*
 * Paints the chat board into a picture, posts the typed messages and keeps the caller's record of
 * which message numbers were seen. RefreshChat reads the server table into Rows and draws it;
 * opening the window, the refresh button, the order box and a successful send all lead there.
 * Image3, CheckBox1 and Edit1 are each shut by their own use and come back on a tick of Timer1,
 * which spaces out the requests. Options and numbers live behind pointers in port_, each tested
 * for null. ChatShownNumber moves only on a send or a close, so new marks survive the redraws in
 * between.
 */
#include "online/ChatWindow.h"

#include "core/CoreState.h"
#include "core/DrawHelpers.h"
#include "core/FontScale.h"
#include "core/Fonts.h"
#include "core/ImageControl.h"
#include "core/Languages.h"
#include "core/NewControls.h"
#include "core/Resources.h"
#include "core/SkinButton.h"
#include "core/Word.h"
#include "online/Countries.h"
#include "online/CountryFlags.h"
#include "online/PassportPort.h"
#include "online/WebTransport.h"
#include "platform/Clock.h"
#include "platform/CodePage.h"
#include "platform/Dialogs.h"
#include "words/Words.generated.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPainter>
#include <QShowEvent>
#include <QTimer>
#include <algorithm>
#include <optional>

Q_LOGGING_CATEGORY(lcChat, "zorvak.online.chat")

namespace {

constexpr int WindowWidth = 710;
constexpr TColor BandRed = 0xC8C8FF;  // light red, $BBGGRR
constexpr TColor BandBlue = 0xFFC8C8; // light blue
constexpr TColor LightViolet = 0xFAC0E6;

// The numbers of one look depend on each other: the message line starts 5 below the 500 high
// board, the buttons 50 below the line, and the client area ends 35 below the top of the buttons.
// For Grey1 that is 70, 575, 625 and 660. Moving BoardTop means moving the other three by the same
// amount.
struct TChatLayout {
    int ClientHeight;
    int CaptionTop; // of Image0
    QPoint Image1At;
    // The check boxes fill the gap between the message line and the buttons.
    int BoardTop, EditTop, ButtonsTop;
};

// Grey3 and Purple leave the switch and share the last layout, which also serves a value the
// switch does not name.
TChatLayout ChatLayout(TWindowLook look) {
    switch (look) {
    case TWindowLook::Grey1:
        return {660, 5, {5, 5}, 70, 575, 625};
    case TWindowLook::Grey2:
        return {675, 5, {5, 13}, 85, 590, 640};
    case TWindowLook::Grey3:
    case TWindowLook::Purple:
        break;
    }
    return {725, 5, {5, 40}, 135, 640, 690};
}

// Without a base colour the palette keeps the background it had; the check boxes are coloured that
// way. Both text roles are set, so one function serves the line edit and the check boxes.
void SetColours(QWidget* w, TColor text, std::optional<TColor> base = std::nullopt) {
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, ToQColor(text));
    p.setColor(QPalette::Text, ToQColor(text));
    if (base) p.setColor(QPalette::Base, ToQColor(*base));
    w->setPalette(p);
}

// A picture of the program; null when it is missing.

// The send button's glyph: a small arrow pointing right.
QImage SendGlyph() {
    QImage g(16, 16, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, so the ground is cleared before the arrow is drawn over
    // it.
    g.fill(Qt::transparent);
    QPainter p(&g);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(90, 0, 0), 1));
    p.setBrush(QColor(255, 220, 40));
    const QPointF arrow[] = {{1, 5}, {8, 5}, {8, 1}, {15, 8}, {8, 15}, {8, 11}, {1, 11}};
    p.drawPolygon(arrow, 7);
    return g;
}

} // namespace

TFormChat::TFormChat(TChatPort port, QWidget* parent)
    : TSecondaryWindow(QStringLiteral("FormChat"), QStringLiteral("Chat"), parent),
      port_(std::move(port)) {
    designedSize_ = QSize(WindowWidth, 725);
    IconAt = QPoint(75, 27);
    // Without tracking, Qt reports mouse moves only while a button is held, and mouseMoveEvent
    // could not take the hover picture off Image3.
    setMouseTracking(true);

    Image0->SetBounds(80, 5, 550, 48);
    Image1 = NewOpaqueImage(this, QStringLiteral("Image1"), 5, 5, 48, 48);

    Image2 = NewOpaqueImage(this, QStringLiteral("Image2"), 5, 70, BoardWidth, BoardHeight);

    Image3 = new ImageControl(this, QStringLiteral("Image3"));
    Image3->setMouseTracking(true);
    Image3->OnMouseDown = [this](Qt::MouseButton b, QPoint, Qt::KeyboardModifiers) {
        if (b == Qt::LeftButton) DrawRefreshButton(2);
    };
    Image3->OnMouseMove = [this](QPoint, Qt::KeyboardModifiers) { DrawRefreshButton(1); };
    // The picture goes back to normal before the button is hidden, or the next tick would show it
    // still pressed. Staying hidden until that tick is what limits how often the board can be read
    // by hand.
    Image3->OnClick = [this] {
        DrawRefreshButton(0);
        RefreshChat();
        Image3->hide();
    };
    // The board was read as the window opened: the next read is offered
    // from the first tick on.
    Image3->hide();

    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setMaxLength(ChatMaxText);
    Edit1->installEventFilter(this);

    Button3 = NewSkinButton(this, QStringLiteral("Button3"));
    Button3->SetGlyph(SendGlyph());
    // Button3 stays enabled while Edit1 is closed, so a click can arrive during the wait;
    // SendChatMessage itself turns it down.
    connect(Button3, &QAbstractButton::clicked, this, [this] { SendChatMessage(); });

    CheckBox1 = new QCheckBox(this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    // The clicked signal comes from the user only. showEvent calls setChecked, which would set off
    // toggled and with it a second read of the board.
    connect(CheckBox1, &QCheckBox::clicked, this, [this] { CheckBox1Click(); });
    CheckBox2 = new QCheckBox(this);
    CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
    connect(CheckBox2, &QCheckBox::clicked, this, [this] { CheckBox2Click(); });

    Button2 = NewSkinButton(this, QStringLiteral("Button2"));
    OnButtonClick(Button2, [this] { Button2Click(); });
    Button1 = NewSkinButton(this, QStringLiteral("Button1"));
    OnButtonClick(Button1, [this] { close(); });

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(PacingMs);
    connect(Timer1, &QTimer::timeout, this, &TFormChat::Timer1Timer);

    ClearTableRows(Rows, TableChat);
}

TFormChat::~TFormChat() = default;

QSize TFormChat::DesignSize(TWindowLook look) const {
    return {WindowWidth, ChatLayout(look).ClientHeight};
}

TCaptionArt TFormChat::CaptionArt() const {
    TCaptionArt art;
    art.Design1Picture = QStringLiteral("QivGamesChat") + LanguageCode(CurrentLanguage());
    art.Design1At = QPoint(0, 0);
    art.CapWidth = 550;
    art.CapAt = QPoint(0, 0);
    art.CapText = W::ChatTitle();
    art.CapTextY = 10;
    art.CapFontSize = 40;
    art.Ribbon = QStringLiteral("GLenta380x120");
    art.RibbonAt = QPoint(85, 0);
    art.Design3Picture = QStringLiteral("GFormChatL");
    art.Design3At = QPoint(85, -13);
    art.Heights[0] = 48;
    art.Heights[1] = 64;
    art.Heights[2] = 120;
    return art;
}

void TFormChat::LayoutForLook(TWindowLook look) {
    const bool purple = look == TWindowLook::Purple;
    const TChatLayout l = ChatLayout(look);
    Image1->setVisible(!purple);
    if (!purple) {
        Image0->SetBounds(80, 0, 550, Image0->height());
        Panel1->setGeometry(5, l.BoardTop - 8, 700, 4);
        Image1->SetBounds(l.Image1At.x(), l.Image1At.y(), 48, 48);
    }
    Image2->SetBounds(5, l.BoardTop, BoardWidth, BoardHeight);
    // In the grey looks the button sits above the right end of the board: for Grey1 it covers 30
    // to 60, just clear of Panel1 at 62 and the board at 70.
    Image3->SetBounds(purple ? 586 : 650, purple ? 28 : l.BoardTop - 40, 40, 30);
    Edit1->setGeometry(5, l.EditTop, 640, 26);
    Button3->setGeometry(650, l.EditTop - 2, 55, 30);
    // The check boxes take the whole gap between the message line and the
    // buttons, so that a line in a CJK face, taller than a Latin one, keeps
    // clear of both.
    const int checksTop = l.EditTop + 26 + 1, checksHeight = l.ButtonsTop - 1 - checksTop;
    // For Grey1 checksTop is 575 + 26 + 1 = 602 and checksHeight 625 - 1 - 602 = 22. The other
    // layouts give 22 as well, because their buttons also start 50 below the line.
    CheckBox1->setGeometry(5, checksTop, 345, checksHeight);
    CheckBox2->setGeometry(355, checksTop, 350, checksHeight);
    Button2->setGeometry(5, l.ButtonsTop, 345, 30);
    Button1->setGeometry(360, l.ButtonsTop, 345, 30);
    for (TQivCardsButton* b : {Button1, Button2, Button3}) {
        if (purple) continue; // the base gave them the purple skin and text
        b->SetFontColor(clYellow);
        b->SetColorMouse(clWhite);
    }
    if (purple) {
        SetColours(Edit1, clYellow, EditColour);
        SetColours(CheckBox1, ButtonFontColour);
        SetColours(CheckBox2, ButtonFontColour);
    } else {
        SetColours(Edit1, clRed, clWhite);
        SetColours(CheckBox1, clWindowText);
        SetColours(CheckBox2, clWindowText);
    }
}

void TFormChat::SetCursors() {
    TSecondaryWindow::SetCursors();
    Image3->setCursor(HandCursor());
}

void TFormChat::SetFonts() {
    setFont(SerifFont(16));
    QFont checks = SerifFont(16, true);
    CheckBox1->setFont(checks);
    CheckBox2->setFont(checks);
    const QFont buttons = SerifFont(20, true);
    Button1->setFont(buttons);
    Button2->setFont(buttons);
    Button3->setFont(buttons);
    Edit1->setFont(SerifFont(20, true));
}

void TFormChat::FillCaptions() {
    setWindowTitle(W::ChatTitle());
    CheckBox1->setText(W::ChatLastAtBottom());
    CheckBox2->setText(W::ChatOpenOnNew());
    Button1->setText(W::ScoreChatClose());
    Button2->setText(W::ScoreChatPassport());
}

void TFormChat::DrawIcon() {
    QImage& pic = Image1->Picture();
    // The fill gives the icon's transparent pixels the button face colour, and leaves a plain
    // square when the picture is missing.
    pic.fill(ToQColor(clBtnFace));
    const QImage icon = OptionalPng(QStringLiteral("GChat048"));
    if (!icon.isNull()) {
        TCanvas canvas(&pic);
        canvas.Draw(0, 0, icon);
    }
    Image1->update();
}

void TFormChat::DrawPurpleBackdrop() {
    if (Look() != TWindowLook::Purple || Canvas.isNull()) return;
    TCanvas canvas(&Canvas);
    // The glow is brightest at row 690, where the purple layout puts its buttons. The second
    // gradient is measured to row 800 but the layout is 725 high, so only its first 35 of 110 rows
    // fall inside and the bottom edge stays well short of black.
    DrawGradientRows(clBlack, LightViolet, 0, 500, WindowWidth, 690, canvas);
    DrawGradientRows(LightViolet, clBlack, 0, 690, WindowWidth, 800, canvas);
    update();
}

// Mouse moves call this constantly, so an unchanged state returns at once. Whoever needs a redraw
// regardless sets refreshState_ to -1 first, as showEvent does.
void TFormChat::DrawRefreshButton(int state) {
    if (state == refreshState_) return;
    refreshState_ = state;
    QImage& pic = Image3->Picture();
    pic.fill(Qt::transparent);
    TCanvas canvas(&pic);
    // The program's refresh picture is the adverts window's larger one:
    // scaled into the box (a pixel spare for the pressed shift), centred.
    const QImage png =
        OptionalPng(state == 0 ? QStringLiteral("AdvButR") : QStringLiteral("AdvButG"))
            .scaled(Image3->width() - 1, Image3->height() - 1, Qt::KeepAspectRatio,
                    Qt::SmoothTransformation);
    // The pressed picture moves one pixel right and down. In the 40 by 30 box the picture is at
    // most 39 by 29, so the shift does not cut it off.
    const int shift = state == 2 ? 1 : 0;
    if (!png.isNull()) {
        canvas.Draw((Image3->width() - 1 - png.width()) / 2 + shift, shift, png);
    } else {
        // Without its pictures the button is a plain round light.
        QPainter p(&pic);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(60, 0, 0), 1));
        p.setBrush(state == 0 ? QColor(220, 30, 30) : QColor(30, 180, 60));
        p.drawEllipse(QRectF(5 + shift, 0.5 + shift, 28, 28));
    }
    Image3->update();
}

// A move that reaches the window itself means the mouse is not on the button, so the hover or
// pressed picture is taken back here.
void TFormChat::mouseMoveEvent(QMouseEvent* e) {
    if (Image3->isVisible()) DrawRefreshButton(0);
    TSecondaryWindow::mouseMoveEvent(e);
}

// Rating 1 is bad, 2 and 3 are valid with and without Cyrillic letters. An empty nick or city
// rates 1, so a passport not yet filled in keeps the line closed.
bool TFormChat::PassportAllowsWriting() {
    return RatePassportText(Core.PassportNick, PassportNickText) >= 2 &&
           RatePassportText(Core.PassportCity, PassportCityText) >= 2;
}

// Both conditions must hold, so correcting the passport during the wait after a send does not open
// the line early.
void TFormChat::ApplyPassportCondition() {
    Edit1->setEnabled(!waitingForTick_ && PassportAllowsWriting());
}

// Each band is 50 high: a red half for the header and a blue half for the message. Band 3 starts
// at 100, with its blue half at 125. The gradients stay one pixel inside the frames, and the brush
// is set back to clear after each so that the next Rectangle draws an outline only.
void TFormChat::DrawBands(TCanvas& canvas) {
    canvas.Brush.Style = TBrushStyle::bsClear;
    canvas.Pen.Style = TPenStyle::psSolid;
    for (int k = 1; k <= 10; ++k) {
        const int y0 = 50 * (k - 1);
        canvas.Pen.Color = clMaroon;
        canvas.Rectangle(0, y0, BoardWidth, y0 + 25);
        DrawGradientRows(BandRed, clWhite, 1, y0 + 1, BoardWidth - 1, y0 + 24, canvas);
        canvas.Brush.Style = TBrushStyle::bsClear;
        canvas.Pen.Color = clNavy;
        canvas.Rectangle(0, y0 + 25, BoardWidth, y0 + 50);
        DrawGradientRows(BandBlue, clWhite, 1, y0 + 26, BoardWidth - 1, y0 + 49, canvas);
        canvas.Brush.Style = TBrushStyle::bsClear;
    }
}

// The read finishes before drawing goes on, so the window waits for the server here. A failed read
// leaves empty bands with the notice in the first one, no marks, and the known message numbers
// untouched.
void TFormChat::RefreshChat() {
    QImage& pic = Image2->Picture();
    pic.fill(Qt::white);
    TCanvas canvas(&pic);
    DrawBands(canvas);
    canvas.Font.SetQ(SerifFont(16, true));
    canvas.TransparentText = true;
    canvas.Brush.Style = TBrushStyle::bsClear;

    MarkedNew.clear();
    ReadServerTable(SharedWebClient(), Core.TopTenServer, TableChat, Rows, ReadOk);
    if (!ReadOk) {
        canvas.Font.Color = clRed;
        DrawTextCentered(QStringLiteral("No Connect"), 0, BoardWidth, 4, canvas);
        Image2->update();
        return;
    }
    const bool atBottom = port_.ChatNewestAtBottom && *port_.ChatNewestAtBottom;
    const int32_t shown = port_.ChatShownNumber ? *port_.ChatShownNumber : 0;
    const QImage mark = OptionalPng(QStringLiteral("GNew"));
    for (int n = 1; n <= TQivRecords::Count; ++n) {
        const TQivRecord& row = Rows[n];
        // A nick of "#" stands for a row without a message; its band stays empty.
        if (row.Nick == "#") continue;
        // ChatBand turns the row number into a band for the chosen order, and bands count from 1:
        // band 4 gives y0 = 150, its header at 154 and its message at 179.
        const int y0 = 50 * (ChatBand(n, atBottom) - 1);
        canvas.Font.Color = clRed;
        canvas.TextOut(5, y0 + 4, QString::number(row.Score) + QLatin1Char('.'));
        DrawCountryFlag(row.Country, 60, y0 + 6, canvas);
        DrawSexIcon(row.R07, 80, y0 + 4, canvas);
        canvas.Font.Color = clMaroon;
        canvas.TextOut(105, y0 + 4,
                       CodePage::ToUnicode(row.City) + QStringLiteral(" : ") +
                           ChatShownText(row.R09) + QLatin1Char(' ') +
                           CodePage::ToUnicode(row.R08) + QStringLiteral(" : ") +
                           CodePage::ToUnicode(row.Nick));
        canvas.Font.Color = clNavy;
        canvas.TextOut(5, y0 + 29, ChatShownText(row.R10));
        // The comparison is with the number seen at the last close or send. With 40 seen, messages
        // 41 to 43 are marked, and stay marked through every refresh until one of those moves the
        // number.
        if (row.Score > shown) {
            MarkedNew.push_back(row.Score);
            canvas.Draw(650, y0 + 5, mark);
            canvas.Draw(650, y0 + 30, mark);
        }
    }
    // The newest number known never goes back: the next message is numbered
    // from it.
    if (port_.ChatLastNumber)
        *port_.ChatLastNumber = std::max(*port_.ChatLastNumber, Rows[1].Score);
    Image2->update();
}

// Reached from Button3 and from Enter in Edit1. A failure keeps the text in the open line so the
// user can try again; a success clears it and closes the line until the next tick.
void TFormChat::SendChatMessage() {
    // A closed line sends nothing, whatever it still holds.
    if (Edit1->text().isEmpty() || !Edit1->isEnabled()) return;
    const std::string text = ChatBoardText(Edit1->text());
    // Only an unchanged text counts as a repeat. If the user edits it after a failure, it is a new
    // message and gets a fresh stamp.
    const bool again = !unsentText_.empty() && text == unsentText_;
    const std::string stamp = again ? unsentStamp_ : ChatStamp(Clock::Now());
    bool ok = false;
    const int32_t known = port_.ChatLastNumber ? *port_.ChatLastNumber : 0;
    const int32_t number =
        PostChatMessage(SharedWebClient(), Core.TopTenServer, text, stamp, ok, again, known);
    if (!ok) {
        unsentText_ = text;
        unsentStamp_ = stamp;
        Dialogs::ShowMessage(W::ChatUnableToSend());
        return;
    }
    unsentText_.clear();
    unsentStamp_.clear();
    Edit1->clear();
    waitingForTick_ = true;
    Edit1->setEnabled(false);
    Image3->hide();
    // The redraw comes before the shown number is raised, because it marks against the old one.
    // The other way round, messages from others that arrived since the last look would appear
    // unmarked.
    RefreshChat();
    if (port_.ChatLastNumber) *port_.ChatLastNumber = number;
    if (port_.ChatShownNumber) *port_.ChatShownNumber = number;
    if (port_.SaveChatNoticeState) port_.SaveChatNoticeState();
}

// The flag must fall before ApplyPassportCondition, which reads it and would otherwise leave the
// line closed. The line still stays closed if the passport does not allow writing.
void TFormChat::Timer1Timer() {
    waitingForTick_ = false;
    ApplyPassportCondition();
    Image3->show();
    CheckBox1->setEnabled(true);
}

// The passport may have changed the nick or city, so the line is judged again afterwards, also
// when no port offers the window.
void TFormChat::Button2Click() {
    PlayWavResource(QStringLiteral("WOpenFo"), false, Core.SoundOn);
    if (auto* port = PortOf<TPassportPort>()) port->ShowPassport();
    ApplyPassportCondition();
}

// The choice is stored first, because RefreshChat takes the order from the port and not from the
// box. Each change reads the server again, so the box is then disabled until the next tick.
void TFormChat::CheckBox1Click() {
    if (port_.ChatNewestAtBottom) *port_.ChatNewestAtBottom = CheckBox1->isChecked();
    if (port_.SaveChatNoticeState) port_.SaveChatNoticeState();
    RefreshChat();
    CheckBox1->setEnabled(false);
}

void TFormChat::CheckBox2Click() {
    if (port_.ChatOpenOnNew) *port_.ChatOpenOnNew = CheckBox2->isChecked();
    if (port_.SaveChatNoticeState) port_.SaveChatNoticeState();
}

// Spontaneous show events come from the window system, for instance when a minimized window is
// restored. They skip the setup, so restoring does not read the board again or restart the timer.
void TFormChat::showEvent(QShowEvent* e) {
    const bool first = !e->spontaneous();
    if (first) {
        SetFonts();
        FillCaptions();
    }
    TSecondaryWindow::showEvent(e);
    if (!first) return;
    DrawPurpleBackdrop();
    DrawIcon();
    // No real state is -1, so the following call is certain to draw the picture.
    refreshState_ = -1;
    DrawRefreshButton(0);
    RefreshChat();
    ApplyPassportCondition();
    CheckBox1->setChecked(port_.ChatNewestAtBottom && *port_.ChatNewestAtBottom);
    CheckBox2->setChecked(port_.ChatOpenOnNew && *port_.ChatOpenOnNew);
    Timer1->start();
}

// Closing counts everything known as seen: with 40 shown and 43 read, the shown number becomes 43
// and the next opening marks only 44 and up.
void TFormChat::closeEvent(QCloseEvent* e) {
    Timer1->stop();
    if (port_.ChatShownNumber && port_.ChatLastNumber)
        *port_.ChatShownNumber = *port_.ChatLastNumber;
    // What was seen here is stored now: the next check of the board reads
    // the file, and would call these messages new again.
    if (port_.SaveChatNoticeState) port_.SaveChatNoticeState();
    TSecondaryWindow::closeEvent(e);
}

bool TFormChat::eventFilter(QObject* watched, QEvent* e) {
    if (watched == Edit1 && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Swallowed: it would press the dialog's default button.
            SendChatMessage();
            return true;
        }
    }
    return TSecondaryWindow::eventFilter(watched, e);
}
