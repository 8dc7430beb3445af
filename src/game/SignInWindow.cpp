/*
 * Asks a player for a name and password, fills Club.CurrentSlot from them and, for a LAN game,
 * opens the socket and runs the waiting window. The window takes its mode from Core.NetworkGame
 * and Game.PlayerSlot: a slot within ClubSlotCount fixes the name and asks for its stored
 * password, other values let the player type a new name and password twice. PrepareForShow sets
 * this up before the first showing, and Button1Click checks the input and passes network games to
 * StartLanGame. The outcome reaches the caller through Game.StartConfirmed. ChangePlayerName
 * reuses the window in mid-game and then rewrites the player's line in the club file.
 */
#include "game/SignInWindow.h"

#include "core/ClubFiles.h"
#include "core/ClubRename.h"
#include "core/ClubState.h"
#include "core/CoreState.h"
#include "core/DrawHelpers.h"
#include "core/FontScale.h"
#include "core/Fonts.h"
#include "core/GifAnimator.h"
#include "core/ImageControl.h"
#include "core/Numbers.h"
#include "core/ServerConfig.h"
#include "core/ServerPages.h"
#include "core/SkinButton.h"
#include "core/Word.h"
#include "engine/GameState.h"
#include "game/MainWindow.h"
#include "game/NamePlates.h"
#include "netplay/LanSockets.h"
#include "netplay/WaitWindow.h"
#include "online/OnlineState.h"
#include "platform/CodePage.h"
#include "platform/Dialogs.h"
#include "platform/Shell.h"
#include "words/Words.generated.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProxyStyle>
#include <QRadioButton>
#include <QShowEvent>
#include <QSpinBox>
#include <algorithm>
#include <stdexcept>

namespace {

constexpr int ClientWidth = 430;
// LayoutForLook must fit these heights by hand: in a local game the message label runs from y 270
// to 292, just inside 295.
constexpr int LocalHeight = 295;
constexpr int NetworkHeight = 455;
// Also the width of the name field in a club line: Button1Click pads slot[0] to it and
// ChangePlayerName overwrites the first 20 bytes of the line.
constexpr int NameMaxLength = 20;
constexpr int PasswordMaxLength = 5;
constexpr TColor SpinEditPurple = 16757980;

// Password boxes show each typed character as '#'.
class HashPasswordStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == SH_LineEdit_PasswordCharacter) return '#';
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

QStyle* PasswordStyle() {
    // QWidget::setStyle does not take ownership, so this one object stays alive until the program
    // ends and no window may delete it.
    static QStyle* style = new HashPasswordStyle; // shared by every sign-in window
    return style;
}

// Labels, buttons and boxes alike: every text role of the palette.
void SetControlTextColour(QWidget* w, TColor colour) {
    // Works on a copy of the palette, so roles not set here keep their colours.
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, ToQColor(colour));
    p.setColor(QPalette::ButtonText, ToQColor(colour));
    p.setColor(QPalette::Text, ToQColor(colour));
    w->setPalette(p);
}

void SetBoxColours(QWidget* w, TColor base, TColor text) {
    QPalette p = w->palette();
    p.setColor(QPalette::Base, ToQColor(base));
    p.setColor(QPalette::Text, ToQColor(text));
    w->setPalette(p);
}

// An empty text passes, so callers that need a value must test for that themselves. The range is
// '0' to '9' alone, because QChar::isDigit would also let other scripts' digits through.
bool OnlyDigits(const QString& t) {
    return std::all_of(t.begin(), t.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// A filter for half-typed addresses: "192." and the empty text pass here, while
// IsServerAddressText judges the finished one.
bool OnlyDigitsAndDots(const QString& t) {
    return std::all_of(t.begin(), t.end(),
                       [](QChar c) { return (c >= u'0' && c <= u'9') || c == u'.'; });
}

QLabel* NewLabel(QWidget* parent, const QString& name) {
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    return l;
}

QLineEdit* NewEdit(QWidget* parent, const QString& name) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    return e;
}

TQivCardsButton* NewButton(QWidget* parent, const QString& name) {
    auto* b = new TQivCardsButton(parent);
    b->setObjectName(name);
    b->setAutoDefault(false); // Enter is handled by the edit boxes only
    return b;
}

} // namespace

bool IsServerAddressText(const QString& text) {
    if (text.count(u'.') != 3 || text.endsWith(u'.')) return false;
    const QStringList parts = text.split(u'.');
    return std::all_of(parts.begin(), parts.end(), [](const QString& p) {
        return p.size() >= 1 && p.size() <= 3 && OnlyDigits(p);
    });
}

// Returns 0 for anything unusable, which works as an error value because port 0 is outside the
// accepted range. For example "8080" gives 8080, while "65536" and "" give 0. The limit of five
// characters also keeps toInt far from overflow.
int PortOfText(const QString& text) {
    if (text.isEmpty() || text.size() > 5 || !OnlyDigits(text)) return 0;
    const int port = text.toInt();
    return port >= 1 && port <= 65535 ? port : 0;
}

// Converts a name to the program's code page, one byte for each QChar. `bytes` is written only on
// success, so a caller keeps its old value after a refusal. An empty name succeeds with empty
// bytes, which is why Button1Click tests for emptiness first.
bool NameBytesOf(const QString& name, int maxBytes, std::string& bytes) {
    std::string out;
    for (QChar c : name) {
        unsigned char b = 0;
        // Control characters are refused because the name goes into a fixed-column text line,
        // where a line break or tab would spoil the record.
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || !CodePage::CharToByte(c.unicode(), b))
            return false;
        // The one byte the code page leaves unused stands for U+FFFD.
        if (b == 0x98) return false;
        out += char(b);
    }
    if (int(out.size()) > maxBytes) return false;
    bytes = std::move(out);
    return true;
}

// ---- The window ----

TFormPassword::TFormPassword(QWidget* parent)
    : TSecondaryWindow(QStringLiteral("FormPassword"), QStringLiteral("Pw"), parent) {
    designedSize_ = QSize(ClientWidth, NetworkHeight);

    Label1 = NewLabel(this, QStringLiteral("Label1"));
    Edit1 = NewEdit(this, QStringLiteral("Edit1"));
    Label2 = NewLabel(this, QStringLiteral("Label2"));
    Edit2 = NewEdit(this, QStringLiteral("Edit2"));
    Label3 = NewLabel(this, QStringLiteral("Label3"));
    Edit3 = NewEdit(this, QStringLiteral("Edit3"));
    for (QLineEdit* e : {Edit2, Edit3}) {
        e->setMaxLength(PasswordMaxLength);
        e->setEchoMode(QLineEdit::Password);
        e->setStyle(PasswordStyle());
    }
    Label4 = NewLabel(this, QStringLiteral("Label4"));

    RadioGroup1 = new QGroupBox(this);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    RadioServer = new QRadioButton(RadioGroup1);
    RadioClient = new QRadioButton(RadioGroup1);
    auto* group = new QButtonGroup(RadioGroup1);
    // The ids are the itemIndex that RadioGroup1Click receives: 0 for the server, 1 for the
    // client. idClicked comes from user clicks and not from setChecked, so code that checks a
    // button must set Game.NetRole itself, as PrepareForShow does.
    group->addButton(RadioServer, 0);
    group->addButton(RadioClient, 1);
    connect(group, &QButtonGroup::idClicked, this, &TFormPassword::RadioGroup1Click);

    Label5 = NewLabel(this, QStringLiteral("Label5"));
    Edit4 = NewEdit(this, QStringLiteral("Edit4"));
    Edit4->setMaxLength(20);
    Label6 = NewLabel(this, QStringLiteral("Label6"));
    Edit5 = NewEdit(this, QStringLiteral("Edit5"));
    Edit5->setMaxLength(5);
    Label7 = NewLabel(this, QStringLiteral("Label7"));
    SpinEdit1 = new QSpinBox(this);
    SpinEdit1->setObjectName(QStringLiteral("SpinEdit1"));
    SpinEdit1->setRange(1, 30);
    SpinEdit1->setEnabled(false);
    // textChanged also fires for setText and clear in code, so both handlers run while
    // PrepareForShow and RadioGroup1Click fill the boxes.
    connect(Edit4, &QLineEdit::textChanged, this, &TFormPassword::Edit4Change);
    connect(Edit5, &QLineEdit::textChanged, this, &TFormPassword::Edit5Change);

    for (size_t i = 0; i < EditIP.size(); ++i) {
        // The object names count from 1 and the array from 0: EditIP[0] is "EditIP1".
        QLineEdit* e = NewEdit(this, QStringLiteral("EditIP%1").arg(i + 1));
        e->setReadOnly(true);
        e->setFrame(false);
        e->hide();
        EditIP[i] = e;
    }

    Button1 = NewButton(this, QStringLiteral("Button1"));
    Button2 = NewButton(this, QStringLiteral("Button2"));
    Button3 = NewButton(this, QStringLiteral("Button3"));
    Button4 = NewButton(this, QStringLiteral("Button4"));
    OnButtonClick(Button1, [this] { Button1Click(); });
    OnButtonClick(Button2, [this] { Button2Click(); });
    OnButtonClick(Button3, [this] { Button3Click(); });
    OnButtonClick(Button4, [this] { Button4Click(); });

    RxGIFAn1 = new TGifAnimator(this, QStringLiteral("RxGIFAn1"));
    RxGIFAn2 = new TGifAnimator(this, QStringLiteral("RxGIFAn2"));

    for (QLineEdit* e : {Edit1, Edit2, Edit3})
        e->installEventFilter(this);
}

// Makes Enter in the name and password boxes act like Button1. The buttons have autoDefault off,
// and returning true keeps the key from reaching the dialog, so one press submits once.
bool TFormPassword::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress &&
        (watched == Edit1 || watched == Edit2 || watched == Edit3)) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Button1Click();
            return true; // swallowed
        }
    }
    return TSecondaryWindow::eventFilter(watched, event);
}

QSize TFormPassword::DesignSize(TWindowLook) const {
    // Depends on network_, which PrepareForShow sets; showEvent therefore calls that before the
    // base class's showEvent.
    return QSize(ClientWidth, network_ ? NetworkHeight : LocalHeight);
}

TCaptionArt TFormPassword::CaptionArt() const {
    TCaptionArt art;
    art.Design1Picture = QStringLiteral("Pw");
    art.CapWidth = 300;
    art.CapText = W::WelcomeBanner();
    art.CapTextY = 10;
    art.CapFontSize = 40;
    art.RibbonAt = QPoint(10, 0);
    art.Design3Picture = QStringLiteral("GFormPwL");
    art.Design3At = QPoint(10, -9);
    return art;
}

void TFormPassword::showEvent(QShowEvent* e) {
    // Spontaneous show events come from the window system, for instance when a minimised window is
    // restored. Preparing again then would wipe what the player has typed.
    if (!e->spontaneous() && !prepared_) {
        prepared_ = true;
        PrepareForShow();
    }
    TSecondaryWindow::showEvent(e);
    // With a stored slot the name box is disabled and cannot take the focus, so typing starts in
    // the password box.
    if (!e->spontaneous()) (Edit1->isEnabled() ? Edit1 : Edit2)->setFocus();
}

void TFormPassword::PrepareForShow() {
    // The window keeps its own copy, so layout, limits and the later branch in Button1Click all
    // follow the value read here.
    network_ = Core.NetworkGame;
    const int mode = Game.PlayerSlot;
    const bool slotMode = mode >= 1 && mode <= ClubSlotCount;

    // A slot's name comes from the file whole; only a typed name is held to
    // the shorter network length.
    Edit1->setMaxLength(network_ && !slotMode ? Game.NetNameMaxLength : NameMaxLength);
    // This stays in the box for a slot above 4 when a user is signed in and the game is local; the
    // condition below skips the stored name then.
    Edit1->setText(W::MrX());
    if (slotMode) {
        if (mode <= 4 || Game.UserState == UserStates::SignedOut || network_)
            Edit1->setText(CodePage::ToUnicode(ClubColumns(Club.SlotLines[mode], 1, 20)));
        Edit2->clear();
        Edit3->clear();
        // The stored name is fixed and its password is checked against the file, so neither a new
        // name nor a repeated password is wanted.
        for (QWidget* w : std::initializer_list<QWidget*>{Edit1, Edit3, Label1, Label3})
            w->setEnabled(false);
    } else {
        for (QWidget* w : std::initializer_list<QWidget*>{Edit1, Edit3, Label1, Label3})
            w->setEnabled(true);
        Edit2->clear();
        Edit3->clear();
        const int limit = network_ ? Game.NetNameMaxLength : NameMaxLength;
        // A remembered name over the limit is replaced as a whole and not cut, so the player is
        // never offered a shortened form of it.
        QString proposed = Core.PlayerName.size() <= limit ? Core.PlayerName : W::MrX();
        Edit1->setText(proposed.left(NameMaxLength).trimmed());
        // With a game on the table the current player's name wins over the remembered one.
        // CurrentSlot[0] is padded to 20 bytes, hence the TrimRight.
        if (Game.TableActive) Edit1->setText(CodePage::ToUnicode(TrimRight(Club.CurrentSlot[0])));
    }

    Label4->hide();
    setWindowTitle(W::Welcome());
    Label1->setText(W::EnterYourName());
    Label2->setText(W::EnterYourPassword());
    Label3->setText(W::OnceAgainForCheck());
    RadioGroup1->setTitle(W::ServerClient());
    RadioServer->setText(W::ServerCreatesGame());
    RadioClient->setText(W::ClientEntersGame());
    Label5->setText(W::EnterServerIp());
    Label6->setText(W::EnterServerPort());
    Label7->setText(W::NumberGames());
    Button1->setText(W::SignInOk());
    Button2->setText(W::SignInCancel());
    Button3->setText(W::ReceiveIpAddresses());
    Button4->setText(W::RouterHelpButton());
    // closeEvent drops these pictures, so they are loaded as part of preparing the window.
    for (TGifAnimator* g : {RxGIFAn1, RxGIFAn2})
        if (g->LoadFromResource(QStringLiteral("GPw"))) g->SetAnimate(Core.GifAnimationOn);
    for (QLineEdit* e : EditIP)
        e->hide();

    for (QWidget* w : std::initializer_list<QWidget*>{RadioGroup1, Label5, Label6, Label7, Edit4,
                                                      Edit5, SpinEdit1, Button3, Button4})
        w->setVisible(network_);
    if (network_) {
        // The role is set before Edit4 is cleared: clear() runs Edit4Change, which must not take
        // the empty box for a new server address.
        Game.NetRole = NetRoles::Host;
        RadioServer->setChecked(true);
        Label5->setEnabled(false);
        Edit4->setEnabled(false);
        Edit4->clear();
        Label6->setEnabled(true);
        Edit5->setEnabled(true);
        Edit5->setText(QString::fromStdString(Core.LanPort));
        Game.ConnectFailed = false;
        // For display: the constructor disables this box, so the number cannot be changed here.
        SpinEdit1->setValue(Game.DealsPerGame);
    }
    ApplyFonts();
}

void TFormPassword::ApplyFonts() {
    const QString serif = Core.FontSerif, decor = Core.FontDecor;
    setFont(SlotFont(serif, 16, "serif", false));
    for (QWidget* w :
         std::initializer_list<QWidget*>{Label1, Label2, Label3, Label5, Label6, Label7})
        w->setFont(SlotFont(serif, 20, "serif", false));
    for (QWidget* w : std::initializer_list<QWidget*>{Edit1, Edit2, Edit3, Edit4, SpinEdit1})
        w->setFont(SlotFont(serif, 20, "serif", true));
    Label4->setFont(SlotFont(serif, 16, "serif", false));
    Edit5->setFont(SlotFont(serif, 16, "serif", true));
    for (QLineEdit* e : EditIP)
        e->setFont(SlotFont(serif, 16, "serif", true));
    for (QWidget* w : std::initializer_list<QWidget*>{Button1, Button2, Button4})
        w->setFont(SlotFont(decor, 20, "decor", true));
    Button3->setFont(SlotFont(decor, 16, "decor", true));
}

void TFormPassword::LayoutForLook(TWindowLook look) {
    const bool purple = look == TWindowLook::Purple;
    // The separator sits at a different height for each look: 58 for Grey1, 100 for Grey3 and 75
    // otherwise.
    const int panelTop = look == TWindowLook::Grey1 ? 58 : look == TWindowLook::Grey3 ? 100 : 75;
    Image0->SetBounds(10, 5, 300, Image0->height());
    Panel1->setGeometry(10, panelTop, 410, 3);
    RxGIFAn2->setGeometry(362, 3, 40, 50);
    RxGIFAn2->setVisible(look == TWindowLook::Grey1);
    // The second animation is stopped as well as hidden in the other looks, and an animator that
    // failed to load is not started.
    RxGIFAn2->SetAnimate(look == TWindowLook::Grey1 && Core.GifAnimationOn && !RxGIFAn2->Empty());
    RxGIFAn1->setGeometry(355, 105, 60, 75);

    Label1->setGeometry(15, 105, 320, 24);
    Edit1->setGeometry(15, 129, 250, 30);
    Label2->setGeometry(15, 166, 262, 24);
    Edit2->setGeometry(280, 163, 70, 30);
    Label3->setGeometry(15, 201, 262, 24);
    Edit3->setGeometry(280, 198, 70, 30);

    // The LAN part: the role, address and port on the left; the number of
    // games, the own addresses and the help on the right.
    RadioGroup1->setGeometry(15, 232, 200, 66);
    RadioServer->setGeometry(8, 20, 190, 20);
    RadioClient->setGeometry(8, 42, 190, 20);
    Label5->setGeometry(15, 300, 200, 22);
    Edit4->setGeometry(15, 322, 165, 28);
    Label6->setGeometry(15, 354, 200, 22);
    Edit5->setGeometry(15, 376, 70, 26);
    Button4->setGeometry(175, 374, 40, 30);
    Label7->setGeometry(225, 234, 136, 24);
    SpinEdit1->setGeometry(363, 231, 57, 28);
    Button3->setGeometry(225, 266, 195, 30);
    // Rows are 19 high and 19 apart, so they touch without overlapping: EditIP[2] starts at y 338
    // and ends where EditIP[3] begins, at 357.
    for (size_t i = 0; i < EditIP.size(); ++i)
        EditIP[i]->setGeometry(225, 300 + 19 * int(i), 195, 19);

    // In a network game the message label ends at x 225, left of Button1 at 230, because both
    // share the bottom strip. In a local game it has a centred line of its own under the buttons.
    if (network_) {
        Button1->setGeometry(230, 420, 92, 30);
        Button2->setGeometry(328, 420, 92, 30);
        Label4->setGeometry(10, 435, 215, 20);
        Label4->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    } else {
        Button1->setGeometry(80, 240, 125, 30);
        Button2->setGeometry(225, 240, 125, 30);
        Label4->setGeometry(10, 270, 410, 22);
        Label4->setAlignment(Qt::AlignCenter);
    }

    const TColor labels = purple ? ButtonFontColour : clBlue;
    for (QWidget* w : std::initializer_list<QWidget*>{
             Label1, Label2, Label3, Label5, Label6, Label7, RadioGroup1, RadioServer, RadioClient})
        SetControlTextColour(w, labels);
    SetControlTextColour(Label4, clRed);
    for (QLineEdit* e : {Edit1, Edit2, Edit3, Edit4, Edit5})
        SetBoxColours(e, purple ? EditColour : clWhite, purple ? clYellow : clBlack);
    for (QLineEdit* e : EditIP)
        SetBoxColours(e, purple ? EditColour : clBtnFace, purple ? clYellow : clBlack);
    SetBoxColours(SpinEdit1, purple ? SpinEditPurple : clWhite, clBlack);
}

void TFormPassword::closeEvent(QCloseEvent* e) {
    RxGIFAn1->ClearPicture();
    RxGIFAn2->ClearPicture();
    TSecondaryWindow::closeEvent(e);
}

// Shows the reason in red under the form and leaves the window open for another try. It returns
// void, which lets the handlers write `return Fail(...)`.
void TFormPassword::Fail(const QString& text, QWidget* focus) {
    Label4->setText(text);
    Label4->show();
    if (focus) focus->setFocus();
}

// ---- Handlers ----

void TFormPassword::Button1Click() {
    const QString typedName = Edit1->text();
    std::string name;
    const int mode = Game.PlayerSlot;
    const bool slotMode = mode >= 1 && mode <= ClubSlotCount;
    // Must match the limit given to Edit1 in PrepareForShow: a stored name may use all 20 bytes
    // even in a network game, or its owner could not sign in.
    const int limit = network_ && !slotMode ? Game.NetNameMaxLength : NameMaxLength;
    if (typedName.isEmpty() || !NameBytesOf(typedName, limit, name))
        return Fail(W::IncorrectName(), Edit1);
    // Remembered before the passwords are checked, so the name survives a mistyped password.
    Core.PlayerName = typedName;

    // Skipped for a stored slot, where Edit3 is disabled and empty and the comparison would fail
    // for any password typed.
    if (!slotMode && Edit2->text() != Edit3->text()) return Fail(W::PasswordsDiffer(), Edit2);

    // The slot is written only after the checks have passed, so a refused sign-in leaves the
    // current player's data unchanged.
    auto& slot = Club.CurrentSlot;
    const std::string password = PadSlotPassword(CodePage::FromUnicode(Edit2->text()));
    if (slotMode) {
        // The file keeps only the password's code: the typed one must give it.
        const QString file = ClubFileOfGame();
        const std::string code = ReadSlotPasswordCode(uint8_t(mode), file);
        if (!SlotPasswordMatches(password, code)) return Fail(W::IncorrectPassword(), Edit2);
        const std::string line = ReadClubLine(file, mode).value_or(std::string());
        slot[0] = PadRight(name, NameMaxLength);
        slot[1] = password;
        slot[2] = code;
        slot[3] = ClubColumns(line, 31, 37);
        slot[4] = ClubColumns(line, 39, 44);
    } else {
        slot[0] = PadRight(name, NameMaxLength);
        slot[1] = password;
        slot[2] = EncodeSlotPassword(password);
        // A typed name starts from zero in both of these fields. ChangePlayerName depends on
        // knowing this and puts slot[3] back after a rename.
        slot[3] = "  0";
        slot[4] = "     0";
    }

    if (!network_) {
        // Set before close(), so the caller finds it true as soon as exec() returns.
        Game.StartConfirmed = true;
        close();
        return;
    }
    StartLanGame();
}

void TFormPassword::StartLanGame() {
    // The address and port are checked before ConnectStage or a socket is touched, so a typing
    // mistake needs nothing undone.
    const bool client = Game.NetRole == NetRoles::Client;
    if (client && !IsServerAddressText(Edit4->text())) return Fail(W::IncorrectIp(), Edit4);
    const int port = PortOfText(Edit5->text());
    if (port == 0) return Fail(W::IncorrectPort(), Edit5);

    TFormWait& wait = FormWait();
    Game.ConnectStage = 1;
    if (client) {
        TClientSocket& socket = ClientSocket1();
        socket.Address = CodePage::FromUnicode(Edit4->text());
        socket.Port = port;
        // An address that cannot be connected to ends like a refused
        // connection: the waiting window says that no game answers.
        socket.Open();
        wait.Label1->setText(W::AwaitingGame());
        Game.LanClientAwaitingDeal = true;
        Game.ConnectFailed = true;
    } else {
        TServerSocket& socket = ServerSocket1();
        socket.Port = port; // on every interface unless the socket says otherwise
        // Unlike the client's Open above, a failure here ends the attempt. ConnectStage goes back
        // to 0 because it was already raised to 1.
        if (!socket.Open()) {
            // Nobody could ever connect: say so instead of waiting.
            Game.ConnectStage = 0;
            return Fail(W::CantOpenPort().arg(port), Edit5);
        }
        wait.Label1->setText(W::AwaitingPlayers());
        Game.LanClientAwaitingDeal = false;
        Game.ConnectFailed = false;
    }
    for (QLabel* l : {wait.Label2, wait.Label3, wait.Label4})
        l->hide();
    wait.Button1->setEnabled(false);
    wait.Button2->setEnabled(true);

    // Stored after the host's port has opened, since the failure path above returns earlier.
    if (client) Core.LanServerIp = CodePage::FromUnicode(Edit4->text());
    Core.LanPort = Edit5->text().toStdString();

    // Blocks until the waiting window closes. If StartConfirmed is not set by then, this window
    // stays open and the player can change the address or port and try again.
    wait.exec();
    if (Game.StartConfirmed) close();
}

void TFormPassword::Button2Click() {
    // Leaves StartConfirmed as it is, so a caller must clear it before showing the window to
    // recognise a cancel, as ChangePlayerName does.
    close();
}

void TFormPassword::Button3Click() {
    ListLocalInterfaces();
    for (QLineEdit* e : EditIP) {
        e->hide();
        e->clear();
        e->setToolTip(QString());
    }
    // The last two boxes are kept for the public and the loopback address.
    size_t next = 0;
    for (const std::string& a : Core.LocalIpAddresses) {
        // Stops filling while two boxes are still free. With five boxes, next = 3 gives 3 + 2 >=
        // 5, so three local addresses are shown and indexes 3 and 4 remain. With fewer addresses
        // the last two follow directly, without a gap.
        if (a.empty() || next + 2 >= EditIP.size()) continue;
        EditIP[next]->setText(QString::fromStdString(a));
        EditIP[next++]->show();
    }
    QLineEdit* pub = EditIP[next++];
    pub->setText(QString::fromStdString(GetPublicIp()).trimmed());
    pub->setToolTip(QString::fromStdString(Servers.SiteAddress));
    pub->show();
    QLineEdit* loop = EditIP[next];
    loop->setText(QStringLiteral("127.0.0.1"));
    loop->setToolTip(W::LoopHint());
    loop->show();
}

void TFormPassword::Button4Click() {
    // The path is appended as it stands, so SiteAddress has to end with a slash.
    OpenLink(QString::fromStdString(Servers.SiteAddress) +
             QStringLiteral("downloads/any/routerc.doc"));
}

void TFormPassword::RadioGroup1Click(int itemIndex) {
    if (itemIndex == 0) {
        Game.NetRole = NetRoles::Host;
        Label5->setEnabled(false);
        Edit4->setEnabled(false);
        // Empties the box but not Core.LanServerIp, so switching back to the client role brings
        // the address back.
        Edit4->clear();
    } else {
        Game.NetRole = NetRoles::Client;
        Label5->setEnabled(true);
        Edit4->setEnabled(true);
        Edit4->setText(CodePage::ToUnicode(Core.LanServerIp));
    }
}

void TFormPassword::Edit4Change() {
    if (filtering_) return;
    // A bad character undoes the edit by restoring the last accepted text. After "10.0" has been
    // stored, typing "x" makes "10.0x" and the box returns to "10.0". filtering_ stops the setText
    // from entering this handler a second time.
    if (!OnlyDigitsAndDots(Edit4->text())) {
        filtering_ = true;
        Edit4->setText(CodePage::ToUnicode(Core.LanServerIp));
        filtering_ = false;
    }
    // The host's box is empty and disabled, and an emptied box is no address; in both cases the
    // stored one is kept for later.
    if (Game.NetRole == NetRoles::Client && !Edit4->text().isEmpty())
        Core.LanServerIp = CodePage::FromUnicode(Edit4->text());
    Label4->hide();
}

void TFormPassword::Edit5Change() {
    if (filtering_) return;
    // Works like Edit4Change with Core.LanPort as the last good text. With "5000" stored, emptying
    // the box and then typing "x" brings "5000" back. The range is not tested here, because
    // PortOfText does that when the game starts.
    if (!OnlyDigits(Edit5->text())) {
        filtering_ = true;
        Edit5->setText(QString::fromStdString(Core.LanPort));
        filtering_ = false;
    }
    // An emptied box keeps the port: an empty settings line would shift
    // every later line of the settings file.
    const QString now = Edit5->text();
    if (!now.isEmpty() && OnlyDigits(now)) Core.LanPort = now.toStdString();
}

// ---- Renaming during a game ----

void ChangePlayerName(TForm1& form) {
    // Cleared first so that a true value after exec() can only mean that this window was
    // confirmed.
    Game.StartConfirmed = false;
    const uint8_t mode = Game.PlayerSlot;
    // A full copy, needed to undo the rename if the club file cannot be updated.
    const auto slotBefore = Club.CurrentSlot;
    // The window reads PlayerSlot to choose its mode, so 6 stands there only while it is open. The
    // real slot is put back right after exec(), before the test for a cancel, because the rest of
    // the game goes by it.
    Game.PlayerSlot = 6;
    (new TFormPassword(&form))->exec();
    Game.PlayerSlot = mode;
    if (!Game.StartConfirmed) return;
    // A new name is no new game.
    Game.StartConfirmed = false;
    // Button1Click reset this field to "  0" as for a new player.
    Club.CurrentSlot[3] = slotBefore[3];

    if (mode >= 1 && mode <= ClubSlotCount) {
        const QString file = LocalClubFile();
        std::string line = Club.ClubLineText;
        // Declared outside the try so that the Stored test below can also be made after an
        // exception.
        ClubRefileResult filed;
        try {
            // The fixed offsets below need the full record: the code starts at 44 and takes 15
            // bytes, which makes 59. Throwing here sends a wrong length to the same message as an
            // invalid_argument from RefileClubSlot.
            if (line.size() != 59) throw std::invalid_argument("damaged slot line");
            // Bytes 0 to 19 are the name and 44 to 58 the password code; bytes 20 to 43 between
            // them stay as they were. Both new values must have exactly these widths, or the
            // columns after them would shift.
            line.replace(0, 20, Club.CurrentSlot[0]);
            line.replace(44, 15, Club.CurrentSlot[2]);
            filed = RefileClubSlot(file, mode, line);
            // A file we may not write is left alone without a word.
            if (!filed.Stored && Club.ClubFileBadAttributes) Dialogs::ErrorBox(W::DiskWriteError());
        } catch (const std::invalid_argument&) {
            Dialogs::ErrorBox(W::IncorrectFile() + QStringLiteral(" \"") + file +
                              QStringLiteral("\"!"));
        }
        if (!filed.Stored) {
            // The file still holds the old name: so does the game.
            Club.CurrentSlot = slotBefore;
            return;
        }
        // Kept in step with the file, because the next rename starts from this text.
        Club.ClubLineText = line;
        // The line may have moved past an equal-rated neighbour: the end of
        // the game must replace this line, not the neighbour's.
        Game.PlayerSlot = uint8_t(filed.SlotIndex);
    }

    Dialogs::MessageDlg(W::NameChanged() + CodePage::ToUnicode(Club.CurrentSlot[0]),
                        Dialogs::MsgType::Information, Dialogs::mbOK);
    // Reached for unsaved players too, and for stored ones only once the file holds the new name.
    // The padding is removed before the name goes to the table and its plate.
    Game.PlayerNames[Game.HumanPlayer] = TrimRight(Club.CurrentSlot[0]);
    DrawNamePlate(form, Game.HumanPlayer, Game.PlayerNames[Game.HumanPlayer], 'y');
}
