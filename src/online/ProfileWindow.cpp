/*
 * Lets the player edit fourteen profile texts and a photo, with one row index tying together a
 * row's icon, edit, length limit, hint and profile field. The constructor creates the controls,
 * LayoutForLook places and colours them, and the first show fills them from the shared Online
 * state. From then on texts and photo go separate ways: typing enables the button that saves the
 * texts, and choosing a valid photo enables the one that uploads it. Each button goes off again
 * once its save or upload succeeds.
 */
#include "online/ProfileWindow.h"

#include "core/CoreState.h"
#include "core/DrawHelpers.h"
#include "core/Fonts.h"
#include "core/ImageControl.h"
#include "core/Languages.h"
#include "core/LinkMessage.h"
#include "core/Resources.h"
#include "core/SkinButton.h"
#include "core/Word.h"
#include "engine/GameState.h"
#include "online/AccountTabs.h"
#include "online/Accounts.h"
#include "online/OnlineState.h"
#include "online/PhotoUpload.h"
#include "online/WebTransport.h"
#include "platform/CodePage.h"
#include "words/Words.generated.h"

#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>
#include <algorithm>

namespace {

constexpr int ClientWidth = 770;

// What a row needs beyond its entry in ProfileRows. The two tables are joined by index alone, so a
// row moved in one must move in the other, or a text ends up under the wrong field.
struct TRowSpec {
    const char* Suffix; // of the icon's "Im" and the edit's "Edit" names
    int MaxLength;
    const Word* Hint;
};

// In the order of ProfileRows: the left column holds rows 0 .. 6, the right
// one rows 7 .. 13.
const TRowSpec RowSpecs[14] = {
    {"Name1", 20, &W::ProfileHintName1},
    {"Name2", 20, &W::ProfileHintName2},
    {"About", 50, &W::ProfileHintAbout},
    {"Telephone", 20, &W::ProfileHintTelephone},
    {"EMail", 50, &W::ProfileHintEMail},
    {"WebSite", 50, &W::ProfileHintWebSite},
    {"Skype", 50, &W::ProfileHintSkype},
    {"OK", 50, &W::ProfileHintOK},
    {"VK", 50, &W::ProfileHintVK},
    {"Telegram", 50, &W::ProfileHintTelegram},
    {"FaceBook", 60, &W::ProfileHintFaceBook},
    {"Twitter", 50, &W::ProfileHintTwitter},
    {"Instagramm", 50, &W::ProfileHintInstagramm},
    {"YouTube", 50, &W::ProfileHintYouTube},
};

// The pixel positions that differ between the looks; the left edges and widths of the rows and
// buttons are the same in all of them and stand in LayoutForLook.
struct TProfileLayout {
    int ClientHeight;
    QPoint IcoAt;
    int Panel1Top, Row1Top, Label1Top, OkITop, OkFTop, CancelTop;
};

// The numbers hang together: in each look the label starts 250 below Row1Top, which is six steps
// of 35, a 32 pixel icon and a gap of 8, and the window ends 50 below CancelTop. For Grey1 that is
// 75 + 250 = 325 and 470 + 50 = 520. Change one and the others have to follow. Purple's Panel1Top
// of 0 is not used, as LayoutForLook leaves the panel alone there.
TProfileLayout ProfileLayout(TWindowLook look) {
    switch (look) {
    case TWindowLook::Grey1:
        return {520, {5, 5}, 55, 75, 325, 370, 420, 470};
    case TWindowLook::Grey2:
        return {535, {15, 12}, 73, 90, 340, 385, 435, 485};
    case TWindowLook::Grey3:
        return {590, {10, 40}, 128, 145, 395, 440, 490, 540};
    case TWindowLook::Purple:
        break;
    }
    return {570, {25, 23}, 0, 125, 375, 420, 470, 520};
}

// The height is in pixels, like the fixed geometry the text has to fit. The fallback is chosen for
// the language current at the call, so a font made earlier does not follow a later change of
// language.
QFont ComicFont(int height, bool italic) {
    QFont f(QStringLiteral("Comic Sans MS"));
    f.setPixelSize(height);
    f.setBold(true);
    f.setItalic(italic);
    AddCjkFallback(f, CurrentLanguage());
    return f;
}

} // namespace

// The filter goes by the file's extension; whether the content is a usable photo is decided
// afterwards by LoadMemberPhoto.
std::function<QString(QWidget*)> TFAcc2::ChoosePhotoFile = [](QWidget* parent) {
    return QFileDialog::getOpenFileName(parent, QString(), QString(),
                                        QStringLiteral("JPEG (*.jpg *.jpeg)"));
};

TFAcc2::TFAcc2(QWidget* parent)
    : TSecondaryWindow(QStringLiteral("FAcc2"), QStringLiteral("Acc1"), parent,
                       QStringLiteral("GIcon48Acc")) {
    // What the player typed would go with a stray Esc: only the buttons close.
    EscCloses = false;
    ProfileFirstPaint = true;
    designedSize_ = QSize(ClientWidth, 570);
    IconAt = QPoint(697, 24);
    IconFrames = 15;
    // Read again for each new window, so an edited settings file works without a restart. It is
    // laid over the present values: a line taken out of the file keeps the value it gave before.
    LoadPhotoFtpSettings(GetProgramFolder() + PhotoFtpSettingsFileName);

    Image0->SetBounds(60, 0, 700, 48);
    Panel1->setGeometry(5, 55, 760, 6);
    ImageIco = new ImageControl(this, QStringLiteral("ImageIco"));
    ImageIco->SetTransparent(false);
    ImageIco->SetBounds(5, 5, 48, 48);

    for (int i = 0; i < 14; ++i) {
        const TRowSpec& s = RowSpecs[i];
        auto* icon = new ImageControl(this, QStringLiteral("Im") + QLatin1String(s.Suffix));
        icon->SetTransparent(false);
        icon->SetBounds(0, 0, 32, 32);
        RowIcons[size_t(i)] = icon;
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QStringLiteral("Edit") + QLatin1String(s.Suffix));
        edit->setMaxLength(s.MaxLength);
        edit->setFont(ComicFont(16, true));
        // textChanged also fires when the program sets the text, which is why filling_ is asked.
        // ButtonOkI is created further down, so no edit may be given a text before that unless
        // filling_ is set.
        connect(edit, &QLineEdit::textChanged, this, [this] {
            if (!filling_) ButtonOkI->setEnabled(true);
        });
        RowEdits[size_t(i)] = edit;
    }

    Image1 = new ImageControl(this, QStringLiteral("Image1"));
    Image1->SetTransparent(false);
    Image1->SetBounds(520, 75, 240, 290);
    Image1->setCursor(HandCursor());
    Image1->OnClick = [this] { Image1Click(); };

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Label1->setWordWrap(true);
    Label1->setFont(ComicFont(13, true));

    auto makeButton = [this](const char* name, std::function<void()> handler) {
        auto* b = new TQivCardsButton(this);
        b->setObjectName(QLatin1String(name));
        b->SetHeightSB(D45);
        b->setFont(ComicFont(20, false));
        OnButtonClick(b, std::move(handler));
        return b;
    };
    ButtonOkI = makeButton("ButtonOkI", [this] { ButtonOkIClick(); });
    ButtonOKF = makeButton("ButtonOKF", [this] { ButtonOKFClick(); });
    ButtonCancel = makeButton("ButtonCancel", [this] { close(); });
}

TFAcc2::~TFAcc2() = default;

// Compares the whole object name, prefix included: "EditSkype" finds its edit, while "Skype" gives
// null.
QLineEdit* TFAcc2::Edit(const char* objectName) const {
    for (QLineEdit* e : RowEdits)
        if (e->objectName() == QLatin1String(objectName)) return e;
    return nullptr;
}

QSize TFAcc2::DesignSize(TWindowLook look) const {
    return {ClientWidth, ProfileLayout(look).ClientHeight};
}

TCaptionArt TFAcc2::CaptionArt() const {
    TCaptionArt art;
    const QString lang = QString::fromLatin1(LanguageCodes[CurrentLanguage()]);
    art.Design1Picture = QStringLiteral("MyAccountR") + lang;
    art.Design1At = QPoint(17, 0);
    art.CapWidth = 610;
    art.CapAt = QPoint(17, 0);
    art.CapText = W::ProfileMyAccount();
    art.CapTextY = 10;
    art.CapFontSize = 40;
    art.Ribbon = QStringLiteral("GLenta590x116");
    art.RibbonAt = QPoint(27, 0);
    art.Design3Picture = QStringLiteral("GFormAcc1") + lang;
    art.Design3At = QPoint(27, -6);
    art.Heights[0] = 55;
    art.Heights[1] = 64;
    art.Heights[2] = 116;
    return art;
}

void TFAcc2::LayoutForLook(TWindowLook look) {
    const bool purple = look == TWindowLook::Purple;
    const TProfileLayout l = ProfileLayout(look);
    ImageIco->SetBounds(l.IcoAt.x(), l.IcoAt.y(), 48, 48);
    if (!purple) Panel1->setGeometry(5, l.Panel1Top, 760, 6);
    for (int i = 0; i < 14; ++i) {
        // Rows run down the left column first. Index 9 is column 1, row 2: in Grey1 its icon
        // stands at x 255 and its edit at x 290, both at 75 + 35 * 2 = 145.
        const int column = i / 7, row = i % 7;
        const int top = l.Row1Top + 35 * row;
        RowIcons[size_t(i)]->SetBounds(column ? 255 : 5, top, 32, 32);
        QLineEdit* edit = RowEdits[size_t(i)];
        edit->setGeometry(column ? 290 : 40, top, 200, 31);
        QPalette p = edit->palette();
        if (purple) {
            p.setColor(QPalette::Base, ToQColor(EditColour));
            p.setColor(QPalette::Text, ToQColor(clYellow));
        } else {
            p.setColor(QPalette::Base, ToQColor(clWindow));
            p.setColor(QPalette::Text, ToQColor(clWindowText));
        }
        edit->setPalette(p);
    }
    // The photo starts level with the first row and ends 5 pixels above the first button in each
    // look, for Grey1 at 75 + 290 = 365 against 370.
    Image1->SetBounds(520, l.Row1Top, 240, 290);
    // The note keeps left of the photo frame, which reaches below it.
    Label1->setGeometry(5, l.Label1Top, Image1->x() - 10, l.OkITop - l.Label1Top - 2);
    QPalette lp = Label1->palette();
    lp.setColor(QPalette::WindowText, ToQColor(purple ? clYellow : clWindowText));
    Label1->setPalette(lp);
    ButtonOkI->setGeometry(5, l.OkITop, 760, 45);
    ButtonOKF->setGeometry(5, l.OkFTop, 760, 45);
    ButtonCancel->setGeometry(5, l.CancelTop, 760, 45);
}

void TFAcc2::showEvent(QShowEvent* e) {
    TSecondaryWindow::showEvent(e);
    // Spontaneous show events come from the window system, as when a minimised window is restored,
    // and change nothing here. On the program's own shows the account icon is redrawn, since the
    // state may have changed, but the fields are filled once, so typed text is not overwritten.
    if (!e->spontaneous()) {
        DrawProfileAccountIcon(Game.UserState);
        if (ProfileFirstPaint) FirstFill();
    }
}

void TFAcc2::DrawProfileAccountIcon(int state) {
    QImage& pic = ImageIco->Picture();
    TCanvas canvas(&pic);
    // The control is not transparent, so on the Purple look the piece of background behind it is
    // copied into its picture. That piece is taken at the icon's present position, so the layout
    // has to be done before this is drawn.
    if (Look() == TWindowLook::Purple && !Background.isNull()) {
        canvas.CopyRect({0, 0, 48, 48}, Background,
                        {ImageIco->x(), ImageIco->y(), ImageIco->x() + 48, ImageIco->y() + 48});
    } else {
        pic.fill(ToQColor(clBtnFace));
    }
    const QImage account = AccountPicture(QStringLiteral("Account48"));
    if (!account.isNull()) canvas.Draw(0, 0, account);
    // State 3 and state 2 have lamps of their own and any other value gets LampR24. The lamp is
    // drawn after the account picture, over its upper right quarter.
    const QString lamp = state == 3   ? QStringLiteral("LampG24")
                         : state == 2 ? QStringLiteral("LampY24")
                                      : QStringLiteral("LampR24");
    const QImage lampPicture = AccountPicture(lamp);
    if (!lampPicture.isNull()) canvas.Draw(24, 0, lampPicture);
    ImageIco->update();
}

void TFAcc2::FirstFill() {
    ProfileFirstPaint = false;
    setWindowTitle(W::ProfileMyAccount());
    Label1->setText(W::ProfileNote());
    ButtonOkI->setText(W::ProfileUpdateInfo());
    ButtonOKF->setText(W::ProfileRefreshPhoto());
    ButtonCancel->setText(W::ProfileClose());
    // Holds back the textChanged handlers while the loop sets the texts; it has to be cleared
    // again, or typing would no longer enable ButtonOkI.
    filling_ = true;
    for (int i = 0; i < 14; ++i) {
        ImageControl* icon = RowIcons[size_t(i)];
        QImage& pic = icon->Picture();
        TCanvas canvas(&pic);
        if (Look() == TWindowLook::Purple && !Background.isNull())
            canvas.CopyRect({0, 0, 32, 32}, Background,
                            {icon->x(), icon->y(), icon->x() + 32, icon->y() + 32});
        else
            pic.fill(ToQColor(clBtnFace));
        const QImage art = AccountPicture(QString::fromLatin1(ProfileRows[i].Icon));
        if (!art.isNull()) canvas.Draw(0, 0, art);
        icon->update();
        QLineEdit* edit = RowEdits[size_t(i)];
        edit->setToolTip((*RowSpecs[i].Hint)());
        // Field is a pointer to member, so the same table entry serves for reading here and for
        // writing in ButtonOkIClick. The profile holds code page bytes and the edit Unicode, so
        // the text is converted in both directions.
        edit->setText(CodePage::ToUnicode(Online.CurrentUser.Info.*ProfileRows[i].Field));
        // A filled field shows the start of its text, also one longer than
        // the field.
        edit->setCursorPosition(0);
    }
    filling_ = false;
    DrawPhoto(Online.OwnAvatar, Online.OwnAvatarLoaded);
    // Filling the edits is no edit of the player's.
    ButtonOkI->setEnabled(false);
    // Stays off until Image1Click has accepted a photo.
    ButtonOKF->setEnabled(false);
}

void TFAcc2::DrawPhoto(const QImage& photo, bool loaded) {
    QImage& pic = Image1->Picture();
    // Clearing the whole picture first keeps parts of the photo shown before from staying around
    // the new one.
    pic.fill(ToQColor(Look() == TWindowLook::Purple ? clBlack : clBtnFace));
    TCanvas canvas(&pic);
    DrawMemberPhoto(canvas, loaded, photo, Online.CurrentUser.Sex, 0, 0);
    Image1->update();
}

// An unset ChoosePhotoFile counts as a cancelled dialog. Cancelling or picking an unfit file
// leaves the earlier choice, its preview and the button as they were. Only the path is kept; the
// bytes read here serve the check and are dropped.
void TFAcc2::Image1Click() {
    const QString path = ChoosePhotoFile ? ChoosePhotoFile(this) : QString();
    if (path.isEmpty()) return;
    std::string bytes;
    QImage photo;
    if (!LoadMemberPhoto(path, bytes, photo)) {
        ShowLinkMessage(W::ProfilePhotoRule());
        return;
    }
    ChosenPhotoPath = path;
    DrawPhoto(photo, true);
    ButtonOKF->setEnabled(true);
}

void TFAcc2::ButtonOKFClick() {
    std::string bytes;
    QImage photo;
    // The file is read and checked afresh, as it may have been changed or deleted since it was
    // chosen. Any failure up to the upload leaves the button enabled, so the player can try again.
    if (ChosenPhotoPath.isEmpty() || !LoadMemberPhoto(ChosenPhotoPath, bytes, photo)) {
        ShowLinkMessage(W::ProfileUploadFailed());
        return;
    }
    const std::string& nick = Online.CurrentUser.Nick;
    if (!UploadMemberPhoto(nick, bytes).ok) {
        ShowLinkMessage(W::ProfileUploadFailed());
        return;
    }
    // Fetches the photo back after the upload, so that the window draws Online.OwnAvatar and no
    // longer the local file.
    Online.OwnAvatarLoaded = DownloadAvatar(nick, 1);
    DrawPhoto(Online.OwnAvatar, !Online.OwnAvatar.isNull());
    ButtonOKF->setEnabled(false);
}

void TFAcc2::ButtonOkIClick() {
    TInfo14 info;
    for (int i = 0; i < 14; ++i) {
        // All fourteen rows are sent, changed or not, from a fresh record. The separators are
        // replaced after the conversion, one byte for one: "a$b~c" is saved as "a b c", while the
        // edit goes on showing what was typed.
        std::string text = CodePage::FromUnicode(RowEdits[size_t(i)]->text());
        // Both separate fields in the service's replies.
        std::replace(text.begin(), text.end(), '$', ' ');
        std::replace(text.begin(), text.end(), '~', ' ');
        info.*ProfileRows[i].Field = std::move(text);
    }
    const std::string& nick = Online.CurrentUser.Nick;
    bool ok = false;
    SaveProfileInfo(SharedWebClient(), AccountServerAddress(), nick, info, ok);
    // A failed save leaves Online.CurrentUser.Info and the typed texts alone and the button
    // enabled for another try.
    if (!ok) return;
    ButtonOkI->setEnabled(false);
    TInfo14 readBack;
    bool read = false;
    ReadProfileInfo(SharedWebClient(), AccountServerAddress(), nick, readBack, read);
    Online.CurrentUser.Info = readBack;
}
