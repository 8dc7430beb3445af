/*
 * Builds the options window, fills it from the settings in Core, and carries each choice back into
 * Core and on to the windows that show it. The constructor creates the controls before it connects
 * their handlers; showEvent then fills them, mostly with signals blocked, and runs chosen handlers
 * itself where a setting needs its effect. Handlers store the new value first and then call the
 * appliers or TOptionsPort, which may be absent. A picture or library that fails to load sends the
 * setting back to a default, and the control is moved to match. Opt outlives the window and keeps
 * the last tab between openings.
 */
#include "options/OptionsWindow.h"

#include "core/Backgrounds.h"
#include "core/CardDrawing.h"
#include "core/CardPictures.h"
#include "core/CoreState.h"
#include "core/DrawHelpers.h"
#include "core/FontScale.h"
#include "core/Fonts.h"
#include "core/GifAnimator.h"
#include "core/HintBalloon.h"
#include "core/ImageControl.h"
#include "core/Languages.h"
#include "core/LinkMessage.h"
#include "core/MainWindowPort.h"
#include "core/Resources.h"
#include "core/SkinButton.h"
#include "core/TextRooms.h"
#include "core/Word.h"
#include "online/CountryFlags.h"
#include "options/AddOns.h"
#include "options/Appliers.h"
#include "options/Captions.h"
#include "options/SpeedWindow.h"
#include "options/TabRows.h"
#include "platform/ProgramState.h"
#include "platform/ResourceModules.h"
#include "words/Words.generated.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFontComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPainter>
#include <QRadioButton>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

Q_LOGGING_CATEGORY(lcOptions, "zorvak.options.window")

OptionsState Opt;
namespace {
const TStateReset OptReset([] { Opt = OptionsState{}; });
}
// A QPointer turns null by itself when the window is destroyed, so the destructor does not have to
// clear it.
QPointer<TFormOptions> FormOptions;

// ---- Radio groups ----

TRadioGroup::TRadioGroup(QWidget* parent, const QString& name, int items, int columns)
    : QGroupBox(parent) {
    setObjectName(name);
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(8, 4, 8, 4);
    layout->setSpacing(0);
    auto* group = new QButtonGroup(this);
    for (int i = 0; i < items; ++i) {
        auto* b = new QRadioButton(this);
        b->setObjectName(name + QStringLiteral("Item%1").arg(i));
        // Items fill the grid row by row: with 2 columns, item 1 lands in row 0, column 1 and item
        // 2 in row 1, column 0. A column count of 0 would divide by zero.
        layout->addWidget(b, i / columns, i % columns);
        group->addButton(b, i);
        items_.push_back(b);
    }
    // A user's click; setting the item in code runs OnClick in SetItemIndex.
    connect(group, &QButtonGroup::idClicked, this, [this](int) {
        // OnClick is a plain function, which a QSignalBlocker on the group does not stop by
        // itself. The test of signalsBlocked() is what makes Quietly work on a radio group.
        if (OnClick && !signalsBlocked()) OnClick();
    });
}

int TRadioGroup::ItemIndex() const {
    for (size_t i = 0; i < items_.size(); ++i)
        if (items_[i]->isChecked()) return int(i);
    // No item is chosen; callers compare the result with a wanted index, so -1 simply matches
    // none.
    return -1;
}

// The buttons' own signals are blocked while they change, so OnClick runs once at the end instead
// of once per button. It runs even when the index is the one already chosen; wrap the call in
// Quietly to leave it out.
void TRadioGroup::SetItemIndex(int index) {
    for (size_t i = 0; i < items_.size(); ++i) {
        QSignalBlocker quiet(items_[i]);
        items_[i]->setAutoExclusive(false);
        items_[i]->setChecked(int(i) == index);
        items_[i]->setAutoExclusive(true);
    }
    if (OnClick && !signalsBlocked()) OnClick();
}

namespace {

// The values are page indexes: CreateControls adds the pages in this order, OptionsCaptions lists
// the tab texts in it, and Opt.OptionsLastTab stores one of them. A new tab has to be placed alike
// in all of these, and the loops that count to 9 changed with it.
enum Tab { General, Cards, Decks, GameTab, Fonts, BG, SaveGames, DLL, Design };

// Indexed by Core.CardFacesIndex, 0 to 47. Pointers are kept instead of texts because each word is
// called when the list is filled, and so gives its text in the language of that moment.
const Word* const DeckWords[48] = {
    &W::OptDeck00, &W::OptDeck01, &W::OptDeck02, &W::OptDeck03, &W::OptDeck04, &W::OptDeck05,
    &W::OptDeck06, &W::OptDeck07, &W::OptDeck08, &W::OptDeck09, &W::OptDeck10, &W::OptDeck11,
    &W::OptDeck12, &W::OptDeck13, &W::OptDeck14, &W::OptDeck15, &W::OptDeck16, &W::OptDeck17,
    &W::OptDeck18, &W::OptDeck19, &W::OptDeck20, &W::OptDeck21, &W::OptDeck22, &W::OptDeck23,
    &W::OptDeck24, &W::OptDeck25, &W::OptDeck26, &W::OptDeck27, &W::OptDeck28, &W::OptDeck29,
    &W::OptDeck30, &W::OptDeck31, &W::OptDeck32, &W::OptDeck33, &W::OptDeck34, &W::OptDeck35,
    &W::OptDeck36, &W::OptDeck37, &W::OptDeck38, &W::OptDeck39, &W::OptDeck40, &W::OptDeck41,
    &W::OptDeck42, &W::OptDeck43, &W::OptDeck44, &W::OptDeck45, &W::OptDeck46, &W::OptDeck47};

// The language of each deck's flag (0 English ... 7 Czech).
int DeckFlagLanguage(int deck) {
    // The ranges are tested in rising order, so each line needs only its upper limit: deck 30
    // fails the first test and gets 2, deck 35 fails the first two and gets 1.
    if (deck <= 28) return 0;
    if (deck <= 31) return 2;
    if (deck <= 39) return 1;
    if (deck == 40) return 3;
    if (deck <= 44) return 4;
    // Deck 45 gives 5, 46 gives 6 and 47 gives 7. The result indexes OptionsFlagBitmaps, of which
    // the constructor fills 0 to 7, so a further deck needs a line of its own.
    return deck - 40; // 45 Chinese, 46 Italian, 47 Czech
}

// The flags of the ten languages in the continents' flag lists.
constexpr int LanguageFlags[10][2] = {{1, 48}, {1, 1},  {1, 16}, {1, 15}, {1, 43},
                                      {2, 10}, {1, 24}, {1, 10}, {2, 20}, {2, 40}};
// In the same order as LanguageFlags; the place in the list is the value stored in
// Core.LanguageIndex. The texts are UTF-8 and must be read with fromUtf8.
const char* const LanguageNames[10] = {"English", "Русский",  "Deutsche", "Français", "Español",
                                       "中文",    "Italiano", "Čeština",  "日本",     "한국인"};

// A flag for a list entry: its pure red pixels take the list's background.
QIcon FlagIcon(const QImage& flag) {
    // A flag that could not be loaded gives an empty icon, and the list entry then shows its text
    // alone.
    if (flag.isNull()) return {};
    // The copy needs an alpha channel, since the loop below writes 0, a fully transparent pixel.
    // The comparison masks out alpha and takes exactly 0xFF0000; a slightly different red such as
    // 0xFE0000 stays visible.
    QImage img = flag.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if ((img.pixel(x, y) & 0xFFFFFF) == 0xFF0000) img.setPixel(x, y, 0);
    return QIcon(QPixmap::fromImage(img));
}

// The height is in pixels and is raised to at least 1, because Qt does not accept a pixel size of
// 0 or less.
QFont SlotFont(const QString& family, int height, bool bold) {
    QFont f(family);
    AddCjkFallback(f, CurrentLanguage());
    f.setPixelSize(std::max(1, height));
    f.setBold(bold);
    return f;
}

// Returns a reference into Core, so that a caller can read the slot's family or assign a new one
// with the same call. Any key other than the three tested means the "decor" slot.
QString& SlotName(const QString& slot) {
    if (slot == QLatin1String("serif")) return Core.FontSerif;
    if (slot == QLatin1String("fixed")) return Core.FontFixed;
    if (slot == QLatin1String("conew")) return Core.FontConew;
    return Core.FontDecor;
}

// The counterpart of SlotName for the slot's scale. Both must know the same keys, those
// ShownFontSlot returns; a key known to one alone would join one slot's name to another's scale.
int32_t& SlotScale(const QString& slot) {
    if (slot == QLatin1String("serif")) return Core.FontScaleSerif;
    if (slot == QLatin1String("fixed")) return Core.FontScaleFixed;
    if (slot == QLatin1String("conew")) return Core.FontScaleConew;
    return Core.FontScaleDecor;
}

// The hook runs even when there is no main window, so other listeners still learn that the fonts
// changed.
void ApplyFontsEverywhere() {
    if (MainWindowPort()) MainWindowPort()->ApplyFonts();
    LayoutChangedHook();
}

// Without the port the answer is false, and the callers then leave out what belongs to the menu
// screen.
bool MenuShowing() {
    auto* port = PortOf<TOptionsPort>();
    return port && port->MenuScreenShowing();
}

void PaintBackgroundOnMainWindow() {
    TMainWindowPort* main = MainWindowPort();
    if (!main) return;
    // The picture is copied unscaled to the top left corner of the backing picture. With no
    // picture loaded the backing stays as it is, and the window is merely asked to repaint.
    if (!Core.BackgroundJpeg.isNull()) {
        QPainter p(&main->BackingPicture());
        p.drawImage(0, 0, Core.BackgroundJpeg);
    }
    main->Window()->update();
}

// Places of the controls outside the tabs, by look (grey 1, 2, 3, purple).
struct TOptionsPlaces {
    // Button1 is 45 high and ends at the bottom edge in all four rows: 315 + 45 = 360 for grey 1,
    // 355 + 45 = 400 for purple. AnimationTop is 90 below PageTop in each of them. Moving one
    // value means moving its partners.
    int Height, Image0Height, Panel1Top, PageTop, AnimationTop, Button1Top;
};
constexpr TOptionsPlaces Places[4] = {{360, 48, 55, 80, 170, 315},
                                      {375, 64, 73, 95, 185, 330},
                                      {410, 90, 108, 130, 220, 365},
                                      {400, 0, 0, 120, 210, 355}};

// The look's numeric value is the row number, so the order of the enumerators and the rows of
// Places must agree.
const TOptionsPlaces& PlacesOf(TWindowLook look) {
    return Places[int(look)];
}

// Blocks the signals of this one object while fn runs and then restores their former state, also
// when fn throws. Its children are not blocked.
void Quietly(QObject* o, const std::function<void()>& fn) {
    QSignalBlocker quiet(o);
    fn();
}

} // namespace

// ---- The window ----

TFormOptions::TFormOptions(QWidget* parent)
    : TSecondaryWindow(QStringLiteral("FormOptions"), QStringLiteral("Opt"), parent) {
    designedSize_ = QSize(500, 400);
    PlaysOpenSound = false; // the opener plays it before the click effect
    Timer48->setInterval(60);
    IconAt = QPoint(35, 22);
    // Hands over the address of a field in the global Opt, which outlives the window; a member of
    // the window would not.
    SetIconFrameStore(&Opt.OptionsIconFrame);
    OptionsFirstPaint = true;
    for (int i = 0; i < 8; ++i)
        OptionsFlagBitmaps[size_t(i)] = CountryFlagImage(LanguageFlags[i][0], LanguageFlags[i][1]);
    // The base has loaded the purple look's pictures (or gone back to grey
    // design 2 without the library); the window keeps them under its names.
    OptionsBackground = Background;
    OptionsCaption = CaptionPicture;
    OptionsIconStrip = IconStrip;
    CreateControls();
    ConnectHandlers();
    // Set last, when the controls exist, so that code that finds the window through this pointer
    // does not meet empty control pointers.
    FormOptions = this;
}

TFormOptions::~TFormOptions() {
    // The child widgets are deleted later, by the base destructor, so PageControl1 can still be
    // read here. An index of -1 is stored as tab 0, as the field is unsigned.
    Opt.OptionsLastTab = uint8_t(std::max(0, PageControl1->currentIndex()));
}

// Looks the button up by its object name, the one given in CreateControls. The window keeps
// ownership; an unknown name gives null.
TQivCardsButton* TFormOptions::DownloadButton(const QString& name) const {
    for (const auto& d : DownloadButtons)
        if (d.Button->objectName() == name) return d.Button;
    return nullptr;
}

// Positions given here for the controls outside the tabs are starting values that LayoutForLook
// replaces. The pages come first because the controls are made as their children, and
// DownloadButtons must be complete before the glyph loop at the end and before ConnectHandlers,
// which both walk it.
void TFormOptions::CreateControls() {
    Image0->SetBounds(5, 5, 490, 48);
    Panel1->setGeometry(5, 55, 490, 6);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    for (int i = 0; i < 9; ++i) {
        auto* page = new QWidget;
        page->setObjectName(QStringLiteral("TabSheet%1").arg(i + 1));
        ImageN[size_t(i)] =
            new ImageControl(page, QStringLiteral("ImageN%1").arg(i + 1, 2, 10, QLatin1Char('0')));
        ImageN[size_t(i)]->SetBounds(0, 0, 380, 210);
        // The picture covers the whole page, so it lets mouse events through to the page behind
        // it.
        ImageN[size_t(i)]->setAttribute(Qt::WA_TransparentForMouseEvents);
        ImageN[size_t(i)]->hide();
        // The background picture fills its page, whatever the tab rows leave.
        auto* fill = new QVBoxLayout(page);
        fill->setContentsMargins(0, 0, 0, 0);
        fill->addWidget(ImageN[size_t(i)]);
        TabSheets[size_t(i)] = page;
        // The DLL tab gets its fixed caption here, and OptionsCaptions skips it; the other tabs
        // stay blank until that method runs.
        PageControl1->addTab(page, i == DLL ? QStringLiteral("DLL") : QString());
    }
    // Nine captions do not go into one row of the window's width.
    PageRows = new TTabRows(PageControl1, 5, this);
    ImFlag = new ImageControl(this, QStringLiteral("ImFlag"));
    ImFlag->SetTransparent(false);
    RxGIFAn1 = new TGifAnimator(this, QStringLiteral("RxGIFAn1"));
    RxGIFAn1->hide();
    Button1 = new TQivCardsButton(this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->SetHeightSB(D45);
    Button1->setText(QStringLiteral("Ok"));

    auto page = [this](int tab) { return TabSheets[size_t(tab)]; };
    // The empty entries are placeholders. OptionsCaptions names them with setItemText, which
    // changes existing entries and adds none, so the count passed here must cover the texts
    // written there.
    auto combo = [](QWidget* parent, const char* name, QRect at, int items) {
        auto* c = new QComboBox(parent);
        c->setObjectName(QString::fromLatin1(name));
        c->setGeometry(at);
        for (int i = 0; i < items; ++i)
            c->addItem(QString());
        return c;
    };
    auto check = [](QWidget* parent, const char* name, QRect at) {
        auto* c = new QCheckBox(parent);
        c->setObjectName(QString::fromLatin1(name));
        c->setGeometry(at);
        return c;
    };
    auto group = [](QWidget* parent, const char* name, QRect at) {
        auto* g = new QGroupBox(parent);
        g->setObjectName(QString::fromLatin1(name));
        g->setGeometry(at);
        return g;
    };
    auto label = [](QWidget* parent, const char* name, QRect at) {
        auto* l = new QLabel(parent);
        l->setObjectName(QString::fromLatin1(name));
        // Plain text keeps Qt from reading a caption that contains something like a tag as rich
        // text.
        l->setTextFormat(Qt::PlainText);
        l->setGeometry(at);
        return l;
    };
    auto button = [](QWidget* parent, const char* name, QRect at, const QString& text) {
        auto* b = new TQivCardsButton(parent);
        b->setObjectName(QString::fromLatin1(name));
        b->setGeometry(at);
        b->setText(text);
        return b;
    };
    // Makes a button and records it together with its file number. The presence check, the hint
    // and the download all work from this record. A file may have several buttons: number 1 has
    // one on the Cards tab and one on the DLL tab, and CheckAddOnFiles switches both.
    auto download = [&](int tab, const char* name, QRect at, const char* caption, int fileNo) {
        TQivCardsButton* b = button(page(tab), name, at, QString::fromLatin1(caption));
        b->SetHeightSB(D30);
        DownloadButtons.push_back({b, fileNo});
    };

    // General
    ComboBoxLan = combo(page(General), "ComboBoxLan", {6, 4, 160, 26}, 0);
    ComboBoxLan->setIconSize(QSize(FlagWidth, FlagHeight));
    // This list is filled once and left alone by OptionsCaptions, because each language is named
    // in its own words whatever the interface language is.
    for (int i = 0; i < LanguageCount; ++i)
        ComboBoxLan->addItem(FlagIcon(CountryFlagImage(LanguageFlags[i][0], LanguageFlags[i][1])),
                             QString::fromUtf8(LanguageNames[i]));
    // Entry i stands for window size i + 1. Sizes the screen cannot offer are cut off the end
    // later, which keeps this relation for the rest.
    ComboBoxWSize = combo(page(General), "ComboBoxWSize", {172, 4, 200, 26}, 5);
    GroupBox1 = group(page(General), "GroupBox1", {6, 32, 196, 134});
    CheckBox1 = check(GroupBox1, "CheckBox1", {8, 18, 184, 18});
    CheckBox2 = check(GroupBox1, "CheckBox2", {8, 36, 184, 18});
    CheckBox3 = check(GroupBox1, "CheckBox3", {8, 54, 184, 18});
    CheckBox4 = check(GroupBox1, "CheckBox4", {8, 72, 184, 18});
    CheckBoxCur = check(GroupBox1, "CheckBoxCur", {8, 90, 184, 18});
    CheckBoxBut = check(GroupBox1, "CheckBoxBut", {8, 108, 184, 18});
    CheckBoxNet = check(page(General), "CheckBoxNet", {208, 36, 166, 22});
    Button3 = button(page(General), "Button3", {208, 62, 166, 45}, QString());
    Button4 = button(page(General), "Button4", {208, 112, 166, 45}, QString());
    Button3->SetHeightSB(D45);
    Button4->SetHeightSB(D45);

    // Cards
    ComboBox1 = combo(page(Cards), "ComboBox1", {6, 4, 266, 26}, 0);
    ComboBox1->setIconSize(QSize(FlagWidth, FlagHeight));
    ComboBox1->setMaxVisibleItems(16);
    Image1 = new ImageControl(page(Cards), QStringLiteral("Image1"));
    Image1->SetBounds(6, 38, 260, 96);
    download(Cards, "ButtonDLLCardsA_1", {276, 4, 96, 38}, "06A", 1);
    download(Cards, "ButtonDLLCardsB_1", {276, 48, 96, 38}, "06B", 2);
    download(Cards, "ButtonDLLCardsC_1", {276, 92, 96, 38}, "06C", 8);

    // Decks
    ComboBox2 = combo(page(Decks), "ComboBox2", {6, 4, 204, 26}, 13);
    RadioGroup2 = new TRadioGroup(page(Decks), QStringLiteral("RadioGroup2"), 3);
    RadioGroup2->setGeometry(6, 36, 204, 100);
    download(Decks, "ButtonDLLCardsB_2", {218, 4, 154, 38}, "QivCards06B", 2);

    // Game: of this window's rule options only the five-point game is used.
    GroupBox2 = group(page(GameTab), "GroupBox2", {10, 40, 355, 100});
    CheckBox5 = check(GroupBox2, "CheckBox5", {15, 45, 330, 22});

    // Fonts
    ComboBoxFont = combo(page(Fonts), "ComboBoxFont", {6, 4, 180, 26}, 4);
    ComboBoxFont->setCurrentIndex(0);
    FontComboBox1 = new QFontComboBox(page(Fonts));
    FontComboBox1->setObjectName(QStringLiteral("FontComboBox1"));
    FontComboBox1->setGeometry(6, 34, 224, 26);
    Label2 = label(page(Fonts), "Label2", {240, 6, 132, 24});
    SpinEdit1 = new QSpinBox(page(Fonts));
    SpinEdit1->setObjectName(QStringLiteral("SpinEdit1"));
    SpinEdit1->setRange(FontScaleMin, FontScaleMax);
    // No handler is connected yet, so this starting value does not reach Core. The same holds for
    // the other values set in this method.
    SpinEdit1->setValue(FontScaleDefault);
    SpinEdit1->setGeometry(240, 34, 80, 26);
    Button2 = button(page(Fonts), "Button2", {6, 66, 180, 30}, QString());
    Button2->SetHeightSB(D30);
    Label1 = label(page(Fonts), "Label1", {6, 98, 366, 62});
    Label1->setWordWrap(true);
    QPalette red = Label1->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    Label1->setPalette(red);

    // BG: the designed list holds six entries; the captions make ten.
    GroupBoxBG = group(page(BG), "GroupBoxBG", {6, 4, 225, 110});
    ComboBoxBG1 = combo(GroupBoxBG, "ComboBoxBG1", {10, 28, 205, 26}, 6);
    ComboBoxBG2 = combo(GroupBoxBG, "ComboBoxBG2", {10, 66, 205, 26}, 7);
    download(BG, "ButtonDLLBackG_1", {238, 14, 134, 38}, "QivBackG03", 3);

    // Save games
    GroupBoxSG = group(page(SaveGames), "GroupBoxSG", {6, 4, 366, 150});
    CheckBoxSG1 = check(GroupBoxSG, "CheckBoxSG1", {10, 25, 340, 22});
    ComboBoxSG1 = combo(GroupBoxSG, "ComboBoxSG1", {10, 55, 340, 26}, 2);
    LabelSG1 = label(GroupBoxSG, "LabelSG1", {10, 95, 230, 22});
    SpinEditSG1 = new QSpinBox(GroupBoxSG);
    SpinEditSG1->setObjectName(QStringLiteral("SpinEditSG1"));
    // SpinEditSG1Change tests the same limits, 10 and 5000; change them together.
    SpinEditSG1->setRange(10, 5000);
    SpinEditSG1->setValue(1000);
    SpinEditSG1->setGeometry(250, 93, 100, 26);
    // The boxes start unchecked, and these three follow CheckBoxSG1: its handler enables them when
    // recording is on.
    ComboBoxSG1->setEnabled(false);
    LabelSG1->setEnabled(false);
    SpinEditSG1->setEnabled(false);

    // DLL: the six longer file names two to a row, the three shorter ones
    // three to a row, so that each name keeps a readable size beside its
    // glyph; the radio list's two choices side by side under them.
    static const struct {
        const char* name;
        const char* caption;
        int fileNo;
        QRect at;
    } dll[9] = {
        {"ButtonDLLCardsA", "QivCards06A", 1, {2, 0, 186, 30}},
        {"ButtonDLLCardsB", "QivCards06B", 2, {191, 0, 188, 30}},
        {"ButtonDLLCardsC", "QivCards06C", 8, {2, 31, 186, 30}},
        {"ButtonDLLGraph", "QivCGraph01", 9, {191, 31, 188, 30}},
        {"ButtonDLLBackG", "QivBackG03", 3, {2, 62, 186, 30}},
        {"ButtonDLLCalendar", "QivCalendar01", 4, {191, 62, 188, 30}},
        {"ButtonRADRadio", "QivRadio.rad", 5, {2, 93, 129, 30}},
        {"ButtonDLLRadio", "QivRadio02", 6, {133, 93, 122, 30}},
        {"ButtonDLLVoice", "QivCVoice3", 7, {257, 93, 122, 30}},
    };
    // This tab lists all nine add-ons, numbers 1 to 9, while the other tabs repeat those that
    // concern them.
    for (const auto& d : dll)
        download(DLL, d.name, d.at, d.caption, d.fileNo);
    RGRadio = new TRadioGroup(page(DLL), QStringLiteral("RGRadio"), 2, 2);
    RGRadio->setGeometry(6, 124, 366, 42);
    // The box is 42 high, so the group's usual margins of 4 above and below are given up to leave
    // the row of buttons room.
    RGRadio->layout()->setContentsMargins(8, 0, 8, 0);

    // Design
    GroupBoxD1 = group(page(Design), "GroupBoxD1", {6, 2, 180, 52});
    ComboBoxD1 = combo(GroupBoxD1, "ComboBoxD1", {8, 21, 164, 26}, 2);
    GroupBoxD2 = group(page(Design), "GroupBoxD2", {192, 2, 180, 52});
    ComboBoxD2 = combo(GroupBoxD2, "ComboBoxD2", {8, 21, 164, 26}, 2);
    GroupBoxD3 = group(page(Design), "GroupBoxD3", {6, 56, 226, 52});
    ComboBoxD3 = combo(GroupBoxD3, "ComboBoxD3", {8, 21, 210, 26}, 4);
    GroupBoxD4 = group(page(Design), "GroupBoxD4", {6, 110, 226, 52});
    CheckBoxD1 = check(GroupBoxD4, "CheckBoxD1", {8, 22, 104, 22});
    CheckBoxD2 = check(GroupBoxD4, "CheckBoxD2", {114, 22, 104, 22});
    download(Design, "ButtonDLLGraph_1", {238, 66, 134, 38}, "QivCGraph01", 9);

    // The download glyph: an arrow into a tray.
    QImage glyph(14, 14, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels; it has to be cleared before the arrow is drawn on it.
    glyph.fill(Qt::transparent);
    {
        // The inner block destroys the painter before the image is handed to the buttons, so the
        // drawing is finished by then.
        QPainter p(&glyph);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(Qt::yellow, 2));
        p.drawLine(7, 1, 7, 9);
        p.drawLine(3, 6, 7, 10);
        p.drawLine(11, 6, 7, 10);
        p.drawLine(1, 13, 13, 13);
    }
    for (const auto& d : DownloadButtons) {
        d.Button->SetGlyph(glyph);
        // The caption starts right of the glyph instead of under it.
        d.Button->SetMargin(0);
        TQivCardsButton* b = d.Button;
        const QString file = AddOnFileName(d.FileNo);
        // The file name is captured by value, since the local one is gone when the mouse arrives.
        // The button comes in as the argument and serves as the balloon's anchor.
        b->OnMouseEnter = [file](TQivCardsButton* self) {
            ShowStyledTextBalloon(W::PanelDownload(), file, Core.FontDecor, TColor(0x000080),
                                  TColor(0x0000FF), TColor(0xE1FFFF), TColor(0x0000FF), 5000, 9, 1,
                                  bapTopRight, self);
        };
        b->OnMouseLeave = [](TQivCardsButton*) { CloseHintBalloons(); };
    }
}

// The signals differ in when they fire. A check box's toggled and a spin box's valueChanged also
// come from changes made in code, so such changes need Quietly if the handler is not to run; a
// combo box's activated comes from the user alone.
void TFormOptions::ConnectHandlers() {
    auto onCheck = [this](QCheckBox* box, void (TFormOptions::*handler)()) {
        connect(box, &QCheckBox::toggled, this, [this, handler] { (this->*handler)(); });
    };
    onCheck(CheckBoxNet, &TFormOptions::CheckBoxNetClick);
    onCheck(CheckBox1, &TFormOptions::CheckBox1Click);
    onCheck(CheckBox2, &TFormOptions::CheckBox2Click);
    onCheck(CheckBox3, &TFormOptions::CheckBox3Click);
    onCheck(CheckBox4, &TFormOptions::CheckBox4Click);
    onCheck(CheckBoxCur, &TFormOptions::CheckBoxCurClick);
    onCheck(CheckBoxBut, &TFormOptions::CheckBoxButClick);
    onCheck(CheckBox5, &TFormOptions::CheckBox5Click);
    onCheck(CheckBoxSG1, &TFormOptions::CheckBoxSG1Click);
    onCheck(CheckBoxD1, &TFormOptions::CheckBoxD1Click);
    onCheck(CheckBoxD2, &TFormOptions::CheckBoxD2Click);
    // The mouse-up of the two boxes that change cursors or buttons.
    for (QCheckBox* box : {CheckBoxCur, CheckBoxBut})
        connect(box, &QCheckBox::clicked, this, [] { ApplyCursorSet(true); });

    // Combo boxes react to the user's choice only.
    auto onPick = [this](QComboBox* c, void (TFormOptions::*handler)()) {
        // The signal comes even when the user picks the entry that is already chosen, so each of
        // these handlers must bear being run again with an unchanged value.
        connect(c, &QComboBox::activated, this, [this, handler] { (this->*handler)(); });
    };
    onPick(ComboBoxLan, &TFormOptions::ComboBoxLanChange);
    onPick(ComboBoxWSize, &TFormOptions::ComboBoxWSizeChange);
    onPick(ComboBox1, &TFormOptions::ComboBox1Change);
    onPick(ComboBox2, &TFormOptions::ComboBox2Change);
    onPick(ComboBoxFont, &TFormOptions::ComboBoxFontChange);
    onPick(FontComboBox1, &TFormOptions::FontComboBox1Change);
    onPick(ComboBoxBG1, &TFormOptions::ComboBoxBG1Change);
    onPick(ComboBoxBG2, &TFormOptions::ComboBoxBG2Change);
    onPick(ComboBoxSG1, &TFormOptions::ComboBoxSG1Change);
    onPick(ComboBoxD1, &TFormOptions::ComboBoxD1Change);
    onPick(ComboBoxD2, &TFormOptions::ComboBoxD2Change);
    onPick(ComboBoxD3, &TFormOptions::ComboBoxD3Change);
    connect(SpinEdit1, &QSpinBox::valueChanged, this, &TFormOptions::SpinEdit1Change);
    connect(SpinEditSG1, &QSpinBox::valueChanged, this, &TFormOptions::SpinEditSG1Change);
    RadioGroup2->OnClick = [this] { RadioGroup2Click(); };
    RGRadio->OnClick = [this] { RGRadioClick(); };

    OnButtonClick(Button1, [this] { Button1Click(); });
    OnButtonClick(Button2, [this] { Button2Click(); });
    OnButtonClick(Button3, [this] { Button3Click(); });
    OnButtonClick(Button4, [this] { Button4Click(); });
    for (const auto& d : DownloadButtons) {
        // Number and button are copied for the lambda, which outlives the loop and its variable d.
        const int no = d.FileNo;
        TQivCardsButton* b = d.Button;
        connect(d.Button, &QAbstractButton::clicked, this,
                [this, no, b] { DownloadAddOnFile(no, b); });
    }
    // Connected after the pages were added, so making the first page current did not call TabShown
    // on a window still under construction.
    connect(PageControl1, &QTabWidget::currentChanged, this, &TFormOptions::TabShown);
}

// ---- Looks ----

QSize TFormOptions::DesignSize(TWindowLook look) const {
    return {500, PlacesOf(look).Height};
}

TCaptionArt TFormOptions::CaptionArt() const {
    TCaptionArt art;
    // The picture names end in the language code, so the art is put together anew on each call and
    // follows a change of language.
    const QString code = LanguageCode(CurrentLanguage());
    art.Design1Picture = QStringLiteral("Options") + code;
    art.Design1At = QPoint(95, 0);
    art.CapWidth = 300;
    art.CapAt = QPoint(95, 0);
    art.CapText = W::Options();
    art.CapTextY = 10;
    art.RibbonAt = QPoint(105, 0);
    art.Design3Picture = QStringLiteral("GFormOpt") + code;
    art.Design3At = QPoint(-5, -7);
    return art;
}

// Places everything outside the tabs for one look and recolours the download buttons. Purple
// leaves Image0 and Panel1 alone, which is why their places in its row of the table are 0.
void TFormOptions::LayoutForLook(TWindowLook look) {
    const TOptionsPlaces& p = PlacesOf(look);
    const bool purple = look == TWindowLook::Purple;
    if (!purple) {
        Image0->SetBounds(5, 5, 490, p.Image0Height);
        Panel1->setGeometry(5, p.Panel1Top, 490, 6);
    }
    // The last value keeps the tabs 5 px clear of Button1: for grey 1 that is 315 - 5 = 310.
    PageRows->Place(5, p.PageTop, 385, p.Button1Top - 5);
    ImFlag->SetBounds(393, p.PageTop, 100, 68);
    RxGIFAn1->setGeometry(390, p.AnimationTop, 90, 120);
    Button1->setGeometry(5, p.Button1Top, 490, 45);
    for (const auto& d : DownloadButtons) {
        d.Button->SetColorSB(purple ? DCards : DRed);
        d.Button->SetFontColor(purple ? clYellow : clWhite);
    }
    for (ImageControl* n : ImageN) {
        n->setVisible(purple);
        // In the grey looks the page pictures are hidden, and drawing the gradient would be wasted
        // work.
        if (!purple) continue;
        QImage& pic = n->Picture();
        // Picture() is used by reference, so this replaces the control's own image. It is made
        // anew only when its size is wrong; the gradient then covers all of it, old content
        // included.
        if (pic.size() != QSize(380, 210)) pic = QImage(380, 210, QImage::Format_RGB32);
        TCanvas canvas(&pic);
        DrawGradientRows(0xFFB4C8, 0xFFDCF0, 0, 0, pic.width(), pic.height(), canvas);
        n->update();
        // Sent to the back of its page, so that the page's controls stay visible in front of the
        // gradient.
        n->lower();
    }
}

void TFormOptions::SetCursors() {
    // The general rule comes first; the lines below overrule it for single controls and would be
    // lost if it ran after them.
    ApplyCursorsByKind(this);
    const QCursor arrow = ArrowCursor(), hand = HandCursor();
    for (QWidget* w : TabSheets)
        w->setCursor(arrow);
    PageControl1->setCursor(hand);
    // The whole frame-delay box takes the hand; the font scale's text the
    // I-beam (given by kind).
    SpinEditSG1->setCursor(hand);
    // The text field inside a spin box is a widget with a cursor of its own, so setting the box's
    // cursor alone would not change what shows over the number.
    for (QLineEdit* e : SpinEditSG1->findChildren<QLineEdit*>())
        e->setCursor(hand);
}

void TFormOptions::ApplyOwnCursors() {
    SetCursors();
}

void TFormOptions::LayoutOptionsWindow() {
    ApplyLook();
}

void TFormOptions::DrawLanguageFlag() {
    QImage& pic = ImFlag->Picture();
    if (pic.size() != QSize(100, 68)) pic = QImage(100, 68, QImage::Format_RGB32);
    {
        QPainter p(&pic);
        // The part of the background that lies under the control is copied into its picture, so
        // the flag seems to stand on the window itself. With the control at (393, 120) the
        // background is drawn at (-393, -120), and its pixel (393, 120) lands in the corner. The
        // control must therefore be in its final place before this method runs.
        if (Look() == TWindowLook::Purple && !OptionsBackground.isNull())
            p.drawImage(-ImFlag->x(), -ImFlag->y(), OptionsBackground);
        else
            p.fillRect(pic.rect(), ToQColor(clBtnFace));
        QImage flag;
        try {
            // A flag that is missing or cannot be read leaves the bare background. An exception is
            // logged and goes no further, so the rest of a language change still happens.
            if (LoadPngFromModule(QStringLiteral("FlagO") + VoiceCode(CurrentLanguage()), QString(),
                                  flag))
                p.drawImage(0, 0, flag);
        } catch (const std::exception& e) {
            qCWarning(lcOptions) << e.what();
        }
    }
    ImFlag->update();
}

void TFormOptions::ShowOptionsAnimation() {
    RxGIFAn1->setGeometry(390, PlacesOf(Look()).AnimationTop, 90, 120);
    // Loaded when there is no picture, which covers the first call; later calls reuse the frames.
    if (RxGIFAn1->Empty()) RxGIFAn1->LoadFromResource(QStringLiteral("GOpt"));
    RxGIFAn1->show();
    if (Core.GifAnimationOn) {
        RxGIFAn1->SetAnimate(true);
    } else {
        RxGIFAn1->SetAnimate(false);
        // With animation off one frame stands still: number 35, or the last one if there are
        // fewer. With 20 frames that is 19; with none it is 0.
        RxGIFAn1->SetFrameIndex(std::min(35, std::max(0, RxGIFAn1->FrameCount() - 1)));
    }
}

// ---- Captions ----

void TFormOptions::OptionsCaptions() {
    setWindowTitle(W::Options());
    // In the order of the pages. The null entry is the DLL tab, whose caption is the same in all
    // languages.
    const Word* tabs[9] = {&W::OptTabGeneral,   &W::OptTabCards, &W::OptTabDecks,
                           &W::OptTabGame,      &W::OptTabFonts, &W::OptTabBG,
                           &W::OptTabSaveGames, nullptr,         &W::OptTabDesign};
    for (int i = 0; i < 9; ++i)
        if (tabs[i]) PageControl1->setTabText(i, (*tabs[i])());
    GroupBox1->setTitle(W::OptMultimedia());
    CheckBox1->setText(W::OptSound());
    CheckBox2->setText(W::OptMusic());
    CheckBox3->setText(W::OptGifAnimation());
    CheckBox4->setText(W::OptFlyCards());
    CheckBoxCur->setText(W::OptRedCursor());
    CheckBoxBut->setText(W::OptNewButtons());
    CheckBoxNet->setText(W::OptMultiplayer());
    SetSpeedCaption();
    Button4->setText(W::OptPassport());
    GroupBox2->setTitle(W::OptMinor());
    CheckBox5->setText(W::OptGameTo5());
    RadioGroup2->setTitle(W::OptModification());
    Label2->setText(W::OptScale());
    Button2->setText(W::OptDefault());
    Label1->setText(W::OptAttention() + QLatin1Char('\n') + W::OptFontsWarning());
    GroupBoxBG->setTitle(W::OptBackground());
    GroupBoxSG->setTitle(W::OptTabSaveGames());
    CheckBoxSG1->setText(W::OptSaveGamesAsGifs());
    LabelSG1->setText(W::OptFrameDelay());
    RGRadio->setTitle(W::OptRadioList());
    GroupBoxD1->setTitle(W::OptMenuDesign());
    GroupBoxD2->setTitle(W::OptTableDesign());
    GroupBoxD3->setTitle(W::OptAuxDesign());
    GroupBoxD4->setTitle(W::OptSalute());
    CheckBoxD1->setText(W::OptSaluteButtons());
    CheckBoxD2->setText(W::OptTabCards());

    // Lists overwritten in place lose their selection: it is chosen again
    // from the settings. Choosing in code runs no handler.
    const QString sizes[5] = {W::SmallWindow(), W::FullScreen(), W::AverageWindow1(),
                              W::AverageWindow2(), W::LargeWindow()};
    Quietly(ComboBoxWSize, [&] {
        // The list may already have been shortened for a small screen, so the loop stops at its
        // real length.
        for (int i = 0; i < ComboBoxWSize->count() && i < 5; ++i)
            ComboBoxWSize->setItemText(i, sizes[i]);
        // A stored size beyond the end of the list shows the last entry: size 5 in a list of three
        // gives index 2. Core is not changed here.
        ComboBoxWSize->setCurrentIndex(
            std::clamp<int>(Core.WindowSize - 1, 0, ComboBoxWSize->count() - 1));
    });
    RadioGroup2->Item(0)->setText(W::OptToChangeDecks());
    RadioGroup2->Item(1)->setText(W::OptAlwaysOne());
    RadioGroup2->Item(2)->setText(W::OptRandom());
    Quietly(ComboBoxFont, [&] {
        // Which slot is shown has no setting in Core, so it is read from the list itself and put
        // back after the renaming; -1 becomes the first slot.
        const int chosen = std::max(0, ComboBoxFont->currentIndex());
        ComboBoxFont->setItemText(0, W::OptLargeFont());
        ComboBoxFont->setItemText(1, W::OptSmallFont());
        ComboBoxFont->setItemText(2, W::OptSpecialFont() + QStringLiteral(" 1"));
        ComboBoxFont->setItemText(3, W::OptSpecialFont() + QStringLiteral(" 2"));
        ComboBoxFont->setCurrentIndex(chosen);
    });
    const Word* colours[7] = {&W::OptColourGreen,  &W::OptColourRed,       &W::OptColourOrange,
                              &W::OptColourYellow, &W::OptColourLightBlue, &W::OptColourDarkBlue,
                              &W::OptColourViolet};
    Quietly(ComboBoxBG2, [&] {
        for (int i = 0; i < 7; ++i)
            ComboBoxBG2->setItemText(i, (*colours[i])());
        ComboBoxBG2->setCurrentIndex(std::clamp<int>(Core.BackgroundColour, 0, 6));
    });
    Quietly(ComboBoxSG1, [&] {
        ComboBoxSG1->setItemText(0, W::OptSaveMainWindow());
        ComboBoxSG1->setItemText(1, W::OptSaveScreen());
        // Modes 1 and 2 stand at indexes 0 and 1; a value outside them is shown as the nearer one.
        ComboBoxSG1->setCurrentIndex(std::clamp<int>(Core.GifCaptureMode - 1, 0, 1));
    });
    RGRadio->Item(0)->setText(W::OptFromServer());
    RGRadio->Item(1)->setText(W::OptFromDisk());
    for (QComboBox* c : {ComboBoxD1, ComboBoxD2})
        Quietly(c, [&] {
            c->setItemText(0, W::OptCustomizable());
            c->setItemText(1, W::DesignPurple());
        });
    Quietly(ComboBoxD1, [&] { ComboBoxD1->setCurrentIndex(Core.MenuDesign == 1 ? 1 : 0); });
    Quietly(ComboBoxD2, [&] { ComboBoxD2->setCurrentIndex(Core.TableDesign == 1 ? 1 : 0); });
    Quietly(ComboBoxD3, [&] {
        ComboBoxD3->setItemText(0, W::DesignGrayAristocratic());
        ComboBoxD3->setItemText(1, W::DesignGrayConcise());
        ComboBoxD3->setItemText(2, W::DesignGrayRibbons());
        ComboBoxD3->setItemText(3, W::DesignPurple());
        // PurpleDesign is tested first because choosing purple leaves the last grey number in
        // AuxDesign. The entries do not follow those numbers: 1 is entry 1, 3 is entry 2, and 2 or
        // any other value is entry 0.
        ComboBoxD3->setCurrentIndex(Core.PurpleDesign     ? 3
                                    : Core.AuxDesign == 1 ? 1
                                    : Core.AuxDesign == 3 ? 2
                                                          : 0);
    });
    Quietly(ComboBox1, [&] {
        // Emptied and built again on every call, which also drops the selection, so the deck is
        // chosen anew from Core at the end.
        ComboBox1->clear();
        for (int i = 0; i < 48; ++i)
            ComboBox1->addItem(FlagIcon(OptionsFlagBitmaps[size_t(DeckFlagLanguage(i))]),
                               (*DeckWords[i])());
        ComboBox1->setCurrentIndex(std::clamp<int>(Core.CardFacesIndex, 0, 47));
    });
    const Word* backs[13] = {&W::OptDeck00,      &W::OptDeck01,       &W::OptDeck23,
                             &W::OptBackCarpet,  &W::OptBackCross,    &W::OptBackChess,
                             &W::OptBackDiamond, &W::OptBackKnightly, &W::OptBackAnimals,
                             &W::OptBackFlowers, &W::OptBackPlaces,   &W::OptBackOther,
                             &W::OptBackRussian};
    Quietly(ComboBox2, [&] {
        for (int i = 0; i < 13; ++i)
            ComboBox2->setItemText(i, (*backs[i])());
        ComboBox2->setCurrentIndex(std::clamp<int>(Core.CardBacksIndex, 0, 12));
    });
    const Word* pictures[10] = {
        &W::OptBgSun,  &W::OptBgFelt,   &W::OptBgGradient, &W::OptBgCloth, &W::OptBgCarpet,
        &W::OptBgTree, &W::OptBgCasino, &W::OptBgPattern,  &W::OptBgSilk,  &W::OptBgOrnament};
    Quietly(ComboBoxBG1, [&] {
        for (int i = 0; i < 10; ++i) {
            // The list starts with six entries. The first call renames those and appends four;
            // later calls find ten and rename them all, so nothing is added twice.
            if (i < ComboBoxBG1->count())
                ComboBoxBG1->setItemText(i, (*pictures[i])());
            else
                ComboBoxBG1->addItem((*pictures[i])());
        }
        // Pictures count from 1 and entries from 0. A number outside 1 to 10 shows no selection,
        // where clamping would name a picture that is not in use.
        ComboBoxBG1->setCurrentIndex(Core.BackgroundPicture >= 1 && Core.BackgroundPicture <= 10
                                         ? Core.BackgroundPicture - 1
                                         : -1);
    });
}

void TFormOptions::SetSpeedCaption() {
    // The button shows the value as well as the name, so this has to run again whenever
    // Core.CardSpeed or the language changes.
    Button3->setText(W::SpeedItem() + QLatin1Char('=') + QString::number(Core.CardSpeed));
}

// ---- Filling ----

void TFormOptions::LoadOptionsIntoControls() {
    // While this is set, RGRadioClick does not take the filling for a new choice by the player and
    // asks for no fresh station list.
    filling_ = true;
    // A check box's handler runs when its setting is on (the boxes start
    // unchecked), as a user's click would.
    auto fill = [this](QCheckBox* box, bool on, void (TFormOptions::*handler)()) {
        // The box is set in silence and its handler then called by hand, and only for a setting
        // that is on. A setting that is off thus causes no side effect on opening, such as a call
        // that stops music.
        Quietly(box, [&] { box->setChecked(on); });
        if (on) (this->*handler)();
    };
    fill(CheckBox1, Core.SoundOn, &TFormOptions::CheckBox1Click);
    fill(CheckBox2, Core.MusicOn, &TFormOptions::CheckBox2Click);
    // The guard is for this fill alone: with the music turned off since the
    // start-up no click came to clear it, and it would eat the next real one.
    Opt.MusicClickGuard = false;
    fill(CheckBox3, Core.GifAnimationOn, &TFormOptions::CheckBox3Click);
    fill(CheckBox4, Core.FlyCardsOn, &TFormOptions::CheckBox4Click);
    fill(CheckBoxCur, Core.OwnCursor != 0, &TFormOptions::CheckBoxCurClick);
    fill(CheckBoxBut, Core.NewButtons, &TFormOptions::CheckBoxButClick);

    Quietly(ComboBox1, [&] { ComboBox1->setCurrentIndex(Core.CardFacesIndex); });
    Quietly(ComboBox2, [&] { ComboBox2->setCurrentIndex(Core.CardBacksIndex); });
    Quietly(ComboBoxLan, [&] { ComboBoxLan->setCurrentIndex(Core.LanguageIndex); });

    // Has to come before the background picture is chosen below, because entries 7 to 10 of that
    // list exist only after OptionsCaptions has run, and before the size list is cut, so that its
    // entries are named by then.
    LocalizeOptionsAndMenu(false);

    fill(CheckBoxNet, Core.NetworkGame, &TFormOptions::CheckBoxNetClick);
    SetSpeedCaption();

    // Backs 8 to 11 go with the third radio item alone, and the other backs with the first two.
    // ComboBox2Change keeps the same rule with the same limits.
    const bool random = Core.CardBacksIndex >= 8 && Core.CardBacksIndex <= 11;
    Quietly(RadioGroup2, [&] {
        // The chosen back decides before OneDeckAlways does, so that a stored "always one" does
        // not select an item that is disabled just below.
        RadioGroup2->SetItemIndex(random ? 2 : Core.OneDeckAlways ? 1 : 0);
    });
    RadioGroup2->Item(0)->setEnabled(!random);
    RadioGroup2->Item(1)->setEnabled(!random);
    RadioGroup2->Item(2)->setEnabled(random);
    // The item was set in silence, so the handler is called once here. For backs 8 to 11 item 2 is
    // chosen, and OneDeckAlways becomes false.
    RadioGroup2Click();

    Quietly(ComboBoxBG1, [&] {
        ComboBoxBG1->setCurrentIndex(Core.BackgroundPicture >= 1 && Core.BackgroundPicture <= 10
                                         ? Core.BackgroundPicture - 1
                                         : -1);
    });
    Quietly(ComboBoxBG2, [&] { ComboBoxBG2->setCurrentIndex(Core.BackgroundColour); });

    // A screen of 1366 x 768 is wide enough for size 4 but not as high as the 870 it needs, so the
    // result is 3 and the entries for sizes 4 and 5 go.
    const int largest = LargestOfferedWindowSize(AvailableScreenSize());
    for (int s = 3; s <= 5; ++s)
        SizeUnavailable[size_t(s)] = s > largest;
    Quietly(ComboBoxWSize, [&] {
        // Entries are taken from the end, so that index + 1 remains the window size for those that
        // stay.
        while (ComboBoxWSize->count() > largest)
            ComboBoxWSize->removeItem(ComboBoxWSize->count() - 1);
    });

    fill(CheckBoxSG1, Core.SaveGamesAsGif, &TFormOptions::CheckBoxSG1Click);
    Quietly(ComboBoxSG1, [&] { ComboBoxSG1->setCurrentIndex(Core.GifCaptureMode == 2 ? 1 : 0); });
    Quietly(SpinEditSG1, [&] { SpinEditSG1->setValue(Core.GifFrameDelay); });
    // The handler stores what the spin box shows, not what was loaded. A stored 8000 is held to
    // 5000 by the box, and 5000 goes back into Core. At the default of 1000 there is nothing to
    // store.
    if (Core.GifFrameDelay != 1000) SpinEditSG1Change(SpinEditSG1->value());

    Quietly(ComboBoxD1, [&] { ComboBoxD1->setCurrentIndex(Core.MenuDesign == 1 ? 1 : 0); });
    Quietly(ComboBoxD2, [&] { ComboBoxD2->setCurrentIndex(Core.TableDesign == 1 ? 1 : 0); });
    EnableBackgroundPickers();

    fill(CheckBoxD1, Core.SaluteButtons == 1, &TFormOptions::CheckBoxD1Click);
    fill(CheckBoxD2, Core.SaluteCards == 1, &TFormOptions::CheckBoxD2Click);
    Quietly(RGRadio, [&] { RGRadio->SetItemIndex(Core.RadioListFromServer ? 0 : 1); });
    // Called by hand after the silent choice; filling_ is still set, so the station list is asked
    // for without a new fetch.
    RGRadioClick();

    fill(CheckBox5, Core.GameToFivePoints != 0, &TFormOptions::CheckBox5Click);
    GroupBox2->setGeometry(10, 40, 355, 100);
    GroupBox2->setTitle(W::OptMinor());
    GroupBox2->show();
    CheckBox5->setGeometry(15, 45, 330, 22);
    CheckBox5->setText(W::OptGameTo5());
    CheckBox5->show();
    // Cleared only after the last handler call above; from here on a change counts as the player's
    // own.
    filling_ = false;
}

void TFormOptions::showEvent(QShowEvent* e) {
    TSecondaryWindow::showEvent(e); // lays the window out for its look
    // A spontaneous event comes from the window system, as when a minimized window returns.
    // Filling again then would overwrite the state of a window in use.
    if (e->spontaneous()) return;
    // Laid out with "BG" active: its add-on check runs on every opening; the
    // first paint then shows the tab last used.
    Quietly(PageControl1, [&] { PageControl1->setCurrentIndex(BG); });
    LoadOptionsIntoControls();
    ApplyCursorSet(false);

    // The "decor" slot in the font controls. The picker only shows the
    // name: a font this machine lacks stays in the settings as it is.
    Quietly(ComboBoxFont, [&] { ComboBoxFont->setCurrentIndex(0); });
    // The list was set in code, which sends no activated signal, so the family and scale are
    // brought in by a direct call.
    ComboBoxFontChange();
    ApplyFontsEverywhere();

    // Keeps ComboBoxWSizeChange from calling ApplyWindowSize, as opening the options should not
    // resize and repaint the main window. The rest of that handler is wanted: it loads faces and
    // backs and works out the inset.
    OptionsReady = false;
    Quietly(ComboBoxWSize, [&] {
        ComboBoxWSize->setCurrentIndex(
            std::clamp<int>(Core.WindowSize - 1, 0, ComboBoxWSize->count() - 1));
    });
    // Writes the shown size into Core. If size 5 is stored and the list ends at 3, Core.WindowSize
    // becomes 3 here.
    ComboBoxWSizeChange();
    OptionsReady = true;

    const int serif = ScaleFontSize(16, "serif");
    // The first four pages, General to Game, get the "serif" font; the remaining pages are not set
    // here.
    for (int i = 0; i < 4; ++i)
        TabSheets[size_t(i)]->setFont(SlotFont(Core.FontSerif, serif, false));
    PageControl1->tabBar()->setFont(SlotFont(Core.FontSerif, serif, false));
    const QFont big = SlotFont(Core.FontDecor, ScaleFontSize(20, "decor"), true);
    for (QWidget* b : {static_cast<QWidget*>(Button1), static_cast<QWidget*>(Button3),
                       static_cast<QWidget*>(Button4)})
        b->setFont(big);
    const QFont small = SlotFont(Core.FontDecor, ScaleFontSize(16, "decor"), false);
    for (const auto& d : DownloadButtons)
        d.Button->setFont(small);

    ShowOptionsAnimation();
    SetSpeedCaption();
    DrawFacePreview();
    ApplyCursorSet(true);
    ButtonsTakeSkin();
    // The passport window is opened through the port, so without one the button would do nothing.
    Button4->setEnabled(PortOf<TOptionsPort>() != nullptr);
    // Stands in for the signal silenced above and runs the add-on check. That check comes after
    // the filling on purpose: if the graphics library is missing, it clears the two salute boxes
    // that were just set.
    TabShown(BG);
}

// Runs again after a language change, since the new texts have other lengths and perhaps taller
// letters.
void TFormOptions::FitTexts() {
    TSecondaryWindow::FitTexts();
    PageRows->Fit();
    StackUnderCaption(GroupBox1,
                      {CheckBox1, CheckBox2, CheckBox3, CheckBox4, CheckBoxCur, CheckBoxBut});
}

// Expects at least one row, because their number divides the free height.
void TFormOptions::StackUnderCaption(QGroupBox* group, std::initializer_list<QWidget*> rows) {
    // The caption's line is as tall as the language's letters make it; the
    // rows start under it and share what is left of the box, 18 px at most.
    const QRect caption = GroupCaptionRect(group);
    const int top = std::max(18, caption.bottom() + 1);
    // For a box 134 high with its caption ending at 27, top is 28 and the pitch (134 - 2 - 28) / 6
    // = 17, rounded down; the last row ends at 28 + 6 * 17 = 130. With a lower caption top is 18,
    // the division gives 19, and the limit holds the pitch at 18.
    const int pitch = std::min(18, (group->height() - 2 - top) / int(rows.size()));
    int y = top;
    for (QWidget* row : rows) {
        row->setGeometry(8, y, group->width() - 12, pitch);
        y += pitch;
    }
}

void TFormOptions::paintEvent(QPaintEvent* e) {
    if (OptionsFirstPaint) {
        // Cleared before the tab changes, so that a paint caused by the change does not come
        // through here again.
        OptionsFirstPaint = false;
        // This change is not silenced, so TabShown runs for the tab that appears. If it is BG
        // again, no signal comes, but showEvent has made that check already. The limit of 8 is the
        // last page.
        PageControl1->setCurrentIndex(std::min<int>(Opt.OptionsLastTab, 8));
    }
    TSecondaryWindow::paintEvent(e);
}

void TFormOptions::keyPressEvent(QKeyEvent* e) {
    // Escape clears the animation as Button1Click does; the base class then gets the key as usual.
    if (e->key() == Qt::Key_Escape) RxGIFAn1->ClearPicture();
    TSecondaryWindow::keyPressEvent(e);
}

void TFormOptions::TabShown(int index) {
    switch (index) {
    // These tabs hold download buttons or depend on add-on files, so presence is checked each time
    // one is opened and a file that came or went meanwhile is noticed.
    case Cards:
    case Decks:
    case BG:
    case DLL:
    case Design:
        CheckAddOnFiles();
        break;
    case SaveGames:
        // Recording is offered in the small window only. A change of size may have switched it off
        // since the tab was last seen, so the box and its three partners are read again from Core.
        CheckBoxSG1->setEnabled(Core.WindowSize == 1);
        Quietly(CheckBoxSG1, [&] { CheckBoxSG1->setChecked(Core.SaveGamesAsGif); });
        ComboBoxSG1->setEnabled(Core.SaveGamesAsGif);
        LabelSG1->setEnabled(Core.SaveGamesAsGif);
        SpinEditSG1->setEnabled(Core.SaveGamesAsGif);
        break;
    default:
        break;
    }
}

// findChildren goes down through all levels, so the buttons on the tab pages are reached along
// with those placed directly on the window.
void TFormOptions::ButtonsTakeSkin() {
    for (auto* b : findChildren<TQivCardsButton*>()) {
        b->SetNata(Core.NewButtons);
        b->update();
    }
}

void TFormOptions::DrawFacePreview() {
    QImage& pic = Image1->Picture();
    if (pic.size() != QSize(260, 96)) pic = QImage(260, 96, QImage::Format_ARGB32_Premultiplied);
    // The picture is reused between calls, and the gaps at the card corners would otherwise keep
    // what an earlier deck left there.
    pic.fill(Qt::transparent);
    // The card size and scale are shared with the game table. They are changed for the preview's
    // 71 x 96 cards and put back below, so nothing in between may return early.
    const int32_t w = Core.CardWidth, h = Core.CardHeight;
    const double scale = Core.ScaleFactor;
    Core.CardWidth = 71;
    Core.CardHeight = 96;
    Core.ScaleFactor = 1.0;
    // Jack of hearts, queen of diamonds, king of clubs, ace of spades.
    const char* const cards[4] = {"\xC2\xF7", "\xC4\xE1", "\xCA\xEA", "\xD2\xEF"};
    // The cards lie 63 px apart and overlap by 8. The last starts at 189 and ends at 189 + 71 =
    // 260, exactly the width of the picture.
    for (int i = 0; i < 4; ++i)
        DrawCardAt(63 * i, 0, cards[i], pic);
    Core.CardWidth = w;
    Core.CardHeight = h;
    Core.ScaleFactor = scale;
    Image1->update();
}

// ---- Add-ons ----

void TFormOptions::CheckAddOnFiles(bool fetchRadioListAgain) {
    for (const auto& d : DownloadButtons) {
        const bool present = AddOnFilePresent(d.FileNo);
        // A button can be pressed only while its file is missing; when the file is there, it is
        // also shown in another shade.
        d.Button->setEnabled(!present);
        d.Button->SetKLightSB(present ? 50 : 0);
    }
    // The two salute boxes need the graphics library. After it arrives they can be ticked again
    // but stay unticked until the user does so.
    const bool graphics = AddOnFilePresent(GraphicsAddOn);
    for (QCheckBox* box : {CheckBoxD1, CheckBoxD2}) {
        box->setEnabled(graphics);
        if (!graphics) box->setChecked(false); // its handler switches the ripple off
    }
    if (auto* port = PortOf<TOptionsPort>()) port->LoadRadioDefaults(fetchRadioListAgain);
}

// Runs from click to finished file in one blocking call and then brings the window up to date. The
// button may be null, in which case no progress is shown.
void TFormOptions::DownloadAddOnFile(int fileNo, TQivCardsButton* button) {
    ClickEffect();
    QApplication::setOverrideCursor(ScreenCursor(CursorWaitSet[Core.OwnCursor ? 1 : 0]));
    // The progress texts overwrite the caption, so it is kept here and put back when the download
    // ends, whether it succeeded or not.
    const QString caption = button ? button->text() : QString();
    // The request blocks the window's thread: the button is painted at once
    // (repaint, not an event loop) so that a long download shows it moves.
    const HttpProgress progress = [button](int64_t received, int64_t total) {
        if (!button) return;
        button->setText(DownloadProgressText(received, total));
        button->repaint();
    };
    const bool ok = FetchAddOnFile(fileNo, progress);
    if (button) button->setText(caption);
    // Override cursors are stacked: each one set needs exactly one restore, or the waiting cursor
    // would stay over the whole program.
    QApplication::restoreOverrideCursor();
    PlayWavResource(ok ? QStringLiteral("WToMenK") : QStringLiteral("WWrongs"), false,
                    Core.SoundOn);
    // A library that has just arrived is read afresh; a station list
    // downloaded anew is fetched anew for the radio as well.
    ResourceModules::ClearCache();
    CheckAddOnFiles(ok && fileNo == RadioListAddOn);
}

// ---- Handlers ----

void TFormOptions::ComboBoxLanChange() {
    // Stored before anything else, as the picture name and all captions below are chosen by the
    // current language. An index of -1 becomes 0.
    Core.LanguageIndex = uint8_t(std::clamp(ComboBoxLan->currentIndex(), 0, LanguageCount - 1));
    QImage caption;
    try {
        // If there is no picture for the language, the caption variables keep the old one.
        if (LoadPngFromModule(QStringLiteral("GFormOpt") + LanguageCode(CurrentLanguage()),
                              QString::fromLatin1(GraphicsLibrary), caption))
            CaptionPicture = OptionsCaption = caption;
    } catch (const std::exception& e) {
        qCWarning(lcOptions) << e.what();
    }
    LocalizeOptionsAndMenu(false);
    if (auto* port = PortOf<TOptionsPort>(); port && MenuShowing()) port->ShowCalendarTiles();
    FitTexts();
    update();
}

// Serves the user's choice and also the opening of the window, where OptionsReady is false. Faces
// and backs are loaded in both cases; if a deck fails to load, it goes back to number 0 and its
// list follows in silence.
void TFormOptions::ComboBoxWSizeChange() {
    Core.WindowSize = uint8_t(std::clamp(ComboBoxWSize->currentIndex() + 1, 1, 5));
    SetClientSizeAndScale();
    ComboBoxWSize->setToolTip(QString::fromLatin1(WindowSizeRow(Core.WindowSize).Hint));
    if (OptionsReady) ApplyWindowSize();
    if (!LoadDeckFaces()) {
        Core.CardFacesIndex = 0;
        Quietly(ComboBox1, [&] { ComboBox1->setCurrentIndex(0); });
    }
    DrawFacePreview();
    if (!LoadDeckBacks()) {
        Core.CardBacksIndex = 0;
        Quietly(ComboBox2, [&] { ComboBox2->setCurrentIndex(0); });
    }
    Core.CardInset = CardInsetFor(Core.WideCardFaces, Core.WindowSize);
    // Recording belongs to the small window. The box on the Save games tab is not touched here;
    // TabShown brings it into line when that tab is opened.
    if (Core.WindowSize != 1) Core.SaveGamesAsGif = false;
}

void TFormOptions::CheckBoxNetClick() {
    Core.NetworkGame = CheckBoxNet->isChecked();
    if (auto* port = PortOf<TOptionsPort>()) port->NetworkChanged(Core.NetworkGame);
}

void TFormOptions::CheckBox1Click() {
    Core.SoundOn = CheckBox1->isChecked();
}

void TFormOptions::CheckBox2Click() {
    // The first fill after start-up finds the music playing already.
    if (Opt.MusicClickGuard) {
        // The guard works once: it lets one call pass without effect, so music that is playing is
        // not started over, and the next call acts normally.
        Opt.MusicClickGuard = false;
        return;
    }
    Core.MusicOn = CheckBox2->isChecked();
    if (auto* port = PortOf<TOptionsPort>()) port->PlayMidi(Core.MusicOn);
}

void TFormOptions::CheckBox3Click() {
    // Away from the menu screen, or with no port, the setting in Core stays as it was.
    if (!MenuShowing()) return;
    Core.GifAnimationOn = CheckBox3->isChecked();
    ShowOptionsAnimation();
    if (auto* port = PortOf<TOptionsPort>()) port->MenuAnimations(Core.GifAnimationOn);
}

void TFormOptions::CheckBox4Click() {
    Core.FlyCardsOn = CheckBox4->isChecked();
}

void TFormOptions::CheckBoxCurClick() {
    Core.OwnCursor = CheckBoxCur->isChecked() ? 1 : 0;
    // Covers the main window alone. On a user's click Qt sends clicked after toggled, and the
    // connection made for it then calls ApplyCursorSet(true), which includes this window.
    ApplyCursorSet(false);
}

void TFormOptions::CheckBoxButClick() {
    Core.NewButtons = CheckBoxBut->isChecked();
    if (auto* port = PortOf<TOptionsPort>()) port->LoadMedalGlyphs();
    // ApplyButtonStyle reaches the main and the waiting window, not this one, whose buttons are
    // therefore handled by the next call.
    ApplyButtonStyle();
    ButtonsTakeSkin();
}

void TFormOptions::Button3Click() {
    ShowSpeedWindow(this);
    // The speed may have been changed in that window, and the button's caption contains its value.
    SetSpeedCaption();
}

void TFormOptions::Button4Click() {
    PlayWavResource(QStringLiteral("WOpenFo"), false, Core.SoundOn);
    if (auto* port = PortOf<TOptionsPort>()) port->ShowPassportWindow();
}

void TFormOptions::ComboBox1Change() {
    Core.CardFacesIndex = uint8_t(std::clamp(ComboBox1->currentIndex(), 0, 47));
    // On failure deck 0 takes over, and the list is set in silence, so that Core and the control
    // name the same deck. The preview is drawn afterwards in either case.
    if (!LoadDeckFaces()) {
        Core.CardFacesIndex = 0;
        Quietly(ComboBox1, [&] { ComboBox1->setCurrentIndex(0); });
    }
    DrawFacePreview();
}

void TFormOptions::ComboBox2Change() {
    Core.CardBacksIndex = uint8_t(std::clamp(ComboBox2->currentIndex(), 0, 12));
    const bool random = Core.CardBacksIndex >= 8 && Core.CardBacksIndex <= 11;
    if (random) {
        // The third item is enabled before it is chosen. Choosing it runs RadioGroup2Click, so
        // OneDeckAlways becomes false.
        RadioGroup2->Item(2)->setEnabled(true);
        RadioGroup2->Item(0)->setEnabled(false);
        RadioGroup2->Item(1)->setEnabled(false);
        RadioGroup2->SetItemIndex(2);
    } else {
        // Leaving backs 8 to 11 puts the choice on the first item, as the third is about to be
        // disabled. Between two ordinary backs, say 2 and 5, the player's own choice stays.
        if (RadioGroup2->ItemIndex() == 2) RadioGroup2->SetItemIndex(0);
        RadioGroup2->Item(0)->setEnabled(true);
        RadioGroup2->Item(1)->setEnabled(true);
        RadioGroup2->Item(2)->setEnabled(false);
    }
    if (!LoadDeckBacks()) {
        Core.CardBacksIndex = 0;
        Quietly(ComboBox2, [&] { ComboBox2->setCurrentIndex(0); });
    }
}

void TFormOptions::RadioGroup2Click() {
    Core.OneDeckAlways = RadioGroup2->ItemIndex() == 1;
}

void TFormOptions::CheckBox5Click() {
    Core.GameToFivePoints = CheckBox5->isChecked() ? 1 : 0;
}

QString TFormOptions::ShownFontSlot() const {
    // In the order of the four entries of ComboBoxFont. The keys are those SlotName and SlotScale
    // test for.
    static const char* const keys[4] = {"decor", "serif", "fixed", "conew"};
    return QString::fromLatin1(keys[std::clamp(ComboBoxFont->currentIndex(), 0, 3)]);
}

void TFormOptions::ComboBoxFontChange() {
    const QString slot = ShownFontSlot();
    // Both controls are set in silence, because showing a slot must not count as changing it. A
    // family this machine lacks may be shown as another one, and storing that would lose the
    // player's setting.
    Quietly(FontComboBox1, [&] { FontComboBox1->setCurrentFont(QFont(SlotName(slot))); });
    Quietly(SpinEdit1, [&] { SpinEdit1->setValue(SlotScale(slot)); });
}

void TFormOptions::FontComboBox1Change() {
    const QString family = FontComboBox1->currentFont().family();
    // Without a family name the slot keeps the one it has.
    if (family.isEmpty()) return;
    // SlotName returns a reference, so this assignment changes the field in Core.
    SlotName(ShownFontSlot()) = family;
    ApplyFontsEverywhere();
}

void TFormOptions::SpinEdit1Change(int value) {
    // A typed value outside the range is not taken.
    if (value < FontScaleMin || value > FontScaleMax) return;
    SlotScale(ShownFontSlot()) = value;
    ApplyFontsEverywhere();
}

void TFormOptions::Button2Click() {
    // A freshly made CoreState supplies the default families, so they are written down in one
    // place only. All four slots are reset, not just the one shown.
    const CoreState defaults;
    Core.FontDecor = defaults.FontDecor;
    Core.FontSerif = defaults.FontSerif;
    Core.FontFixed = defaults.FontFixed;
    Core.FontConew = defaults.FontConew;
    Core.FontScaleDecor = Core.FontScaleSerif = Core.FontScaleFixed = Core.FontScaleConew =
        FontScaleDefault;
    ApplyFontsEverywhere();
    // The controls still show the old values of the current slot and are read in again.
    ComboBoxFontChange();
}

void TFormOptions::BackgroundChanged(bool colour) {
    if (Core.MenuDesign == 1) return; // kept for the table; the purple menu shows no background
    // If the chosen picture cannot be loaded, picture 2 in colour 0 takes its place, which is
    // entry 1 of one list and entry 0 of the other.
    if (!LoadTableBackground(false)) {
        Core.BackgroundPicture = 2;
        Core.BackgroundColour = 0;
        Quietly(ComboBoxBG1, [&] { ComboBoxBG1->setCurrentIndex(1); });
        Quietly(ComboBoxBG2, [&] { ComboBoxBG2->setCurrentIndex(0); });
    }
    // A new picture alone leaves the table colour as it is; it is applied when the colour was what
    // changed.
    if (colour) ApplyTableColour();
    if (auto* port = PortOf<TOptionsPort>()) port->RedrawMainScreen();
}

void TFormOptions::ComboBoxBG1Change() {
    Core.BackgroundPicture = std::clamp(ComboBoxBG1->currentIndex() + 1, 1, 10);
    BackgroundChanged(false);
}

void TFormOptions::ComboBoxBG2Change() {
    Core.BackgroundColour = std::clamp(ComboBoxBG2->currentIndex(), 0, 6);
    BackgroundChanged(true);
}

void TFormOptions::CheckBoxSG1Click() {
    Core.SaveGamesAsGif = CheckBoxSG1->isChecked();
    ComboBoxSG1->setEnabled(Core.SaveGamesAsGif);
    LabelSG1->setEnabled(Core.SaveGamesAsGif);
    SpinEditSG1->setEnabled(Core.SaveGamesAsGif);
}

void TFormOptions::ComboBoxSG1Change() {
    Core.GifCaptureMode = ComboBoxSG1->currentIndex() == 1 ? 2 : 1;
}

void TFormOptions::SpinEditSG1Change(int value) {
    if (value < 10 || value > 5000) return;
    Core.GifFrameDelay = value;
}

void TFormOptions::RGRadioClick() {
    const bool fromServer = RGRadio->ItemIndex() == 0;
    // The list from the site is read once a run: again only when the player
    // picks it anew, not on each opening of this window.
    const bool fetchAgain = !filling_ && fromServer && !Core.RadioListFromServer;
    Core.RadioListFromServer = fromServer;
    if (auto* port = PortOf<TOptionsPort>()) port->LoadRadioDefaults(fetchAgain);
}

void TFormOptions::CheckBoxD1Click() {
    Core.SaluteButtons = CheckBoxD1->isChecked() ? 1 : 0;
}

void TFormOptions::CheckBoxD2Click() {
    Core.SaluteCards = CheckBoxD2->isChecked() ? 1 : 0;
}

void TFormOptions::EnableBackgroundPickers() {
    // One purple design still leaves the menu or the table showing the background, so the pickers
    // are disabled only when both are purple.
    const bool both = Core.MenuDesign == 1 && Core.TableDesign == 1;
    ComboBoxBG1->setEnabled(!both);
    ComboBoxBG2->setEnabled(!both);
}

// Tests for the library by loading a picture from it; an exception counts as absent. On success it
// also replaces OptionsIconStrip, so it is more than a question.
bool TFormOptions::GraphicsLibraryThere() {
    QImage strip;
    try {
        if (!LoadPngFromModule(QStringLiteral("GIcon48Opt"), QString::fromLatin1(GraphicsLibrary),
                               strip))
            return false;
    } catch (const std::exception& e) {
        qCWarning(lcOptions) << e.what();
        return false;
    }
    OptionsIconStrip = strip;
    return true;
}

// Puts all three designs back to entry 0, in Core and in the lists, before the message appears, so
// that nothing half changed is on screen behind it.
void TFormOptions::GraphicsLibraryFallback() {
    FallBackToDesign2();
    Core.MenuDesign = 0;
    Core.TableDesign = 0;
    for (QComboBox* c : {ComboBoxD1, ComboBoxD2, ComboBoxD3})
        Quietly(c, [&] { c->setCurrentIndex(0); });
    ShowLinkMessage(W::CantFindFile() + QLatin1Char(' ') + QString::fromLatin1(GraphicsLibrary));
}

void TFormOptions::ComboBoxD1Change() {
    Core.MenuDesign = ComboBoxD1->currentIndex() == 1 ? 1 : 0;
    // If the background for the new menu design fails to load, the design goes back to 0 before
    // the menu screen is drawn below.
    if (!LoadTableBackground(Core.MenuDesign == 1)) {
        Core.MenuDesign = 0;
        Quietly(ComboBoxD1, [&] { ComboBoxD1->setCurrentIndex(0); });
    }
    if (auto* port = PortOf<TMainScreenPort>()) port->ShowMainScreen(0);
    PaintBackgroundOnMainWindow();
    EnableBackgroundPickers();
}

void TFormOptions::ComboBoxD2Change() {
    Core.TableDesign = ComboBoxD2->currentIndex() == 1 ? 1 : 0;
    // Only the purple table needs the library. The fallback resets MenuDesign and ShownDesigns'
    // lists as well, which is why the pickers are updated after it.
    if (Core.TableDesign == 1 && !GraphicsLibraryThere()) GraphicsLibraryFallback();
    EnableBackgroundPickers();
}

void TFormOptions::ComboBoxD3Change() {
    const int item = ComboBoxD3->currentIndex();
    switch (item) {
    case 1:
        Core.PurpleDesign = false;
        Core.AuxDesign = 1;
        break;
    case 2:
        Core.PurpleDesign = false;
        Core.AuxDesign = 3;
        break;
    case 3:
        Core.PurpleDesign = true;
        // AuxDesign keeps its grey number here, so PurpleDesign has to be tested before it
        // wherever the look is worked out.
        break;
    default:
        Core.PurpleDesign = false;
        Core.AuxDesign = 2;
        break;
    }
    // Entry 0 is the one look that does without the library and is also where the fallback leads,
    // so it is not tested.
    if (item != 0 && !GraphicsLibraryThere()) GraphicsLibraryFallback();
    // The layout comes before the flag, whose background depends on the new look and on the flag's
    // new place.
    LayoutOptionsWindow();
    DrawLanguageFlag();
    TabSheets[Design]->update();
}

void TFormOptions::Button1Click() {
    RxGIFAn1->ClearPicture();
    close();
}

// ---- Opening ----

void ShowOptionsWindow(QWidget* parent) {
    // The opening sound is played here because the constructor turns off the window's own; it has
    // to start before the click effect.
    PlayWavResource(QStringLiteral("WOpenFo"), false, Core.SoundOn);
    TSecondaryWindow::ClickEffect();
    (new TFormOptions(parent))->exec();
}
