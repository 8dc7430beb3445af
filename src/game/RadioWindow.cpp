/*
 * Lets the player choose country, station, volume and on or off, working directly on
 * Notices.RadioState. Showing the window loads the switch pictures, selects the stored country and
 * fills the station list. A country chosen by the user goes through LoadStationList, which keeps
 * the current station if it is listed and otherwise starts the first one. StartSelectedStation
 * copies the station into RadioState, restarts the stream, tells OnRadioChanged and redraws. The
 * entries of ComboBox2 and StationKeys share their index and must change together.
 */
#include "game/RadioWindow.h"

#include "core/CoreState.h"
#include "core/DrawHelpers.h"
#include "core/FontScale.h"
#include "core/Fonts.h"
#include "core/HintBalloon.h"
#include "core/ImageControl.h"
#include "core/ListFit.h"
#include "core/NewControls.h"
#include "core/Resources.h"
#include "core/SkinButton.h"
#include "core/Word.h"
#include "game/Notices.h"
#include "game/Radio.h"
#include "online/CountryFlags.h"
#include "platform/CodePage.h"
#include "platform/ResourceModules.h"
#include "words/Words.generated.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLoggingCategory>
#include <QPainter>
#include <QShowEvent>
#include <QStyleOptionComboBox>
#include <QStyledItemDelegate>
#include <QTimer>
#include <algorithm>

Q_LOGGING_CATEGORY(lcRadioWin, "zorvak.game.radiowindow")

namespace {

// What a flag takes beside an entry of the dropped-down lists.
constexpr int ListFlagRoom = FlagWidth + 8;

constexpr int WindowWidth = 340;

struct TRadioLayout {
    int ClientHeight, PicturesTop, Combo1Top, Combo2Top, VolumeTop, Button1Top;
};

// The looks differ in the height of their header, and all below moves with it: from Grey1 to Grey2
// each number grows by 16, from Grey2 to Grey3 by 30. Purple has the tops of Grey3 but is 5 pixels
// lower in height, so Button1, from 290 to 320, reaches the bottom edge.
TRadioLayout RadioLayout(TWindowLook look) {
    switch (look) {
    case TWindowLook::Grey1:
        return {279, 59, 159, 184, 209, 244};
    case TWindowLook::Grey2:
        return {295, 75, 175, 200, 225, 260};
    case TWindowLook::Grey3:
        return {325, 105, 205, 230, 255, 290};
    case TWindowLook::Purple:
        break;
    }
    return {320, 105, 205, 230, 255, 290};
}

// A picture of the radio library; null when the library or the picture is
// missing.
QImage RadioPicture(const QString& name) {
    QImage png;
    try {
        // Callers may draw the result unchecked, since drawing a null image does nothing.
        if (!LoadPngFromModule(name, QLatin1String(RadioLibraryName), png)) return {};
    } catch (const std::exception& e) {
        qCWarning(lcRadioWin) << e.what();
        return {};
    }
    return png;
}

// The flag of a list entry: shown beside its name in the dropped-down list
// only, so that the 145 pixels of the closed list hold the name alone.
constexpr int FlagRole = Qt::UserRole + 1;

class TFlagDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        const QIcon flag = index.data(FlagRole).value<QIcon>();
        // An entry without a flag keeps the plain look and gets no empty space for one.
        if (flag.isNull()) return;
        option->icon = flag;
        // The style draws the icon and leaves room for it only when this feature is set.
        option->features |= QStyleOptionViewItem::HasDecoration;
        option->decorationSize = QSize(FlagWidth, FlagHeight);
    }
};

// The volume buttons' arrows, pointing left or right, in the caption colour.
QImage ArrowGlyph(bool left, TColor colour) {
    QImage glyph(9, 12, QImage::Format_ARGB32);
    glyph.fill(Qt::transparent);
    QPainter p(&glyph);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(ToQColor(colour));
    // The point lies halfway down and the upright edge on the other side: left gives (0,6), (9,0),
    // (9,12), and right gives (9,6), (0,0), (0,12).
    const QPointF tip = left ? QPointF(0, 6) : QPointF(9, 6);
    const qreal back = left ? 9 : 0;
    const QPointF points[3] = {tip, QPointF(back, 0), QPointF(back, 12)};
    p.drawPolygon(points, 3);
    return glyph;
}

QIcon FlagIcon(int filter) {
    // The filter counts from 1 and is not checked here, so callers pass only 1 to
    // RadioCountryCount.
    const TRadioCountry& c = RadioCountries[size_t(filter - 1)];
    QImage flag = CountryFlagImage(c.Continent, c.FlagIndex);
    if (flag.isNull()) return {};
    // The flag is laid on a clear bitmap of fixed size, so the names beside the flags line up even
    // if a flag is smaller.
    QImage bitmap(FlagWidth, FlagHeight, QImage::Format_ARGB32);
    bitmap.fill(Qt::transparent);
    QPainter p(&bitmap);
    p.drawImage(0, 0, flag);
    return QIcon(QPixmap::fromImage(bitmap));
}

void ListColours(QComboBox* box, bool purple) {
    QPalette pal = box->palette();
    const QColor base = purple ? ToQColor(EditColour) : QColor(Qt::white);
    const QColor text = purple ? QColor(Qt::yellow) : QColor(Qt::black);
    // Widget styles differ in the role they paint a combo box with, so all three backgrounds get
    // one colour, and all three text roles likewise.
    for (auto role : {QPalette::Base, QPalette::Button, QPalette::Window})
        pal.setColor(role, base);
    for (auto role : {QPalette::Text, QPalette::ButtonText, QPalette::WindowText})
        pal.setColor(role, text);
    box->setPalette(pal);
}

} // namespace

TFormRadio::TFormRadio(QWidget* parent)
    : TSecondaryWindow(QStringLiteral("FormRadio"), QStringLiteral("Radio"), parent) {
    designedSize_ = QSize(WindowWidth, 320);
    Image0->SetBounds(5, 0, 330, 64);
    Panel1->hide();

    // Each box gets a picture of its full size at once: ClearBox and the drawing methods paint
    // into it and never create it.
    auto image = [this](ImageControl*& c, const char* name, int w, int h) {
        c = NewOpaqueImage(this, QString::fromLatin1(name), 0, 0, w, h);
        c->Picture() = QImage(w, h, QImage::Format_ARGB32);
        c->Picture().fill(ToQColor(clBtnFace));
    };
    image(Image1, "Image1", 145, 90);
    image(Image2, "Image2", 180, 180);
    image(Image3, "Image3", 78, 30);
    Image1->OnClick = [this] { Image1Click(); };

    auto combo = [this](QComboBox*& c, const char* name) {
        c = new QComboBox(this);
        c->setObjectName(QString::fromLatin1(name));
        c->setMaxVisibleItems(30);
        c->setIconSize(QSize(FlagWidth, FlagHeight));
        // The box is the delegate's parent and destroys it; setItemDelegate itself does not take
        // ownership.
        c->setItemDelegate(new TFlagDelegate(c));
    };
    combo(ComboBox1, "ComboBox1");
    combo(ComboBox2, "ComboBox2");
    // The activated signal comes only from a choice by the user. With currentIndexChanged, the
    // setCurrentIndex calls in showEvent and LoadStationList would run these handlers too and
    // could start a station unasked.
    connect(ComboBox1, qOverload<int>(&QComboBox::activated), this,
            [this](int i) { ComboBox1Click(i); });
    connect(ComboBox2, qOverload<int>(&QComboBox::activated), this,
            [this](int i) { ComboBox2Click(i); });

    auto button = [this](TQivCardsButton*& b, const char* name) {
        b = NewSkinButton(this, QString::fromLatin1(name));
    };
    button(ButtonMinus, "ButtonMinus");
    button(ButtonPlus, "ButtonPlus");
    button(Button1, "Button1");
    // Their arrows are glyphs: a caption would have to be drawn smaller than
    // can be read between the caps of a 30 x 30 button.
    ButtonMinus->SetLayout(blGlyphBottom);
    ButtonPlus->SetLayout(blGlyphBottom);
    connect(ButtonMinus, &QAbstractButton::clicked, this, [this] { ButtonMinusClick(); });
    connect(ButtonPlus, &QAbstractButton::clicked, this, [this] { ButtonPlusClick(); });
    OnButtonClick(Button1, [this] { close(); });

    // Entries follow the table's order, so an entry's index plus 1 is the filter number that
    // LoadStationList expects.
    for (int i = 1; i <= RadioCountryCount; ++i) {
        ComboBox1->addItem(QString::fromLatin1(RadioCountries[size_t(i - 1)].Name));
        ComboBox1->setItemData(i - 1, FlagIcon(i), FlagRole);
    }
}

TFormRadio::~TFormRadio() = default;

QSize TFormRadio::DesignSize(TWindowLook look) const {
    return {WindowWidth, RadioLayout(look).ClientHeight};
}

TCaptionArt TFormRadio::CaptionArt() const {
    TCaptionArt art;
    art.Design1Picture = QStringLiteral("Radio");
    art.Design1At = QPoint(15, 0);
    art.CapWidth = 300;
    art.CapAt = QPoint(15, 0);
    art.CapText = QStringLiteral("RADIO");
    art.CapTextY = 10;
    art.CapFontSize = 40;
    art.Ribbon = QStringLiteral("GLenta280x090");
    art.RibbonAt = QPoint(25, 0);
    art.Design3Picture = QStringLiteral("GFormRadioL");
    art.Design3At = QPoint(25, 6);
    art.Heights[0] = 48;
    art.Heights[1] = 64;
    art.Heights[2] = 100;
    return art;
}

void TFormRadio::LayoutForLook(TWindowLook look) {
    const bool purple = look == TWindowLook::Purple;
    const TRadioLayout l = RadioLayout(look);
    Panel1->hide();
    Image1->SetBounds(5, l.PicturesTop, 145, 90);
    Image2->SetBounds(155, l.PicturesTop, 180, 180);
    ComboBox1->setGeometry(5, l.Combo1Top, 145, 22);
    ComboBox2->setGeometry(5, l.Combo2Top, 145, 22);
    // Minus, the volume picture and Plus fill the 145 pixels of the lists above: 5 to 35, 38 to
    // 116 and 120 to 150.
    ButtonMinus->setGeometry(5, l.VolumeTop, 30, 30);
    Image3->SetBounds(38, l.VolumeTop, 78, 30);
    ButtonPlus->setGeometry(120, l.VolumeTop, 30, 30);
    Button1->setGeometry(5, l.Button1Top, 330, 30);
    if (!purple) Button1->SetFontColor(clYellow);
    const TColor arrows = purple ? ButtonFontColour : clWhite;
    // The glyphs are pixels with the colour in them, so a change of look has to draw them again.
    ButtonMinus->SetGlyph(ArrowGlyph(true, arrows));
    ButtonPlus->SetGlyph(ArrowGlyph(false, arrows));
    ListColours(ComboBox1, purple);
    ListColours(ComboBox2, purple);
}

void TFormRadio::SetRadioFonts() {
    setFont(SerifFont(24));
    Button1->setFont(SerifFont(24, true));
    // Fitted to their entries once they are laid out and filled.
    ComboBox1->setFont(SerifFont(16));
    ComboBox2->setFont(SerifFont(16));
}

void TFormRadio::showEvent(QShowEvent* e) {
    // Spontaneous show events come from the window system, for instance when a minimized window is
    // restored. Setting up again then would read the list anew and might change the station.
    const bool first = !e->spontaneous();
    if (first) {
        SetRadioFonts();
        setWindowTitle(W::PanelInternetRadio());
        Button1->setText(W::SignInOk());
    }
    TSecondaryWindow::showEvent(e);
    if (!first) return;
    // This window has no icon strip to turn.
    Timer48->stop();
    for (QWidget* w : std::initializer_list<QWidget*>{Image1, ButtonMinus, ButtonPlus, Button1,
                                                      ComboBox1, ComboBox2})
        w->setCursor(HandCursor());
    FitListToEntries(ComboBox1, SerifFont(16), 0, ListFlagRoom);
    // Mode 0 loads the two switch pictures and has to run before DrawRadioSwitch, which would
    // otherwise draw null images.
    DrawRadioPictures(0);
    DrawRadioSwitch(Notices.RadioState.Enabled ? 1 : 2);
    // KakStations counts from 0. A stored number beyond the table is held to the last country, so
    // 200 becomes 27.
    const int index = std::min<int>(Notices.RadioState.KakStations, RadioCountryCount - 1);
    ComboBox1->setCurrentIndex(index);
    LoadStationList(index + 1);
    // LoadStationList redraws only when it starts a station; when the stored one is found, volume
    // and logo get their first drawing here.
    DrawRadioPictures(1);
    Button1->setFocus();
}

void TFormRadio::LoadStationList(int filter) {
    const auto list = ReadStationList();
    // Leaving before anything is cleared keeps the entries and their keys together when the file
    // cannot be read.
    if (!list) return;
    ComboBox2->clear();
    StationKeys.clear();
    const TStationChoice choice = FilterStations(*list, filter);
    // All stations of one filter share a country, so one icon is made and used for every entry.
    const QIcon flag = filter >= 1 && filter <= RadioCountryCount ? FlagIcon(filter) : QIcon();
    for (size_t i = 0; i < choice.Names.size(); ++i) {
        ComboBox2->addItem(choice.Names[i]);
        ComboBox2->setItemData(int(i), flag, FlagRole);
        StationKeys.push_back(choice.Keys[i]);
    }
    FitListToEntries(ComboBox2, SerifFont(16), 0, ListFlagRoom);
    // The stored station is in this country: it is only selected, and a stream already playing is
    // not interrupted.
    if (const auto at = StationIndexOfName(choice, Notices.RadioState.Name)) {
        ComboBox2->setCurrentIndex(*at);
    } else if (!choice.Names.empty()) {
        ComboBox2->setCurrentIndex(0);
        // The stored station is not listed here, so the first one takes its place in RadioState,
        // and its stream starts if the radio is on.
        StartSelectedStation();
    } else {
        // A country without stations selects nothing and leaves RadioState and the stream as they
        // were.
        ComboBox2->setCurrentIndex(-1);
    }
    // By now RadioState.Name may be that of a station just started. The hint is set here even
    // while the radio is off, which StartSelectedStation does not do.
    ComboBox2->setToolTip(PlainHintText(Notices.RadioState.Name));
}

void TFormRadio::StartSelectedStation() {
    // Only names and keys are kept in the window, so the address and logo are looked up in the
    // file again.
    const auto list = ReadStationList();
    if (!list) return;
    TRadio& r = Notices.RadioState;
    // The logo falls back first; if the key is not found, the name and address stay and only the
    // logo becomes the unknown one.
    r.Resurs = QLatin1String(RadioUnknownLogo);
    const int index = ComboBox2->currentIndex();
    // currentIndex() is -1 without a selection; the sign is tested first because the cast would
    // turn it into a huge number.
    if (index >= 0 && size_t(index) < StationKeys.size()) {
        if (const auto s = FindStation(*list, StationKeys[size_t(index)])) {
            r.Name = CodePage::ToUnicode(s->Name);
            r.URL = s->URL;
            r.Country = CodePage::ToUnicode(s->Country);
            r.Resurs = CodePage::ToUnicode(s->Logo);
        }
    }
    StopRadioStream();
    // With the radio off, the choice is still stored, and switching on later plays it.
    if (r.Enabled) {
        StartRadioStream();
        ComboBox2->setToolTip(PlainHintText(r.Name));
    }
    if (OnRadioChanged) OnRadioChanged();
    DrawRadioPictures(1);
}

void TFormRadio::ClearBox(ImageControl* box) {
    QImage& pic = box->Picture();
    if (Look() == TWindowLook::Purple && !Background.isNull()) {
        QPainter p(&pic);
        // The background is shifted by the box's own position, so that the part beneath the box
        // lands in its picture. Image3 at (38, 255) draws it from (-38, -255). The box must
        // therefore have its place before it is cleared.
        p.drawImage(-box->x(), -box->y(), Background);
    } else {
        pic.fill(ToQColor(clBtnFace));
    }
}

void TFormRadio::DrawRadioPictures(int mode) {
    const QString lib = QLatin1String(RadioLibraryName);
    // Without the picture library nothing is loaded or drawn, in either mode, and the boxes keep
    // what they show.
    if (ResourceModules::FindLibrary(lib).isEmpty()) return;
    if (mode == 0) {
        switchOn_ = RadioPicture(QStringLiteral("RRADIO_MAING"));
        switchOff_ = RadioPicture(QStringLiteral("RRADIO_MAINR"));
        return;
    }
    // The box is cleared before each drawing; otherwise the old picture would show through
    // wherever the new one is transparent or smaller.
    ClearBox(Image3);
    DrawnVolume = VolumePictureName(Notices.RadioState.Volume);
    {
        QPainter p(&Image3->Picture());
        p.drawImage(0, 0, RadioPicture(DrawnVolume));
    }
    Image3->update();
    ClearBox(Image2);
    // A station whose logo the library lacks shows the radio's own.
    DrawnLogo = Notices.RadioState.Resurs;
    QImage logo = RadioPicture(DrawnLogo);
    // DrawnLogo is changed along with the picture, so it names what is really shown, while
    // RadioState.Resurs keeps the station's own entry.
    if (logo.isNull()) {
        DrawnLogo = QLatin1String(RadioUnknownLogo);
        logo = RadioPicture(DrawnLogo);
    }
    {
        QPainter p(&Image2->Picture());
        // The frame goes first and the logo on top of it, 15 pixels in; in a box of 180 that
        // centres a logo of 150.
        p.drawImage(0, 0, RadioPicture(QStringLiteral("RRADIO_RAMKA")));
        p.drawImage(15, 15, logo);
    }
    Image2->update();
}

void TFormRadio::DrawRadioSwitch(int n) {
    ClearBox(Image1);
    {
        QPainter p(&Image1->Picture());
        // Only 1 means on; any other number draws the switch as off.
        p.drawImage(0, 0, n == 1 ? switchOn_ : switchOff_);
    }
    Image1->update();
}

void TFormRadio::Image1Click() {
    TRadio& r = Notices.RadioState;
    // The new state is stored first, since the stream, the switch picture and OnRadioChanged all
    // go by it.
    r.Enabled = !r.Enabled;
    if (r.Enabled)
        StartRadioStream();
    else
        StopRadioStream();
    DrawRadioSwitch(r.Enabled ? 1 : 2);
    if (OnRadioChanged) OnRadioChanged();
}

void TFormRadio::ButtonPlusClick() {
    Notices.RadioState.Volume = StepVolume(Notices.RadioState.Volume, +1);
    DrawRadioPictures(1);
    // The new volume goes to the stream that is there, without opening it again. With the radio
    // off it is kept in RadioState and used at the next start.
    ApplyRadioVolume();
}

void TFormRadio::ButtonMinusClick() {
    Notices.RadioState.Volume = StepVolume(Notices.RadioState.Volume, -1);
    DrawRadioPictures(1);
    ApplyRadioVolume();
}

void TFormRadio::ComboBox1Click(int index) {
    // The index is stored in a byte and becomes a filter by adding 1, so -1 or a number past the
    // table is turned away first.
    if (index < 0 || index >= RadioCountryCount) return;
    Notices.RadioState.KakStations = uint8_t(index);
    LoadStationList(index + 1);
}

void TFormRadio::ComboBox2Click(int) {
    // Picking the entry that is already selected also arrives here, so it opens the station's
    // stream afresh if the radio is on.
    StartSelectedStation();
}
