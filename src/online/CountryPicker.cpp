/*
 * Draws countries with their flags in a combo box and joins it with a continent box into a picker
 * that holds one country code. FillContinent builds bitmaps and items together, so a row number is
 * the country index in both; the drop-down delegate, RenderItem and paintEvent all draw through
 * DrawFlagItem. In the picker code_ is the state: SetCode changes it and both boxes silently,
 * while a player's choice changes it and then runs OnChange.
 */
#include "online/CountryPicker.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QStyledItemDelegate>

#include "core/Word.h"
#include "online/Countries.h"
#include "online/CountryFlags.h"
#include "words/Words.generated.h"

QImage CountryFlagBitmap(int continent, int index) {
    QImage bitmap(FlagWidth, FlagHeight, QImage::Format_RGB32);
    bitmap.fill(FlagBitmapRed);
    const QImage flag = CountryFlagImage(continent, index);
    if (!flag.isNull()) {
        QPainter p(&bitmap);
        p.drawImage(0, 0, flag);
    }
    return bitmap;
}

QImage FlagOnBackground(const QImage& bitmap, QColor background) {
    // If the format already fits, this shares the pixels; scanLine then detaches them, so the
    // caller's bitmap keeps its red for the next background.
    QImage out = bitmap.convertToFormat(QImage::Format_RGB32);
    const QRgb bg = background.rgb();
    for (int y = 0; y < out.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
        // The top byte of an RGB32 pixel carries no colour, so it is filled before the comparison.
        // Only exact red is replaced: a blended pixel such as 0xFFF01010 stays as it is.
        for (int x = 0; x < out.width(); ++x)
            if ((row[x] | 0xFF000000u) == FlagBitmapRed) row[x] = bg;
    }
    return out;
}

void DrawFlagItem(QPainter& p, const QRect& rect, const QImage& bitmap, const QString& name,
                  QColor background, QColor text) {
    p.fillRect(rect, background);
    if (!bitmap.isNull())
        p.drawImage(rect.left() + 2, rect.top() + 2, FlagOnBackground(bitmap, background));
    p.setPen(text);
    // Without a bitmap the name still starts at 14 + 8 = 22 pixels, in line with the items that
    // have a flag.
    const int x = rect.left() + (bitmap.isNull() ? FlagWidth : bitmap.width()) + 8;
    p.drawText(QRect(x, rect.top(), std::max(0, rect.right() - x), rect.height()),
               Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, name);
}

namespace {

constexpr int ItemHeight = 18;

// Paints the drop-down rows with the box's own bitmaps. The delegate is a child of the box it
// points to, so box_ is not freed here.
class TFlagDelegate : public QStyledItemDelegate {
public:
    TFlagDelegate(const TFlagBox* box, QObject* parent) : QStyledItemDelegate(parent), box_(box) {}
    void paint(QPainter* p, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const bool selected = option.state & QStyle::State_Selected;
        const QPalette& pal = option.palette;
        const auto& bitmaps = box_->FlagBitmaps();
        // An invalid index has row -1, which turns into a huge size_t and so fails the size test
        // below: no flag is drawn.
        const size_t i = size_t(index.row());
        DrawFlagItem(*p, option.rect, i < bitmaps.size() ? bitmaps[i] : QImage(),
                     index.data(Qt::DisplayRole).toString(),
                     selected ? pal.color(QPalette::Highlight) : pal.color(QPalette::Base),
                     selected ? pal.color(QPalette::HighlightedText) : pal.color(QPalette::Text));
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        // The flag is no part of the model's data, so the base hint leaves it out; 14 + 10 = 24
        // pixels are added, a little more than the name's indent of 22.
        return {QStyledItemDelegate::sizeHint(option, index).width() + FlagWidth + 10, ItemHeight};
    }

private:
    const TFlagBox* box_;
};

} // namespace

TFlagBox::TFlagBox(QWidget* parent) : QComboBox(parent) {
    setItemDelegate(new TFlagDelegate(this, this));
    setMaxVisibleItems(12);
}

void TFlagBox::FillContinent(int continent) {
    const QSignalBlocker quiet(this);
    clear();
    bitmaps_.clear();
    // A continent outside 1..6 is kept as 0, which matches no valid number, so the next SetCode
    // fills the box again.
    continent_ = (continent >= 1 && continent <= 6) ? continent : 0;
    const int n = CountryCount(continent_);
    bitmaps_.reserve(size_t(n));
    for (int i = 0; i < n; ++i) {
        bitmaps_.push_back(CountryFlagBitmap(continent_, i));
        addItem(QString::fromUtf8(GetCountryNames(continent_, i).Name));
    }
    // The first item added to an empty box may become current by itself; this takes it back.
    setCurrentIndex(-1);
}

QImage TFlagBox::RenderItem(int index, bool selected) const {
    // The width is at least 1, because a painter cannot work on a null image.
    QImage face(std::max(1, width()), ItemHeight, QImage::Format_RGB32);
    QPainter p(&face);
    const QPalette& pal = palette();
    const size_t i = size_t(index);
    DrawFlagItem(p, face.rect(), index >= 0 && i < bitmaps_.size() ? bitmaps_[i] : QImage(),
                 itemText(index), pal.color(selected ? QPalette::Highlight : QPalette::Base),
                 pal.color(selected ? QPalette::HighlightedText : QPalette::Text));
    return face;
}

void TFlagBox::paintEvent(QPaintEvent*) {
    QStylePainter p(this);
    QStyleOptionComboBox opt;
    initStyleOption(&opt);
    // The style draws the frame and arrow only; the chosen item is painted by hand into the edit
    // field, as the standard label knows nothing of the flag bitmaps.
    opt.currentText.clear();
    opt.currentIcon = QIcon();
    p.drawComplexControl(QStyle::CC_ComboBox, opt);
    const QRect edit =
        style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, this);
    const int i = currentIndex();
    if (i < 0) return;
    const size_t k = size_t(i);
    const QPalette& pal = palette();
    // Disabled, the choice lies on the face the style drew for a disabled
    // box, in its greyed text: the window's own colour may be black.
    DrawFlagItem(p, edit, k < bitmaps_.size() ? bitmaps_[k] : QImage(), itemText(i),
                 isEnabled() ? pal.color(QPalette::Base)
                             : pal.color(QPalette::Disabled, QPalette::Button),
                 isEnabled() ? pal.color(QPalette::Text)
                             : pal.color(QPalette::Disabled, QPalette::ButtonText));
}

// ---- The picker ----

TCountryPicker::TCountryPicker(QWidget* parent, const QString& continentName,
                               const QString& countryName)
    : QObject(parent) {
    Continents = new QComboBox(parent);
    Continents->setObjectName(continentName);
    Countries = new TFlagBox(parent);
    Countries->setObjectName(countryName);
    FillContinentWords();
    // activated: the player's own choices only, never a fill in code.
    connect(Continents, &QComboBox::activated, this, &TCountryPicker::ContinentChosen);
    connect(Countries, &QComboBox::activated, this, &TCountryPicker::CountryChosen);
}

void TCountryPicker::FillContinentWords() {
    const QSignalBlocker quiet(Continents);
    // clear() drops the selection, so it is put back afterwards. On the first fill the box is
    // empty and keep is -1, which leaves nothing chosen.
    const int keep = Continents->currentIndex();
    Continents->clear();
    // The order is fixed: item k stands for continent k + 1, and SetCode and ContinentChosen count
    // on it.
    for (const Word* w : {&W::AccEurope, &W::AccAsia, &W::AccNorthAmerica, &W::AccSouthAmerica,
                          &W::AccOceania, &W::AccAfrica})
        Continents->addItem((*w)());
    Continents->setCurrentIndex(keep);
}

void TCountryPicker::SetCode(const std::string& code) {
    int continent = 0, index = 0;
    if (!ParseCountryCode(code, continent, index) || continent < 1 || continent > 6) {
        continent = 1;
        index = -1;
    }
    // The fallback index -1 is stored as 0 in the code, while the country box below shows no
    // choice.
    code_ = MakeCountryCode(continent, index < 0 ? 0 : index);
    {
        const QSignalBlocker quiet(Continents);
        Continents->setCurrentIndex(continent - 1);
    }
    // Filling builds every bitmap anew, so a code of the same continent only moves the selection.
    if (Countries->Continent() != continent || Countries->count() == 0)
        Countries->FillContinent(continent);
    const QSignalBlocker quiet(Countries);
    Countries->setCurrentIndex(index >= 0 && index < Countries->count() ? index : -1);
}

std::string TCountryPicker::Key() const {
    int continent = 0, index = 0;
    ParseCountryCode(code_, continent, index);
    return GetCountryNames(continent, index).Key;
}

void TCountryPicker::SetEnabled(bool on) {
    Continents->setEnabled(on);
    Countries->setEnabled(on);
}

void TCountryPicker::ContinentChosen(int item) {
    if (item < 0 || item > 5) return;
    // Item 5 gives continent 6, index 0. SetCode then fills the country box silently, so OnChange
    // runs once, after the boxes have followed the code.
    code_ = MakeCountryCode(item + 1, 0);
    SetCode(code_);
    if (OnChange) OnChange(code_, Key());
}

void TCountryPicker::CountryChosen(int item) {
    if (item < 0) return;
    // The box knows only the country index; the continent comes from the code held so far.
    int continent = 0, index = 0;
    ParseCountryCode(code_, continent, index);
    code_ = MakeCountryCode(continent, item);
    if (OnChange) OnChange(code_, Key());
}
