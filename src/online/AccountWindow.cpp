/*
 * Builds and runs the account window: a tab control with six pages, a caption, a state icon and an
 * Ok button. It paints page 1, the account form, itself, and has tabs 2 to 6 made and drawn
 * through TAccountTabPort when that port is present. What the player types goes at once into
 * Online.CurrentUser, is rated from there, and the ratings set the lamps and decide which controls
 * are enabled. The buttons run the account flows, which may change Game.UserState, and the window
 * is then redrawn from the shared state. Rating has to come before the lamps and the enabling,
 * because both read the stored ratings.
 */
#include "online/AccountWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QMovie>
#include <QPainter>
#include <QShowEvent>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QValidator>
#include <exception>

#include "core/CoreState.h"
#include "core/DrawHelpers.h"
#include "core/FontScale.h"
#include "core/Fonts.h"
#include "core/ImageControl.h"
#include "core/Languages.h"
#include "core/ListFit.h"
#include "core/Resources.h"
#include "core/Scrambler.h"
#include "core/ServerConfig.h"
#include "core/SkinButton.h"
#include "engine/GameState.h"
#include "online/AccountFlows.h"
#include "online/AccountRules.h"
#include "online/CountryPicker.h"
#include "online/OnlineState.h"
#include "online/StateLamp.h"
#include "platform/Clock.h"
#include "platform/CodePage.h"
#include "words/Words.generated.h"

Q_LOGGING_CATEGORY(lcAccountWindow, "zorvak.online.accountwindow")

namespace {

// The tab control is larger than a picture because its frame and tab row take part of it. The
// height is a first value, which FitTexts corrects once the real tab row is known.
constexpr int PageWidth = 710, PageHeight = 485;
// Each tab is one picture of this size.
constexpr int PictureWidth = 702, PictureHeight = 452;
// Where the lamps of the four rated fields stand on tab 1's picture.
constexpr QPoint LampAt[4] = {{180, 91}, {410, 91}, {180, 165}, {410, 165}};
// Stands in the registration field while nobody is signed in.
const char* const NoDate = "00.00.0000";

// A picture that is absent or can't be read comes back as a null image, so callers test isNull and
// go on without it, and no exception leaves here.
QImage OptionalJpeg(const QString& name) {
    QImage jpeg;
    try {
        // A failed load may have left something in jpeg, so it is emptied to keep the null image
        // as the one sign of failure.
        if (!LoadJpegFromModule(name, QString(), jpeg)) jpeg = QImage();
    } catch (const std::exception& e) {
        qCWarning(lcAccountWindow) << e.what();
        jpeg = QImage();
    }
    return jpeg;
}

// The height is in pixels, which keeps texts in step with the pixel positions of the form. The
// fallback faces depend on the current language, so the font is built anew on each call.
QFont FormFont(int height) {
    QFont f(QStringLiteral("Comic Sans MS"));
    f.setPixelSize(height);
    f.setBold(true);
    AddCjkFallback(f, CurrentLanguage());
    return f;
}

// The account strings are held in 8-bit form. This is the way to the screen, and FieldEdited takes
// the way back with CodePage::FromUnicode.
QString Text(const std::string& bytes) {
    return CodePage::ToUnicode(bytes);
}

// A caption drawn on a tab's picture in the span x1..x2: made smaller down
// to the readable floor, then broken at blanks into as few lines as keep to
// the span, each line under the one before.
void DrawSpanCaption(const QString& text, int x1, int x2, int y, TCanvas& canvas) {
    // The caller's font is put back at the end, since DrawAccountTab sets it once and draws two
    // captions with it, and the first may have been shrunk.
    const QFont given = canvas.Font.Q();
    const int width = x2 - x1;
    const QFont font = FitReadableFont(given, text, width);
    canvas.Font.SetQ(font);
    const QFontMetrics fm(font);
    QStringList lines;
    // Words are joined greedily. In a span of 196 pixels, words of 90, 80 and 60 with blanks of 5
    // give 90 + 5 + 80 = 175 on the first line; adding 5 + 60 makes 240, so the third word starts
    // a second line. A single word wider than the span still gets a line of its own and runs over.
    for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (!lines.isEmpty() &&
            fm.horizontalAdvance(lines.last() + QLatin1Char(' ') + word) <= width)
            lines.last() += QLatin1Char(' ') + word;
        else
            lines.append(word);
    }
    // A text that fits is drawn exactly as given, because the split above drops doubled and outer
    // blanks.
    if (fm.horizontalAdvance(text) <= width) lines = QStringList{text};
    for (int i = 0; i < lines.size(); ++i)
        DrawShadowText(lines[i], x1, x2, y + i * fm.lineSpacing(), canvas, clYellow, 'l');
    canvas.Font.SetQ(given);
}

// Drops what the field's typing filter drops, also when pasted.
class TFieldFilter : public QValidator {
public:
    TFieldFilter(int kind, QObject* parent) : QValidator(parent), kind_(kind) {}
    State validate(QString& input, int&) const override {
        // One refused character makes the whole input Invalid, and QLineEdit then turns down the
        // edit, so a paste holding one is refused as a whole, not stripped. Empty input skips the
        // loop and is Acceptable, which lets the player clear a field.
        for (const QChar c : input)
            if (!AccountKeyPasses(c, kind_)) return Invalid;
        return Acceptable;
    }

private:
    int kind_;
};

// The continent and country lists: their font fits the longest entry, from
// the window's size each time; the country list shows the chosen country's
// flag beside its name, closed and dropped down.
void FitListsToEntries(std::initializer_list<QComboBox*> boxes) {
    for (QComboBox* box : boxes) {
        // The type of the box picks the path: a plain list takes the font of the current language,
        // a flag box the narrower one below plus room for the flag.
        if (!qobject_cast<TFlagBox*>(box)) {
            FitListToEntries(box, FormFont(20));
            continue;
        }
        // The countries' names are English in every language: the faces of
        // the English interface hold them, and they are narrower than those
        // that cover the other scripts.
        QFont latin(QStringLiteral("Comic Sans MS"));
        latin.setPixelSize(20);
        latin.setBold(true);
        AddCjkFallback(latin, 0);
        FitListToEntries(box, latin, FlagItemIndent, FlagItemIndent);
    }
}

} // namespace

TFAcc1::TFAcc1(QWidget* parent)
    : TSecondaryWindow(QStringLiteral("FAcc1"), QStringLiteral("Acc1"), parent,
                       QStringLiteral("GIcon48Acc")) {
    // The account's fields close only with the window's buttons.
    EscCloses = false;
    designedSize_ = QSize(770, 680);
    IconAt = QPoint(697, 24);
    IconFrames = 15;
    Online.AccountTabUntouched = true;

    // The reads, in the order the tabs rely on.
    ReadAccountWindowData();

    Image0->SetBounds(60, 0, 610, 64);
    ImageIco = new ImageControl(this, QStringLiteral("ImageIco"));
    ImageIco->SetTransparent(false);
    ImageIco->SetBounds(5, 15, 48, 48);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->resize(PageWidth, PageHeight);
    // TabSheets and TabPictures are indexed by the tab number 1 to 6, one more than the index the
    // tab control uses.
    for (int t = 1; t <= 6; ++t) {
        auto* page = new QWidget;
        page->setObjectName(QStringLiteral("TabSheet") + QString::number(t));
        PageControl1->addTab(page, QString());
        TabSheets[size_t(t)] = page;
        auto* pic = new ImageControl(page, QStringLiteral("ImageN") + QString::number(t));
        pic->SetTransparent(false);
        pic->SetBounds(0, 0, PictureWidth, PictureHeight);
        TabPictures[size_t(t)] = pic;
    }
    ImageN1 = TabPictures[1];
    // Needs TabSheets[1] and ImageN1, so it runs after the loop that creates them.
    MakeTabOne();

    ButtonOk = new TQivCardsButton(this);
    ButtonOk->setObjectName(QStringLiteral("ButtonOk"));
    ButtonOk->SetHeightSB(D30);
    ButtonOk->resize(PageWidth, 40);
    OnButtonClick(ButtonOk, [this] { close(); });

    AccountBackground = OptionalJpeg(QStringLiteral("BGAccount"));
    if (Game.UserState == UserStates::SignedOut) ResetAccountFields();
    // At opening at most one of the two is offered: Save for a signed-in player without a saved
    // file, Delete when there is a file. Later an edit of the nick or password can offer Save
    // beside Delete.
    offerSave_ = !Online.UserFileSaved && Game.UserState >= UserStates::SignedIn;
    offerDelete_ = Online.UserFileSaved;

    for (int t = 2; t <= 6; ++t)
        if (auto* port = PortOf<TAccountTabPort>()) port->MakeTab(*this, t);
    // Connected last because adding the first page already makes it current and emits
    // currentChanged, which would draw a half-built window. The control counts from 0, so index 0
    // becomes tab 1.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int i) { TabShown(i + 1); });
}

TFAcc1::~TFAcc1() = default;

void TFAcc1::MakeTabOne() {
    QWidget* page = TabSheets[1];
    // A maxLength of 0 leaves the field's default limit, and a negative kind leaves it without a
    // filter. Edit3 and Edit6 use both, as they show values and take no typing.
    auto edit = [page](const char* name, int x, int y, int w, int maxLength, int kind) {
        auto* e = new QLineEdit(page);
        e->setObjectName(QLatin1String(name));
        e->setGeometry(x, y, w, 28);
        if (maxLength > 0) e->setMaxLength(maxLength);
        if (kind >= 0) e->setValidator(new TFieldFilter(kind, e));
        return e;
    };
    Edit1 = edit("Edit1", 10, 88, 165, 12, AccountNick);
    Edit2 = edit("Edit2", 10, 162, 165, 12, AccountPassword);
    Edit3 = edit("Edit3", 10, 316, 210, 0, -1);
    Edit4 = edit("Edit4", 240, 88, 165, 15, AccountCity);
    Edit5 = edit("Edit5", 240, 162, 165, 30, AccountEMail);
    Edit6 = edit("Edit6", 240, 316, 165, 0, -1);
    // The password is shown as '#' while hidden.
    Edit2->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 35; }"));
    // Each field passes itself along, so one handler can tell which member of the user to change.
    for (QLineEdit* e : {Edit1, Edit2, Edit4, Edit5})
        connect(e, &QLineEdit::textEdited, this, [this, e] { FieldEdited(e); });

    CountryPicker = new TCountryPicker(page);
    ComboBox1 = CountryPicker->Continents;
    ComboBox2 = CountryPicker->Countries;
    ComboBox1->setGeometry(10, 250, 210, 28);
    ComboBox2->setGeometry(10, 283, 210, 28);
    // The choice goes straight into the current user. No rating follows, because the country is
    // not one of the four rated fields.
    CountryPicker->OnChange = [this](const std::string& code, const std::string& key) {
        Online.CurrentUser.Country2 = code;
        Online.CurrentUser.Country1 = key;
        Edit3->setText(Text(key));
        // Another continent's countries.
        FitListsToEntries({ComboBox2});
    };
    ComboBox3 = new QComboBox(page);
    ComboBox3->setObjectName(QStringLiteral("ComboBox3"));
    ComboBox3->setGeometry(240, 250, 165, 28);
    // The activated signal comes from the player's choice and not from setCurrentIndex, so
    // refilling the list can't overwrite the stored sex. Item 0 is 'M' and item 1 is 'W', the
    // order in which UpdateAccountControls adds them.
    connect(ComboBox3, &QComboBox::activated, this,
            [](int item) { Online.CurrentUser.Sex = item == 1 ? 'W' : 'M'; });

    CheckBox1 = new QCheckBox(page);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setGeometry(10, 194, 22, 24);
    connect(CheckBox1, &QCheckBox::toggled, this, [this](bool hide) {
        Edit2->setEchoMode(hide ? QLineEdit::Password : QLineEdit::Normal);
    });
    CheckBox2 = new QCheckBox(page);
    CheckBox2->setObjectName(QStringLiteral("CheckBox2"));
    CheckBox2->setGeometry(470, 250, 22, 24);
    // The clicked signal is used because setChecked doesn't emit it: ApplyEnabling can set the
    // tick without starting or stopping the rating game.
    connect(CheckBox2, &QCheckBox::clicked, this, [this] { CheckBox2Click(); });

    auto button = [this, page](const char* name, int y, void (TFAcc1::*run)()) {
        auto* b = new TQivCardsButton(page);
        b->setObjectName(QLatin1String(name));
        b->SetHeightSB(D30);
        b->setGeometry(470, y, 222, 30);
        OnButtonClick(b, [this, run] { (this->*run)(); });
        return b;
    };
    Button1 = button("Button1", 88, &TFAcc1::Button1Click);
    Button2 = button("Button2", 126, &TFAcc1::Button2Click);
    Button3 = button("Button3", 164, &TFAcc1::Button3Click);
    Button4 = button("Button4", 202, &TFAcc1::Button4Click);

    RxGIFAn1 = new QLabel(page);
    RxGIFAn1->setObjectName(QStringLiteral("RxGIFAn1"));
    // Lies 8 pixels inside the frame that DrawAccountTab draws at (180, 360), so the two have to
    // be moved together.
    RxGIFAn1->setGeometry(188, 368, 48, 48);
    RxGIFAn1->setAttribute(Qt::WA_TranslucentBackground);

    // Without tracking, moves would be reported only while a mouse button is held. The first move
    // over the picture ends the untouched state, and from then on an edited nick or password
    // offers Save.
    ImageN1->setMouseTracking(true);
    ImageN1->OnMouseMove = [](QPoint, Qt::KeyboardModifiers) {
        Online.AccountTabUntouched = false;
    };
    // Ticked when the window opens (the echo follows through toggled).
    CheckBox1->setChecked(true);
    Edit2->setEchoMode(QLineEdit::Password);
}

// Purple leaves the switch for the last return, which equals the designedSize_ set in the
// constructor.
QSize TFAcc1::DesignSize(TWindowLook look) const {
    switch (look) {
    case TWindowLook::Grey1:
        return {720, 610};
    case TWindowLook::Grey2:
        return {720, 626};
    case TWindowLook::Grey3:
        return {720, 675};
    case TWindowLook::Purple:
        break;
    }
    return {770, 680};
}

// The ribbon and name picture of the third design have the same names and positions in
// RedrawDesign3Caption, so a change here has to be made there too.
TCaptionArt TFAcc1::CaptionArt() const {
    TCaptionArt art;
    art.Design1Picture = QStringLiteral("MyAccount") + LanguageCode(CurrentLanguage());
    art.Design1At = QPoint(0, 0);
    art.CapWidth = 610;
    art.CapAt = QPoint(0, 0);
    art.CapText = W::AccClubCaption();
    art.CapTextY = 10;
    art.CapFontSize = 40;
    art.Ribbon = QStringLiteral("GLenta590x116");
    art.RibbonAt = QPoint(0, 0);
    art.Design3Picture = QStringLiteral("GFormAcc1") + LanguageCode(CurrentLanguage());
    art.Design3At = QPoint(0, -6);
    art.Heights[0] = 55;
    art.Heights[1] = 64;
    art.Heights[2] = 116;
    art.Underlay = AccountBackground;
    return art;
}

void TFAcc1::LayoutForLook(TWindowLook look) {
    struct Place {
        QPoint Cap, Page, Ok, Ico;
        int CapWidth;
    };
    // Ok has to stay clear of the tab control. In Grey1 the control ends at 60 + 485 = 545 and Ok
    // starts at 550; in Grey3 125 + 485 = 610 leaves 10 pixels before 620. A taller control from
    // FitTexts eats into that gap.
    Place p;
    switch (look) {
    case TWindowLook::Grey1:
        p = {{60, 0}, {5, 60}, {5, 550}, {5, 5}, 610};
        break;
    case TWindowLook::Grey2:
        p = {{60, 0}, {5, 76}, {5, 566}, {5, 15}, 610};
        break;
    case TWindowLook::Grey3:
        p = {{70, 0}, {5, 125}, {5, 620}, {15, 40}, 590};
        break;
    case TWindowLook::Purple:
        p = {{0, 0}, {30, 140}, {30, 630}, {25, 23}, 0};
        break;
    }
    // The caption stands on the window's background, without a line under it.
    Panel1->hide();
    // Purple keeps the caption image where it is, so its width of 0 in the table is not used.
    if (look != TWindowLook::Purple)
        Image0->SetBounds(p.Cap.x(), p.Cap.y(), p.CapWidth, Image0->height());
    PageControl1->move(p.Page);
    ButtonOk->setGeometry(p.Ok.x(), p.Ok.y(), PageWidth, 40);
    ImageIco->SetBounds(p.Ico.x(), p.Ico.y(), 48, 48);
}

// Run at every opening and not just at creation, so the fonts suit the language in force at that
// time.
void TFAcc1::SetFonts() {
    const QFont controls = FormFont(20);
    for (QWidget* w : std::initializer_list<QWidget*>{Edit1, Edit2, Edit3, Edit4, Edit5, Edit6,
                                                      ComboBox1, ComboBox2, ComboBox3})
        w->setFont(controls);
    for (QWidget* w : std::initializer_list<QWidget*>{Edit1, Edit2, Edit3, Edit4, Edit5, Edit6,
                                                      ComboBox1, ComboBox2, ComboBox3}) {
        QPalette pal = w->palette();
        pal.setColor(QPalette::Text, ToQColor(clRed));
        pal.setColor(QPalette::Base, ToQColor(0xC8FFFF));
        w->setPalette(pal);
    }
    const QFont buttons = FormFont(18);
    for (TQivCardsButton* b : {Button1, Button2, Button3, Button4, ButtonOk})
        b->setFont(buttons);
    PageControl1->tabBar()->setFont(FormFont(20));
}

void TFAcc1::FillCaptions() {
    setWindowTitle(W::AccClubCaption());
    const QString tabs[6] = {W::AccTabMyAccount(),   W::AccTabMyResults(), QStringLiteral("Top 10"),
                             QStringLiteral("Qivs"), W::AccTabAboutMe(),   W::AccTabPresident()};
    // Here t is the control's own index from 0, not the tab number from 1 used for the pages.
    for (int t = 0; t < 6; ++t)
        PageControl1->setTabText(t, tabs[t]);
    ButtonOk->setText(QStringLiteral("Ok"));
}

void TFAcc1::showEvent(QShowEvent* e) {
    // Spontaneous events come from the window system, for instance when a minimized window is
    // restored. The flag is therefore true at each opening by the program, not just the first, and
    // a restore doesn't reset the page or the fields.
    const bool first = !e->spontaneous();
    if (first) {
        SetFonts();
        FillCaptions();
    }
    TSecondaryWindow::showEvent(e);
    if (!first) return;
    if (Look() == TWindowLook::Grey3) RedrawDesign3Caption();
    DrawAccountWindowIcon(Game.UserState);
    // Has to come before the signed-out branch, which copies back the code and key the picker
    // settled on.
    FillCountryPicker();
    // The picker's country stands in the country key, as a choice would.
    if (Game.UserState == UserStates::SignedOut) {
        Online.CurrentUser.Country2 = CountryPicker->Code();
        Online.CurrentUser.Country1 = CountryPicker->Key();
    }
    // This emits currentChanged only if another page was current, so tab 1 is drawn explicitly
    // afterwards.
    PageControl1->setCurrentIndex(0);
    DrawAccountTab();
    ShowStateStar();
    for (int t = 2; t <= 6; ++t)
        if (auto* port = PortOf<TAccountTabPort>()) port->DrawTab(*this, t);
}

void TFAcc1::FitTexts() {
    TSecondaryWindow::FitTexts();
    FitListsToEntries({ComboBox1, ComboBox2});
    // The pages hold their pictures whole under the tab row as it now is
    // (a visible control lays its page out as it is resized).
    QWidget* page = TabSheets[1];
    // The control grows by what the page lacks: with a control of 485 and a page of 440, it
    // becomes 485 + 452 - 440 = 497. A second pass catches a layout that shifted during the first,
    // and the limit of two keeps one that doesn't settle from looping.
    for (int pass = 0; pass < 2 && page->height() != PictureHeight; ++pass)
        PageControl1->resize(PageWidth, PageControl1->height() + PictureHeight - page->height());
}

void TFAcc1::paintEvent(QPaintEvent* e) {
    if (Look() == TWindowLook::Purple || AccountBackground.isNull()) {
        TSecondaryWindow::paintEvent(e);
        return;
    }
    QPainter p(this);
    // The picture is drawn unscaled from the corner, so any part of the window it doesn't reach
    // shows this colour.
    p.fillRect(rect(), ToQColor(clBtnFace));
    p.drawImage(0, 0, AccountBackground);
}

void TFAcc1::RedrawDesign3Caption() {
    // The ribbon and the name picture, each at the size of this caption.
    QImage& pic = Image0->Picture();
    TCanvas canvas(&pic);
    canvas.Brush.Color = clBtnFace;
    canvas.Brush.Style = TBrushStyle::bsSolid;
    canvas.FillRect({0, 0, pic.width(), pic.height()});
    // The negative offset puts under the caption the same part of the background that surrounds
    // it. With the image at x 70, the background starts at -70 and the seam can't be seen.
    if (!AccountBackground.isNull()) canvas.Draw(-Image0->x(), -Image0->y(), AccountBackground);
    QImage ribbon = OptionalPng(QStringLiteral("GLenta590x116"));
    if (!ribbon.isNull()) {
        ResizePngBilinear(ribbon, 590, 116);
        canvas.Draw(0, 0, ribbon);
    }
    QImage name = OptionalPng(QStringLiteral("GFormAcc1") + LanguageCode(CurrentLanguage()),
                              QString::fromLatin1(GraphicsLibrary));
    if (!name.isNull()) {
        // The name goes over the ribbon, from y -6 to 94, so its top 6 rows are cut off.
        ResizePngBilinear(name, 590, 100);
        canvas.Draw(0, -6, name);
    }
    Image0->update();
}

void TFAcc1::DrawAccountWindowIcon(int state) {
    QImage& pic = ImageIco->Picture();
    // Starts from a plain fill to wipe the previous lamp, then builds up background, icon and lamp
    // in that order. The background part is taken from the icon's present position, so the icon
    // has to be drawn again after it is moved.
    pic.fill(ToQColor(Look() == TWindowLook::Purple ? clBlack : clBtnFace));
    TCanvas canvas(&pic);
    // What lies under the icon: the window's own background.
    const QImage& under = Look() == TWindowLook::Purple ? Background : AccountBackground;
    if (!under.isNull()) canvas.Draw(-ImageIco->x(), -ImageIco->y(), under);
    const QImage icon = OptionalPng(QStringLiteral("Account48"));
    if (!icon.isNull()) canvas.Draw(0, 0, icon);
    DrawStateLamp(canvas, 24, 0, state);
    ImageIco->update();
}

void TFAcc1::ShowStateStar() {
    static const char* const Names[3] = {"StarR0", "StarY0", "StarG0"};
    // A state outside the range from signed out to rating game shows the signed-out star. This
    // also keeps the index s - 1 below within the three names, so these states have to stay
    // numbered 1 to 3.
    const int s =
        Game.UserState >= UserStates::SignedOut && Game.UserState <= UserStates::RatingGame
            ? Game.UserState
            : UserStates::SignedOut;
    auto* movie = new QMovie(RxGIFAn1);
    bool ok = false;
    try {
        ok = LoadGifFromModule(QString::fromLatin1(Names[s - 1]), QString(), *movie);
    } catch (const std::exception& e) {
        qCWarning(lcAccountWindow) << e.what();
    }
    if (star_) {
        star_->stop();
        // The label still points at the old movie here. Deferred deletion keeps it alive until
        // setMovie has replaced it.
        star_->deleteLater();
    }
    star_ = movie;
    // The new movie is set even when it failed to load, so that the star of the earlier state
    // doesn't stay on show.
    RxGIFAn1->setMovie(movie);
    if (ok) movie->start();
}

void TFAcc1::FillCountryPicker() {
    CountryPicker->FillContinentWords();
    CountryPicker->SetCode(Online.CurrentUser.Country2);
}

void TFAcc1::RateFields() {
    const TQivUser& u = Online.CurrentUser;
    // The order is that of LampAt, row by row across the picture: nick, city, password, e-mail. It
    // is not the order of the edit numbers, and swapping two entries would light the wrong lamp.
    ratings_[0] = ValidateAccountField(std::string_view(u.Nick), AccountNick);
    ratings_[1] = ValidateAccountField(std::string_view(u.City), AccountCity);
    ratings_[2] = ValidateAccountField(std::string_view(u.Pw), AccountPassword);
    ratings_[3] = ValidateAccountField(std::string_view(u.EMail), AccountEMail);
}

// Paints just the four lamps over the picture as it stands, so that typing doesn't redraw the
// whole tab. It shows the stored ratings, so RateFields has to run first.
void TFAcc1::DrawFieldLamps() {
    TCanvas canvas(&ImageN1->Picture());
    for (int i = 0; i < 4; ++i)
        DrawStateLamp(canvas, LampAt[i].x(), LampAt[i].y(), ratings_[size_t(i)]);
    ImageN1->update();
}

void TFAcc1::ApplyEnabling() {
    // The decision is left to AccountEnabling; this method only gathers its input and applies the
    // answer. Call it after any change to the user state, the ratings, the rating game or the two
    // offers.
    TAccountSituation s;
    s.UserState = Game.UserState;
    s.Ratings = {ratings_[0], ratings_[1], ratings_[2], ratings_[3]};
    s.RatingCheckEnabled = Online.RatingCheckEnabled != 0;
    s.RatingGameReady = Online.RatingGameReady;
    s.RatingGameOn = Online.RatingGameOn;
    s.Button3 = offerSave_;
    s.Button4 = offerDelete_;
    const TAccountEnabling e = AccountEnabling(s);
    for (QWidget* w : std::initializer_list<QWidget*>{Edit1, Edit2, Edit4, Edit5, ComboBox3})
        w->setEnabled(e.Fields);
    CountryPicker->SetEnabled(e.Fields);
    // The country key and the registration date are for display, so they stay disabled in every
    // state.
    Edit3->setEnabled(false);
    Edit6->setEnabled(false);
    CheckBox2->setEnabled(e.CheckBox2);
    {
        const QSignalBlocker quiet(CheckBox2);
        CheckBox2->setChecked(e.CheckBox2Ticked);
    }
    Button1->setEnabled(e.Button1);
    Button2->setEnabled(e.Button2);
    Button3->setEnabled(e.Button3);
    Button4->setEnabled(e.Button4);
}

void TFAcc1::UpdateAccountControls() {
    const TQivUser& u = Online.CurrentUser;
    const bool signedIn = Game.UserState >= UserStates::SignedIn;
    {
        // Clearing and refilling the lists changes their current item, and listeners must not take
        // that for a choice.
        const QSignalBlocker q1(ComboBox1), q3(ComboBox3);
        CountryPicker->FillContinentWords();
        ComboBox3->clear();
        ComboBox3->addItems({W::AccMale(), W::AccFemale()});
        // Any value other than 'M' shows as the second item, but the stored value stays as it is
        // until the player chooses.
        ComboBox3->setCurrentIndex(u.Sex == 'M' ? 0 : 1);
    }
    // setText runs no textEdited: filling is no change of the player's.
    Edit1->setText(Text(u.Nick));
    Edit2->setText(Text(u.Pw));
    Edit4->setText(Text(u.City));
    Edit5->setText(Text(u.EMail));
    Edit6->setText(signedIn ? Text(u.DateR) : QString::fromLatin1(NoDate));
    Button1->setText(W::MenuCreateAccount());
    Button2->setText(signedIn ? W::AccSignOut() : W::MenuLoginToAccount());
    Button3->setText(W::AccSave());
    Button4->setText(W::AccDelete());
    FillCountryPicker();
    Edit3->setText(signedIn ? Text(u.Country1) : Text(CountryPicker->Key()));
    for (QLineEdit* e : {Edit1, Edit2, Edit3, Edit4, Edit5, Edit6})
        FitLineEditText(e);
    // The ratings come from Online.CurrentUser and not from the edits, so they fit the data that
    // the account flows will use.
    RateFields();
    DrawFieldLamps();
    ApplyEnabling();
}

void TFAcc1::DrawAccountTab() {
    QImage& pic = ImageN1->Picture();
    TCanvas canvas(&pic);
    const bool purple = Look() == TWindowLook::Purple;
    DrawGradientRows(purple ? 0xFFB4C8 : 0xFF6464, purple ? 0xFFDCF0 : 0xFFFF64, 0, 0, pic.width(),
                     pic.height(), canvas);
    // Has to follow the gradient, which covers the whole picture, because it also paints lamps.
    UpdateAccountControls();
    canvas.Brush.Style = TBrushStyle::bsClear;
    canvas.TransparentText = true;
    canvas.Font.SetQ(FormFont(36));
    DrawShadowText(W::AccYourAccountInfo(), 10, 692, 10, canvas, clYellow, 'c');
    canvas.Font.SetQ(FormFont(24));
    const struct {
        QString Text;
        int X, Y;
    } labels[] = {
        {W::AccNick(), 10, 60},
        {W::AccPassword(), 10, 135},
        {W::AccCountry(), 10, 222},
        {W::AccCity(), 240, 60},
        {QStringLiteral("E-Mail"), 240, 135},
        {W::AccSex(), 240, 222},
        {W::AccRegistration(), 240, 285},
    };
    for (const auto& l : labels)
        DrawShadowText(l.Text + QLatin1Char(':'), l.X, l.X + 220, l.Y, canvas, clYellow, 'l');
    canvas.Font.SetQ(FormFont(20));
    DrawSpanCaption(W::AccHidePassword(), 36, 236, 195, canvas);
    DrawSpanCaption(W::AccPlayGlobalRating(), 496, 692, 251, canvas);
    // The count is left out when it could not be read, so no false number appears.
    if (Online.MemberCountReadOk) {
        canvas.Font.Color = clRed;
        DrawTextCentered(W::ClockClubMembers() + QString::number(Online.MemberCount), 0,
                         pic.width(), 420, canvas);
    }
    const QImage frame = OptionalPng(QStringLiteral("RamkaAc"));
    if (!frame.isNull()) canvas.Draw(180, 360, frame);
    canvas.Pen.Color = clRed;
    canvas.Pen.Width = 2;
    canvas.Brush.Style = TBrushStyle::bsClear;
    // Each frame is 52 pixels square, and its badge is drawn 2 pixels in from the corner: 28 and
    // 30 on the left, 620 and 622 on the right.
    canvas.RoundRect(28, 398, 80, 450, 7, 7);
    canvas.RoundRect(620, 398, 672, 450, 7, 7);
    for (const auto& [name, x] :
         {std::pair{QStringLiteral("Windows"), 30}, std::pair{QStringLiteral("Android"), 622}}) {
        const QImage badge = OptionalPng(name);
        if (!badge.isNull()) canvas.Draw(x, 400, badge);
    }
    // The lamps were painted before the captions and frames, so they are drawn once more to lie on
    // top.
    DrawFieldLamps();
    ImageN1->update();
}

void TFAcc1::TabShown(int tab) {
    if (tab == 1) {
        DrawAccountTab();
        return;
    }
    // With no current page the control reports -1, which arrives here as tab 0 and draws nothing.
    if (auto* port = PortOf<TAccountTabPort>(); port && tab >= 2 && tab <= 6)
        port->DrawTab(*this, tab);
}

void TFAcc1::FieldEdited(QLineEdit* edit) {
    TQivUser& u = Online.CurrentUser;
    const std::string text = CodePage::FromUnicode(edit->text());
    if (edit == Edit1) u.Nick = text;
    if (edit == Edit2) {
        u.Pw = text;
        // The scrambled form follows each edit of the password, because it is what Button3Click
        // saves.
        u.PwC = ScrambleText(text, Servers.ScrambleKeyAccounts);
    }
    if (edit == Edit4) u.City = text;
    if (edit == Edit5) u.EMail = text;
    // Only the nick and the password are written to the user file, so edits to the city or e-mail
    // don't offer Save.
    if ((edit == Edit1 || edit == Edit2) && !Online.AccountTabUntouched) offerSave_ = true;
    RateFields();
    DrawFieldLamps();
    ApplyEnabling();
}

// Redraws what depends on the user state on the window and tab 1. The other tabs are drawn again
// when TabShown reaches them.
void TFAcc1::AfterStateChange() {
    DrawAccountWindowIcon(Game.UserState);
    DrawAccountTab();
    ShowStateStar();
}

void TFAcc1::Button1Click() {
    if (Game.UserState != UserStates::SignedOut) return;
    CreateAccount(Clock::Now().date());
    AfterStateChange();
}

void TFAcc1::Button2Click() {
    if (Game.UserState == UserStates::SignedOut)
        LogInAccount();
    else
        SignOutAccount();
    // Runs whatever the outcome, since the controls are filled from the shared state and so show a
    // failed attempt as well.
    AfterStateChange();
}

void TFAcc1::Button3Click() {
    TQivUser& u = Online.CurrentUser;
    // A password typed but not yet kept scrambled is kept now, so the third
    // line is never empty while there is a password.
    if (u.PwC.empty() && !u.Pw.empty()) u.PwC = ScrambleText(u.Pw, Servers.ScrambleKeyAccounts);
    // If saving fails, the Save offer stays as it was. Delete follows UserFileSaved and not this
    // result, so a file saved earlier can still be deleted.
    if (SaveUserFile(u.Nick, u.PwC)) {
        Online.UserFileSaved = true;
        offerSave_ = false;
    }
    offerDelete_ = Online.UserFileSaved;
    ApplyEnabling();
}

void TFAcc1::Button4Click() {
    // When deletion fails the flag stays set, so the button remains on offer for another try.
    if (DeleteUserFile()) Online.UserFileSaved = false;
    if (!Online.UserFileSaved) {
        offerSave_ = true;
        offerDelete_ = false;
    }
    ApplyEnabling();
}

void TFAcc1::CheckBox2Click() {
    SetRatingGame(CheckBox2->isChecked());
    DrawAccountWindowIcon(Game.UserState);
    // Sets the tick again from AccountEnabling, so the box shows the state that resulted from the
    // request, which may differ from what was clicked.
    ApplyEnabling();
    ShowStateStar();
}
