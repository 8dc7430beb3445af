/*
 * Runs the passport dialog, which writes nick, city, country and sex into Core while the player is
 * still in the window. showEvent fills the controls from Core, then the base class lays the window
 * out for its look. Each edit of nick or city rates both texts, sets a lamp and works out
 * PassportOk; storing the two texts, the button and leaving the window depend on it. The flag
 * filling_ keeps the fill from being taken for an edit.
 */
#include "online/PassportWindow.h"

#include "core/CoreState.h"
#include "core/DrawHelpers.h"
#include "core/Fonts.h"
#include "core/ImageControl.h"
#include "core/Languages.h"
#include "core/ListFit.h"
#include "core/Resources.h"
#include "core/SkinButton.h"
#include "core/Word.h"
#include "online/Countries.h"
#include "online/CountryPicker.h"
#include "online/StateLamp.h"
#include "platform/CodePage.h"
#include "words/Words.generated.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QShowEvent>
#include <QTimer>
#include <algorithm>

Q_LOGGING_CATEGORY(lcPassport, "zorvak.online.passport")

void ShowPassportWindow(QWidget* parent) {
    // The window frees itself when it closes.
    (new TFormServerInfo(parent))->exec();
}

// Rates the one character under the key rules, where only a rating of 1 refuses it. Backspace
// passes unrated.
bool PassportKeyAllowed(QChar ch) {
    if (ch == QChar(8)) return true;
    return RatePassportText(QString(ch), PassportKey) != 1;
}

namespace {

constexpr int NickLength = 12;
constexpr int CityLength = 15;

// Where the column of fields stands: its left edge, and how far below the
// place it has in grey design 1 (whose caption is the lowest).
struct TPassLayout {
    QSize Client;
    int Left;
    int Down;
};

// Down is added to each row top of grey design 1, and the client height grows with it: in the
// purple look Edit1 stands at 93 + 110 = 203 and the height is 365 + 110 = 475. The two must
// change together to keep the 10 pixels below the button.
TPassLayout PassLayout(TWindowLook look) {
    switch (look) {
    case TWindowLook::Grey1:
        return {{265, 365}, 40, 0};
    case TWindowLook::Grey2:
        return {{265, 380}, 40, 15};
    case TWindowLook::Grey3:
        return {{265, 405}, 40, 40};
    case TWindowLook::Purple:
        break;
    }
    // Under the caption picture and the icon.
    return {{300, 475}, 57, 110};
}

// Tops of the rows in grey design 1.
constexpr int Label1Top = 65, Edit1Top = 93, Label2Top = 119, ComboBox1Top = 147,
              ComboBox2Top = 174, Label3Top = 200, Edit2Top = 228, Label4Top = 254,
              ComboBox3Top = 282, Button1Top = 325;
constexpr int LabelHeight = 28, FieldHeight = 26;
// The lamp stands 5 pixels to the right of the 170 pixel wide edit.
constexpr int EditWidth = 170, BoxWidth = 200, LampLeft = 175;

// Text and field colours of a look: the purple look's own, else the
// application's.
void ColourLabel(QLabel* l, bool purple) {
    // Starts from the application's palette, not the label's own, so that the purple colour goes
    // away when the look turns grey. ColourField does the same.
    QPalette p = QApplication::palette(l);
    if (purple) p.setColor(QPalette::WindowText, ToQColor(ButtonFontColour));
    l->setPalette(p);
}

void ColourField(QWidget* w, bool purple) {
    QPalette p = QApplication::palette(w);
    if (purple) {
        // Which of these roles fills an edit or a combo box depends on the style, so all three get
        // the colour.
        for (auto role : {QPalette::Base, QPalette::Button, QPalette::Window})
            p.setColor(role, ToQColor(EditColour));
        for (auto role : {QPalette::Text, QPalette::ButtonText, QPalette::WindowText})
            p.setColor(role, Qt::yellow);
    }
    w->setPalette(p);
}

} // namespace

TFormServerInfo::TFormServerInfo(QWidget* parent)
    : TSecondaryWindow(QStringLiteral("FormServerInfo"), QStringLiteral("Pass"), parent) {
    designedSize_ = PassLayout(TWindowLook::Purple).Client;
    IconAt = QPoint(127, 123);
    // 31 frames of 48 pixels need a strip at least 1488 pixels wide; with a narrower one
    // IconFrames stays as it was.
    if (IconStrip.width() >= 31 * 48) IconFrames = 31;
    Timer48->setInterval(75);

    Image1 = new ImageControl(this, QStringLiteral("Image1"));
    Image1->SetTransparent(false);
    Image1->SetBounds(5, 5, 48, 48);

    auto label = [this](const char* name) {
        auto* l = new QLabel(this);
        l->setObjectName(QString::fromLatin1(name));
        l->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
        return l;
    };
    auto edit = [this](const char* name, int maxLength) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setMaxLength(maxLength);
        // The filter sees a key press before the edit does and can drop it there.
        e->installEventFilter(this);
        return e;
    };
    Label1 = label("Label1");
    Edit1 = edit("Edit1", NickLength);
    Image3 = new TStateLamp(this, QStringLiteral("Image3"));
    Label2 = label("Label2");
    // The picker makes both boxes as children of this window; ComboBox1 and ComboBox2 are second
    // names for them, used for layout, fonts and tab order.
    Picker = new TCountryPicker(this);
    ComboBox1 = Picker->Continents;
    ComboBox2 = Picker->Countries;
    Label3 = label("Label3");
    Edit2 = edit("Edit2", CityLength);
    Image4 = new TStateLamp(this, QStringLiteral("Image4"));
    Label4 = label("Label4");
    ComboBox3 = new QComboBox(this);
    ComboBox3->setObjectName(QStringLiteral("ComboBox3"));
    Button1 = new TQivCardsButton(this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->SetHeightSB(D30);

    // The tab order runs down the column.
    setTabOrder(Edit1, ComboBox1);
    setTabOrder(ComboBox1, ComboBox2);
    setTabOrder(ComboBox2, Edit2);
    setTabOrder(Edit2, ComboBox3);
    setTabOrder(ComboBox3, Button1);

    connect(Edit1, &QLineEdit::textChanged, this, [this] { EditChanged(1); });
    connect(Edit2, &QLineEdit::textChanged, this, [this] { EditChanged(2); });
    // The country is stored at once, even while nick or city is invalid; only those two wait for
    // PassportOk.
    Picker->OnChange = [this](const std::string& code, const std::string&) {
        Core.PassportCountry = code;
        // Another continent fills the country list anew.
        FitLists();
    };
    // activated: the player's choices only, never the fill on show.
    connect(ComboBox3, &QComboBox::activated, this,
            [](int item) { Core.PassportSex = item == 1 ? 'W' : 'M'; });
    // close() leads to closeEvent, so the button passes the same test as the other ways out.
    OnButtonClick(Button1, [this] { close(); });
}

TFormServerInfo::~TFormServerInfo() = default;

QSize TFormServerInfo::DesignSize(TWindowLook look) const {
    return PassLayout(look).Client;
}

TCaptionArt TFormServerInfo::CaptionArt() const {
    const QString code = LanguageCode(CurrentLanguage());
    TCaptionArt art;
    art.Design1Picture = QStringLiteral("Passport") + code;
    art.Design1At = QPoint(0, 0);
    art.CapWidth = 150;
    art.CapAt = QPoint(0, 0);
    art.CapText = W::PassportTitle();
    art.CapTextY = 15;
    art.CapFontSize = 30;
    // Drawn at its own size here; RedrawRibbonCaption puts both pictures at
    // the sizes of this caption.
    art.Ribbon = QStringLiteral("GLenta280x090");
    art.RibbonAt = QPoint(0, 0);
    art.Design3Picture = QStringLiteral("GFormPass") + code;
    // RedrawRibbonCaption paints this title again at the same offset of -15; a change here needs
    // one there.
    art.Design3At = QPoint(-15, 0);
    art.Heights[0] = 48;
    art.Heights[1] = 64;
    art.Heights[2] = 90;
    return art;
}

// Places the controls for a look. The icon, the caption and the line under it are set for the grey
// looks only, the column of fields for every look by its Left and Down. Colours and fonts follow,
// and the lamps come last.
void TFormServerInfo::LayoutForLook(TWindowLook look) {
    const bool purple = look == TWindowLook::Purple;
    const TPassLayout l = PassLayout(look);
    Image1->setVisible(!purple);
    switch (look) {
    case TWindowLook::Grey1:
        Image1->SetBounds(5, 5, 48, 48);
        Image0->SetBounds(55, 5, 205, Image0->height());
        Panel1->setGeometry(5, 56, 255, 4);
        break;
    case TWindowLook::Grey2:
        Image1->SetBounds(5, 8, 48, 48);
        Image0->SetBounds(58, 0, 150, Image0->height());
        Panel1->setGeometry(5, 68, 255, 4);
        break;
    case TWindowLook::Grey3:
        Image1->SetBounds(5, 21, 48, 48);
        Image0->SetBounds(58, 0, 150, Image0->height());
        Panel1->setGeometry(5, 95, 255, 4);
        break;
    case TWindowLook::Purple:
        break;
    }
    const int x = l.Left, d = l.Down;
    Label1->setGeometry(x, Label1Top + d, BoxWidth, LabelHeight);
    Edit1->setGeometry(x, Edit1Top + d, EditWidth, FieldHeight);
    Image3->SetBounds(x + LampLeft, Edit1Top + d + 1, StateLampSize, StateLampSize);
    Label2->setGeometry(x, Label2Top + d, BoxWidth, LabelHeight);
    ComboBox1->setGeometry(x, ComboBox1Top + d, BoxWidth, FieldHeight);
    ComboBox2->setGeometry(x, ComboBox2Top + d, BoxWidth, FieldHeight);
    Label3->setGeometry(x, Label3Top + d, BoxWidth, LabelHeight);
    Edit2->setGeometry(x, Edit2Top + d, EditWidth, FieldHeight);
    Image4->SetBounds(x + LampLeft, Edit2Top + d + 1, StateLampSize, StateLampSize);
    Label4->setGeometry(x, Label4Top + d, BoxWidth, LabelHeight);
    ComboBox3->setGeometry(x, ComboBox3Top + d, BoxWidth, FieldHeight);
    // The button starts 35 pixels left of the column and keeps equal margins: from 5 to 260 in a
    // 265 wide window, from 22 to 278 in the 300 wide one.
    Button1->setGeometry(x - 35, Button1Top + d, l.Client.width() - 2 * (x - 35), 30);

    for (QLabel* lb : {Label1, Label2, Label3, Label4})
        ColourLabel(lb, purple);
    for (QWidget* w :
         std::initializer_list<QWidget*>{Edit1, Edit2, ComboBox1, ComboBox2, ComboBox3})
        ColourField(w, purple);
    SetFonts(look);
    // The lamps take what lies under them afresh.
    DrawPassportLamp(1, nickRating_);
    DrawPassportLamp(2, cityRating_);
}

void TFormServerInfo::SetFonts(TWindowLook look) {
    const QFont big = SerifFont(24, false);
    setFont(big);
    for (QLabel* l : {Label1, Label2, Label3, Label4})
        l->setFont(big);
    Button1->setFont(SerifFont(24, true));
    // FitLists starts from this same font, so a change here has to be made there too.
    const QFont fields = SerifFont(16, look == TWindowLook::Purple);
    for (QWidget* w :
         std::initializer_list<QWidget*>{Edit1, Edit2, ComboBox1, ComboBox2, ComboBox3})
        w->setFont(fields);
}

void TFormServerInfo::FitLists() {
    // From the look's field font each time; the country list shows its
    // flag beside the chosen name, closed and dropped down.
    const QFont fields = SerifFont(16, Look() == TWindowLook::Purple);
    FitListToEntries(ComboBox1, fields);
    // The indent of 22 pixels is the distance DrawFlagItem leaves before the name.
    FitListToEntries(ComboBox2, fields, FlagItemIndent, FlagItemIndent);
    FitListToEntries(ComboBox3, fields);
}

void TFormServerInfo::FillTexts() {
    setWindowTitle(W::PassportTitle());
    const QString colon = QStringLiteral(":");
    Label1->setText(W::AccNick() + colon);
    Label2->setText(W::AccCountry() + colon);
    Label3->setText(W::AccCity() + colon);
    Label4->setText(W::AccSex() + colon);
    Button1->setText(W::SignInOk());
    Picker->FillContinentWords();
    // Filling the box anew loses the choice, so the sex must be selected after this, as showEvent
    // does.
    const QSignalBlocker quiet(ComboBox3);
    ComboBox3->clear();
    ComboBox3->addItem(W::AccMale());
    ComboBox3->addItem(W::AccFemale());
}

void TFormServerInfo::DrawPassportLamp(int field, int rating) {
    TStateLamp* lamp = field == 1 ? Image3 : Image4;
    // Grey looks: the lamp stands on the button face; purple: its
    // transparent corners show the window's background picture under it.
    lamp->SetTransparent(Look() == TWindowLook::Purple);
    lamp->SetLevel(rating);
    if (Look() != TWindowLook::Purple) {
        // This must follow SetLevel, since the lamp picture is chosen by the level just set. The
        // button colour is laid down first and shows through the picture's transparent parts.
        QImage face(lamp->Picture().size(), QImage::Format_ARGB32_Premultiplied);
        face.fill(ToQColor(clBtnFace));
        const QImage pic = LampPicture(lamp->Level());
        if (!pic.isNull()) {
            TCanvas canvas(&face);
            canvas.Draw(0, 0, pic);
        }
        lamp->Picture() = face;
        lamp->update();
    }
}

void TFormServerInfo::FillPassportCountries() {
    // SetCode does not run OnChange, so a code it cannot use stays in Core until the player
    // chooses a country.
    Picker->SetCode(Core.PassportCountry);
}

void TFormServerInfo::EditChanged(int field) {
    if (filling_) return;
    nickRating_ = RatePassportText(Edit1->text(), PassportNickText);
    cityRating_ = RatePassportText(Edit2->text(), PassportCityText);
    DrawPassportLamp(field, field == 1 ? nickRating_ : cityRating_);
    // Ratings from 2 up pass. With nick 2 and city 1 neither text is stored, and Core keeps the
    // pair it had.
    PassportOk = nickRating_ >= 2 && cityRating_ >= 2;
    if (PassportOk) {
        // Both fields: an edit made while the other field was bad is kept
        // as soon as the pair is valid, not only when it is edited again.
        Core.PassportNick = CodePage::FromUnicode(Edit1->text()).substr(0, NickLength);
        Core.PassportCity = CodePage::FromUnicode(Edit2->text()).substr(0, CityLength);
    }
    Button1->setEnabled(PassportOk);
}

// Besides answering, this moves the focus to a field rated 1, the nick before the city. Any rating
// below 2 keeps the window open.
bool TFormServerInfo::MayClose() {
    if (PassportOk) return true;
    if (nickRating_ == 1)
        Edit1->setFocus(Qt::OtherFocusReason);
    else if (cityRating_ == 1)
        Edit2->setFocus(Qt::OtherFocusReason);
    return false;
}

void TFormServerInfo::showEvent(QShowEvent* e) {
    // A spontaneous show comes from the window system, for instance when a minimized window is
    // restored. Filling again then would throw away text not yet stored in Core.
    const bool first = !e->spontaneous();
    if (first) {
        FillTexts();
        // setText raises textChanged. Without the flag, setting the nick would rate it beside the
        // old city text and, if both passed, store that old city before Core.PassportCity is read
        // below.
        filling_ = true;
        Edit1->setText(CodePage::ToUnicode(Core.PassportNick));
        Edit2->setText(CodePage::ToUnicode(Core.PassportCity));
        filling_ = false;
        // EditChanged was held off, so the ratings are worked out here, before the layout draws
        // both lamps from them.
        nickRating_ = RatePassportText(Edit1->text(), PassportNickText);
        cityRating_ = RatePassportText(Edit2->text(), PassportCityText);
        PassportOk = nickRating_ >= 2 && cityRating_ >= 2;
        {
            const QSignalBlocker quiet(ComboBox3);
            // Any stored value other than "M" shows item 1; Core itself changes only when the
            // player chooses.
            ComboBox3->setCurrentIndex(Core.PassportSex == "M" ? 0 : 1);
        }
        FillPassportCountries();
        Button1->setEnabled(PassportOk);
    }
    // The base lays the window out for its look (and draws the lamps).
    TSecondaryWindow::showEvent(e);
    // These steps follow the layout, which sets the fields' fonts and sizes anew.
    if (first) {
        FitLists();
        if (Look() == TWindowLook::Grey3) RedrawRibbonCaption();
        DrawIcon();
        Edit1->setFocus(Qt::OtherFocusReason);
    }
}

void TFormServerInfo::RedrawRibbonCaption() {
    QImage& pic = Image0->Picture();
    TCanvas canvas(&pic);
    canvas.Brush.Color = clBtnFace;
    canvas.Brush.Style = TBrushStyle::bsSolid;
    // Wipes the caption drawn before. The title then goes over the ribbon, so the order of the two
    // must stay; a missing picture is left out.
    canvas.FillRect({0, 0, pic.width(), pic.height()});
    QImage ribbon = OptionalPng(QStringLiteral("GLenta280x090"));
    if (!ribbon.isNull()) {
        ResizePngBilinear(ribbon, 150, 90);
        canvas.Draw(0, 0, ribbon);
    }
    QImage title = OptionalPng(QStringLiteral("GFormPass") + LanguageCode(CurrentLanguage()),
                               QString::fromLatin1(GraphicsLibrary));
    if (!title.isNull()) {
        // At 180 wide from -15 the title ends at 165, so it reaches 15 pixels past the 150 wide
        // ribbon on either side.
        ResizePngBilinear(title, 180, 90);
        canvas.Draw(-15, 0, title);
    }
    Image0->update();
}

void TFormServerInfo::DrawIcon() {
    QImage& pic = Image1->Picture();
    // The icon's control is not transparent, so the button colour is laid under the icon; without
    // the picture the plain face remains.
    pic.fill(ToQColor(clBtnFace));
    const QImage icon = OptionalPng(QStringLiteral("Earth48"));
    if (!icon.isNull()) {
        TCanvas canvas(&pic);
        canvas.Draw(0, 0, icon);
    }
    Image1->update();
}

void TFormServerInfo::closeEvent(QCloseEvent* e) {
    if (!MayClose()) {
        // An ignored close event leaves the window open.
        e->ignore();
        return;
    }
    TSecondaryWindow::closeEvent(e);
}

// Escape, for one, gets here without a close event, so closeEvent alone would not hold the window.
void TFormServerInfo::reject() {
    // Every other way out of a dialog ends here: the same rule.
    if (!MayClose()) return;
    TSecondaryWindow::reject();
}

bool TFormServerInfo::eventFilter(QObject* watched, QEvent* e) {
    // Text dropped in or pasted from the menu brings no key press and meets only the rating in
    // EditChanged.
    if ((watched == Edit1 || watched == Edit2) && e->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(e);
        const QString text = k->text();
        // Keys without a printable character (moving, deleting, shortcuts)
        // go to the edit; what they bring in is rated like any text.
        const bool printable = std::any_of(
            text.begin(), text.end(), [](QChar c) { return c.category() != QChar::Other_Control; });
        if (printable && !(k->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))) {
            // One refused character discards the whole key press, as returning true keeps the
            // event from the edit.
            for (const QChar c : text)
                if (!PassportKeyAllowed(c)) return true; // discarded
        }
    }
    return TSecondaryWindow::eventFilter(watched, e);
}
