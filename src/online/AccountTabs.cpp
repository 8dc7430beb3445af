/*
 * Draws tabs 2 to 6 of the account window (results, top ten, Qivs, own profile, president) and
 * carries out their clicks. Each tab paints a picture through a canvas, starting with
 * FillBackground, and lays its buttons over it. A click handler usually reads from the account
 * server into the shared Online, Game or AccountTabs state and then redraws the tab from that
 * state, so the drawing itself makes no request. The longest path is the Qivs transfer, which
 * checks both balances and keeps a record before it sends anything. The pure rules at the top
 * serve the drawing and the mouse handling.
 */
#include "online/AccountTabs.h"
#include "online/AccountRules.h"

#include "core/CoreState.h"
#include "core/DrawHelpers.h"
#include "core/Fonts.h"
#include "core/GifAnimator.h"
#include "core/HintBalloon.h"
#include "core/ImageControl.h"
#include "core/Languages.h"
#include "core/LinkMessage.h"
#include "core/Resources.h"
#include "core/SecondaryWindow.h"
#include "core/SkinButton.h"
#include "core/Word.h"
#include "engine/GameState.h"
#include "online/Accounts.h"
#include "online/CountryFlags.h"
#include "online/OnlineState.h"
#include "online/PendingWrites.h"
#include "online/ProfileWindow.h"
#include "online/WebTransport.h"
#include "platform/CodePage.h"
#include "platform/Dialogs.h"
#include "platform/HttpClient.h"
#include "platform/ProgramState.h"
#include "platform/Shell.h"
#include "words/Words.generated.h"

#include <QClipboard>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QShowEvent>
#include <QSpinBox>
#include <algorithm>
#include <cmath>

Q_LOGGING_CATEGORY(lcAccountTabs, "zorvak.online.accounttabs")

AccountTabsState AccountTabs;
namespace {
const TStateReset AccountTabsReset([] { AccountTabs = AccountTabsState{}; });
}

// ---- Pure rules ----

QString FormatRating(double rating) {
    // Infinity and NaN have no thousandths to round, so they show as zero.
    if (!std::isfinite(rating)) return QStringLiteral("0,000");
    // Rounding comes before the sign is taken: -0.0004 becomes zero thousandths and prints "0,000"
    // without a minus.
    const double thousandths = std::nearbyint(rating * 1000.0);
    if (std::fabs(thousandths) >= 9.0e15) {
        // Beyond the exact integers of a double: the plain decimal form.
        return QString::number(rating, 'f', 3).replace(QLatin1Char('.'), QLatin1Char(','));
    }
    const auto n = static_cast<long long>(thousandths);
    // For -12.3456 n is -12346 and a is 12346, which gives "-", then 12, the comma and 346:
    // "-12,346". The remainder is padded to three digits, so 5.007 keeps its zeros.
    const unsigned long long a = n < 0 ? 0ULL - static_cast<unsigned long long>(n) : n;
    QString text = n < 0 ? QStringLiteral("-") : QString();
    text += QString::number(a / 1000) + QLatin1Char(',') +
            QStringLiteral("%1").arg(a % 1000, 3, 10, QLatin1Char('0'));
    return text;
}

// Each further digit takes 4 pixels off the font height and moves the text 2 pixels down, which
// keeps a long number within the column and roughly centred on the same line. A balance of 1250
// gives {36, 6}, and DrawQivsTab then draws it at y 35 + 6 = 41. Negative balances fall into the
// first case.
TBalanceFont BalanceFont(int32_t balance) {
    if (balance <= 9) return {48, 0};
    if (balance <= 99) return {44, 2};
    if (balance <= 999) return {40, 4};
    if (balance <= 9999) return {36, 6};
    if (balance <= 99999) return {32, 8};
    if (balance <= 999999) return {28, 10};
    return {24, 12};
}

// Gives the row from 1 to 12, or 0 for no row. The bounds are the bands DrawPresidentTab paints,
// from 31 * n + 9 to 31 * n + 40, so both must change together. At y 100 the test 71 < 100 < 102
// gives row 2. Both ends are strict, so a point on a dividing line, such as y 71, belongs to no
// row.
int PresidentRowAt(int x, int y) {
    if (x < 260 || x > 700) return 0;
    for (int n = 1; n <= 12; ++n)
        if (40 + 31 * (n - 1) < y && y < 40 + 31 * n) return n;
    return 0;
}

// One plain rectangle around the twelve rows, dividing lines included. It only picks the mouse
// cursor; the row itself comes from PresidentRowAt.
bool PresidentRowsArea(int x, int y) {
    return x >= 260 && x <= 700 && y >= 40 && y <= 412;
}

namespace {

// The president tab's rows: the profile without the two names.
constexpr std::string TInfo14::*PresidentFields[12] = {
    &TInfo14::About,    &TInfo14::Telephone, &TInfo14::EMailO,     &TInfo14::WebSite,
    &TInfo14::Skype,    &TInfo14::OK,        &TInfo14::VK,         &TInfo14::Telegram,
    &TInfo14::FaceBook, &TInfo14::Twitter,   &TInfo14::Instagramm, &TInfo14::YouTube};
// Runs parallel to PresidentFields: DrawPresidentTab takes the icon and the text by the same row
// number, so an entry moved in one table must move in the other. PresidentRowOpens names rows by
// number and depends on this order too.
constexpr const char* PresidentIcons[12] = {
    "GAcAbout", "GAcTelephone", "GAcEMail",    "GAcWebSite", "GAcSkype",      "GAcOK",
    "GAcVK",    "GAcTelegram",  "GAcFaceBook", "GAcTwitter", "GAcInstagramm", "GAcYouTube"};

} // namespace

// Returns a reference into info, valid only as long as info lives. The static empty string gives a
// row out of range something lasting to refer to.
const std::string& PresidentRowText(const TInfo14& info, int row) {
    static const std::string none;
    if (row < 1 || row > 12) return none;
    return info.*PresidentFields[row - 1];
}

// The rows that hold web pages: 4 is WebSite, 6 OK, 7 VK, and 9 to 12 are FaceBook, Twitter,
// Instagramm and YouTube. A click on one of the others copies its text instead.
bool PresidentRowOpens(int row) {
    return row == 4 || row == 6 || row == 7 || (row >= 9 && row <= 12);
}

// Asking for 3 loses no good nick, since a nick with Cyrillic letters already rates 1 and never 2.
bool IsValidNickForPath(const std::string& nick) {
    return ValidateAccountField(nick, AccountNick) == 3;
}

// DrawAboutMeTab walks this table from top to bottom, so its order is the order on the tab. From
// the third entry on it matches the president's rows: row n there is row n + 2 here.
const TProfileRow ProfileRows[14] = {
    {"GAcName1", &TInfo14::Name1},
    {"GAcName2", &TInfo14::Name2},
    {"GAcAbout", &TInfo14::About},
    {"GAcTelephone", &TInfo14::Telephone},
    {"GAcEMail", &TInfo14::EMailO},
    {"GAcWebSite", &TInfo14::WebSite},
    {"GAcSkype", &TInfo14::Skype},
    {"GAcOK", &TInfo14::OK},
    {"GAcVK", &TInfo14::VK},
    {"GAcTelegram", &TInfo14::Telegram},
    {"GAcFaceBook", &TInfo14::FaceBook},
    {"GAcTwitter", &TInfo14::Twitter},
    {"GAcInstagramm", &TInfo14::Instagramm},
    {"GAcYouTube", &TInfo14::YouTube},
};

// A picture that cannot be loaded comes back as a null image, whether the loader returned false or
// threw. Callers test isNull and leave the picture out, so a lacking resource does not stop a tab
// from being drawn.
QImage AccountPicture(const QString& name) {
    QImage png;
    try {
        if (!LoadPngFromModule(name, QString(), png)) png = QImage();
    } catch (const std::exception& e) {
        qCDebug(lcAccountTabs) << name << e.what();
        png = QImage();
    }
    return png;
}

void DrawMemberPhoto(TCanvas& canvas, bool loaded, const QImage& photo, char sex, int frameX,
                     int frameY) {
    if (loaded && !photo.isNull()) {
        // The photo sits 20 pixels inside the frame's corner. The frame is drawn last, so its edge
        // lies over the photo.
        canvas.Draw(frameX + 20, frameY + 20, photo);
    } else {
        const QImage none =
            AccountPicture(sex == 'M' ? QStringLiteral("GAcNoM") : QStringLiteral("GAcNoF"));
        if (!none.isNull()) canvas.Draw(frameX + 20, frameY + 20, none);
    }
    const QImage frame = AccountPicture(QStringLiteral("GAcFrame"));
    if (!frame.isNull()) canvas.Draw(frameX, frameY, frame);
}

// ---- The common tab ----

namespace {

constexpr TColor RowCyan = 0x64FFFF;
constexpr TColor RowBlue = 0x6464FF;
constexpr TColor RowGreen = 0x64FF64;
const QString NoConnect = QStringLiteral("No Connect");
const QString NoConnectBang = QStringLiteral("No Connect!");

QString Text8(const std::string& bytes) {
    return CodePage::ToUnicode(bytes);
}

std::string Url() {
    return AccountServerAddress();
}

// The icon of a profile row at 27 x 27.
QImage RowIcon(const char* name) {
    QImage icon = AccountPicture(QString::fromLatin1(name));
    if (!icon.isNull() && (icon.width() != 27 || icon.height() != 27)) {
        try {
            // If the bilinear resize throws, Qt's own smooth scaling takes over, so the icon still
            // comes out at the size the rows are laid out for.
            ResizePngBilinear(icon, 27, 27);
        } catch (const std::exception&) {
            icon = icon.scaled(27, 27, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        }
    }
    return icon;
}

// Reads the profile and photo of the member in first place into the Online state. The list counts
// from 1, so the leader is entry 1, and it must have been read before this is called. With an
// empty nick the earlier president data stays.
void ReadPresident() {
    const std::string& nick = Online.RatingTopTen[1].Nick;
    if (nick.empty()) return;
    // Filled apart from the shared state and assigned in one go, so fields of the former president
    // cannot mix with those of the new one.
    TInfo14 info;
    bool ok = false;
    ReadProfileInfo(SharedWebClient(), Url(), nick, info, ok);
    Online.PresidentInfo = info;
    Online.PresidentAvatarLoaded = IsValidNickForPath(nick) && DownloadAvatar(nick, 2);
}

} // namespace

TAccountTab::TAccountTab(QWidget* page, const QString& pictureName) : QWidget(page) {
    setGeometry(0, 0, PictureWidth, PictureHeight);
    // The picture covers the whole tab and is created first. The buttons made later are raised
    // above it, otherwise it would take their clicks.
    Picture = new ImageControl(this, pictureName);
    Picture->SetTransparent(false);
    Picture->SetBounds(0, 0, PictureWidth, PictureHeight);
}

void TAccountTab::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    // A spontaneous show comes from the window system, for example when a minimised window is
    // restored. Nothing has changed then, so only a show made by the program redraws the tab.
    if (!e->spontaneous()) DrawTab();
}

// Has to be the first step of a drawing, as it covers the whole picture. It also leaves the brush
// clear and the text transparent, which the texts drawn afterwards rely on to let the bands show
// through.
void TAccountTab::FillBackground(TCanvas& canvas) const {
    // The tab is drawn anew: what was painted on it before is gone.
    ForgetPaintedTexts(canvas.Target());
    const bool purple = CurrentWindowLook() == TWindowLook::Purple;
    DrawGradientRows(purple ? 0xFFB4C8 : 0xFF6464, purple ? 0xFFDCF0 : 0xFFFF64, 0, 0, PictureWidth,
                     PictureHeight, canvas);
    canvas.Brush.Style = TBrushStyle::bsClear;
    canvas.TransparentText = true;
}

void TAccountTab::SetFont(TCanvas& canvas, int height) const {
    QFont f(QStringLiteral("Comic Sans MS"));
    // Sized in pixels, not points, because the rows and columns are laid out at fixed pixel
    // positions and must not grow with the screen's resolution setting.
    f.setPixelSize(height);
    f.setBold(true);
    AddCjkFallback(f, CurrentLanguage());
    canvas.Font.SetQ(f);
}

// Makes a button owned by this tab, so Qt deletes it along with the tab. The handler is moved into
// the connection and runs after the click effect. The caption stays empty here; the draw methods
// set it, so it is fetched anew at each redraw.
TQivCardsButton* TAccountTab::MakeButton(const QString& name, QRect at,
                                         std::function<void()> handler) {
    auto* b = new TQivCardsButton(this);
    b->setObjectName(name);
    b->SetHeightSB(D30);
    b->setGeometry(at);
    b->SetKontur(!Core.NewButtons);
    b->SetNata(Core.NewButtons);
    if (CurrentWindowLook() == TWindowLook::Purple) {
        b->SetColorSB(DCards);
        b->SetFontColor(ButtonFontColour);
    }
    QFont f(QStringLiteral("Comic Sans MS"));
    f.setPixelSize(18);
    f.setBold(true);
    AddCjkFallback(f, CurrentLanguage());
    b->setFont(f);
    connect(b, &QPushButton::clicked, this, [h = std::move(handler)] {
        TSecondaryWindow::ClickEffect();
        h();
    });
    b->raise();
    return b;
}

void TAccountTab::DrawBand(TCanvas& canvas, TColor colour, int x1, int y1, int x2, int y2) {
    DrawGradientRows(colour, clWhite, x1, y1, x2, y2, canvas);
}

void TAccountTab::DrawBadges(TCanvas& canvas) {
    const QImage windows = AccountPicture(QStringLiteral("Windows"));
    if (!windows.isNull()) canvas.Draw(30, 400, windows);
    const QImage android = AccountPicture(QStringLiteral("Android"));
    if (!android.isNull()) canvas.Draw(622, 400, android);
    canvas.Pen.Color = clRed;
    canvas.Pen.Width = 2;
    canvas.Brush.Style = TBrushStyle::bsClear;
    canvas.RoundRect(28, 398, 80, 450, 7, 7);
    // The frames start 2 pixels outside the pictures' corners at (30, 400) and (622, 400), and
    // they are drawn even when a picture could not be loaded.
    canvas.RoundRect(620, 398, 672, 450, 7, 7);
    // Puts the pen back to one pixel, so later lines on this canvas do not come out thick.
    canvas.Pen.Width = 1;
}

// ---- Tab 2: My results ----

TResultsTab::TResultsTab(QWidget* page, TAccountTabLinks links)
    : TAccountTab(page, QStringLiteral("ImageN2")), links_(links) {
    ButtonRef2 = MakeButton(QStringLiteral("ButtonRef2"), QRect(250, 405, 200, 30),
                            [this] { ButtonRef2Click(); });
}

// Paints nine rows of label and value from Game and Online without asking the server. Row 0, the
// game's title, always has its value; the others need a signed-in member with a nick and a record
// that was read. A failed read shows "No Connect" in each of them, while a good read without a
// member leaves them blank.
void TResultsTab::DrawResultsTab() {
    ButtonRef2->setText(W::AccTabRefresh());
    QImage& pic = Picture->Picture();
    TCanvas canvas(&pic);
    FillBackground(canvas);
    SetFont(canvas, 36);
    DrawShadowText(W::AccTabResultsTitle(), 10, 692, 10, canvas, clYellow, 'c');
    SetFont(canvas, 24);
    const QString labels[9] = {
        W::AccTabGame(),         W::AccTabPlayer(),      W::AccTabRating(),
        W::AccTabPlace(),        W::AccTabPlayedGames(), W::AccTabBestScore(),
        W::AccTabPlayedCycles(), W::AccTabCurrentDeal(), W::AccTabCurrentScore()};
    const TQivGame& g = Game.CurrentGame;
    // All values are built below in any case, and this flag alone decides whether they are shown.
    const bool show = !Online.CurrentUser.Nick.empty() && links_.GameRecordReadOk &&
                      Game.UserState > UserStates::SignedOut;
    const QString values[9] = {QString::fromUtf8(TitleTexts[CurrentLanguage()]),
                               Text8(Online.CurrentUser.Nick),
                               FormatRating(g.Rating),
                               QString::number(g.Place),
                               QString::number(g.Kon),
                               QString::number(g.Best),
                               QString::number(g.Sessions),
                               QString::number(g.KonL),
                               QString::number(g.Score)};
    for (int i = 0; i < 9; ++i) {
        const int top = 60 + 35 * i, bottom = 95 + 35 * i;
        const TColor colour = i % 2 == 0 ? RowCyan : RowBlue;
        DrawBand(canvas, colour, 10, top, 350, bottom);
        DrawBand(canvas, colour, 350, top, 692, bottom);
        canvas.Pen.Color = clMaroon;
        canvas.Brush.Style = TBrushStyle::bsClear;
        // The left frame runs to 351 and the right one starts at 350, so the two cells share one
        // dividing line instead of showing two. The rows overlap by a pixel in the same way.
        canvas.Rectangle(10, top, 351, bottom + 1);
        canvas.Rectangle(350, top, 693, bottom + 1);
        canvas.Font.Color = clRed;
        const int y = 65 + 35 * i;
        canvas.TextOut(20, y, labels[i] + QLatin1Char(':'));
        if (i == 0 || show) {
            DrawTextRight(values[i], 682, y, canvas);
        } else if (!links_.GameRecordReadOk) {
            DrawTextCentered(NoConnect, 350, 692, y, canvas);
        }
    }
    DrawBadges(canvas);
    Picture->update();
}

// Reads the record first and the place second, since the place is asked for by the rating that has
// just arrived. For a signed-out member it only redraws.
void TResultsTab::ButtonRef2Click() {
    if (Game.UserState > UserStates::SignedOut) {
        const TQivUser& u = Online.CurrentUser;
        ReadGameRecord(SharedWebClient(), Url(), u.Nick, u.Pw, Online.GameKeyPrefix,
                       Game.CurrentGame, links_.GameRecordReadOk);
        if (links_.GameRecordReadOk) {
            bool ok = false;
            Game.CurrentGame.Place = ReadPlaceByRating(
                SharedWebClient(), Url(), Online.GameKeyPrefix, Game.CurrentGame.Rating, ok);
            // The place's outcome replaces the record's, so when the place query fails the whole
            // tab shows "No Connect" and not fresh figures beside an unknown place.
            links_.GameRecordReadOk = ok;
        }
    }
    DrawResultsTab();
}

// ---- Tab 3: Top 10 ----

TTopTenTab::TTopTenTab(QWidget* page, TAccountTabLinks links)
    : TAccountTab(page, QStringLiteral("ImageN3")), links_(links) {
    ButtonRef3 = MakeButton(QStringLiteral("ButtonRef3"), QRect(250, 410, 200, 30),
                            [this] { ButtonRef3Click(); });
}

void TTopTenTab::DrawTopTenTab() {
    ButtonRef3->setText(W::AccTabRefresh());
    QImage& pic = Picture->Picture();
    TCanvas canvas(&pic);
    FillBackground(canvas);
    SetFont(canvas, 36);
    DrawShadowText(W::AccTabTopTenTitle(), 10, 692, 10, canvas, clYellow, 'c');
    SetFont(canvas, 20);
    const QString heads[6] = {QStringLiteral("\u2116"), W::AccTabNick(), QStringLiteral("C"),
                              W::AccTabSex(),           W::AccTabCity(), W::AccTabRating()};
    // The left edges of the six columns, with the right edge of the last one at the end. Column c
    // lies between bounds[c] and bounds[c + 1], so moving bounds[4] widens the sex column and
    // narrows the city column at once.
    int bounds[7] = {10, 50, 250, 300, 350, 550, 692};
    // A heading too long for the sex column even at its readable floor
    // ("Geschlecht") takes the room it needs from the city column.
    const QFont small = FitReadableFont(canvas.Font.Q(), heads[3], 50 - 4);
    const int sexWidth = QFontMetrics(small).horizontalAdvance(heads[3]) + 4;
    // The cap at 450 leaves the city column at least 100 pixels. A heading that needs 80 puts the
    // edge at 380, and sexX becomes 300 + 40 - 7 = 333.
    if (sexWidth > 50) bounds[4] = std::min(300 + sexWidth, 450);
    const int sexX = bounds[3] + (bounds[4] - bounds[3]) / 2 - 7; // 318 in a 50 px column
    // Row 0 is the heading, and rows 1 to 10 use the same number as their entry in RatingTopTen,
    // so there is no shift between the two.
    for (int i = 0; i <= 10; ++i) {
        const int top = 60 + 30 * i, bottom = 90 + 30 * i, y = 65 + 30 * i;
        const TColor colour = i == 0 ? RowBlue : i % 2 == 1 ? RowGreen : RowCyan;
        for (int c = 0; c < 6; ++c) {
            DrawBand(canvas, colour, bounds[c], top, bounds[c + 1], bottom);
            canvas.Pen.Color = clMaroon;
            canvas.Brush.Style = TBrushStyle::bsClear;
            canvas.Rectangle(bounds[c], top, bounds[c + 1] + 1, bottom + 1);
        }
        canvas.Font.Color = clRed;
        // Each text between its cell's frame lines.
        auto cell = [&](int c) { return TRect{bounds[c] + 2, y, bounds[c + 1] - 1, top + 30}; };
        if (i == 0) {
            for (int c = 0; c < 6; ++c)
                DrawTextInRoom(heads[c], cell(c), canvas, 'c');
            continue;
        }
        if (!links_.TopTenReadOk) {
            // After a failed read the message stands in the nick column of all ten rows, and
            // entries from an earlier read are not shown.
            DrawTextInRoom(NoConnect, cell(1), canvas, 'c');
            continue;
        }
        const TQivTop10& row = Online.RatingTopTen[i];
        // With fewer than ten members in the list, the remaining rows keep their bands and frames
        // but stay empty.
        if (row.Nick.empty()) continue;
        DrawTextInRoom(QString::number(i) + QLatin1Char('.'), cell(0), canvas, 'c');
        DrawTextInRoom(Text8(row.Nick), {55, y, bounds[2] - 1, top + 30}, canvas, 'l');
        DrawCountryFlag(row.Country, 268, 30 * i + 70, canvas);
        DrawSexIcon(std::string(1, row.Sex), sexX, 30 * i + 68, canvas);
        // Set again because the flag and the sex icon were drawn on the same canvas; the two texts
        // below must not depend on the brush and colour they leave behind.
        canvas.Brush.Style = TBrushStyle::bsClear;
        canvas.Font.Color = clRed;
        DrawTextInRoom(Text8(row.City), {bounds[4] + 5, y, bounds[5] - 1, top + 30}, canvas, 'l');
        DrawTextInRoom(FormatRating(row.Rating), {bounds[5] + 2, y, 687, top + 30}, canvas, 'r');
    }
    DrawBadges(canvas);
    Picture->update();
}

// Needs no signed-in member. Entry 1 of the list also supplies the nick, sex and city on the
// president tab, so that tab shows the new leader's when it is next drawn.
void TTopTenTab::ButtonRef3Click() {
    ReadTopTen(SharedWebClient(), Url(), Online.GameKeyPrefix, Online.RatingTopTen,
               links_.TopTenReadOk);
    DrawTopTenTab();
}

// ---- Tab 4: Qivs ----

TQivsTab::TQivsTab(QWidget* page) : TAccountTab(page, QStringLiteral("ImageN4")) {
    ButtonRef4 = MakeButton(QStringLiteral("ButtonRef4"), QRect(287, 140, 128, 30),
                            [this] { ButtonRef4Click(); });
    ButtonQivsAddMe = MakeButton(QStringLiteral("ButtonQivsAddMe"), QRect(20, 200, 395, 30),
                                 [this] { ButtonQivsAddMeClick(); });
    ButtonQivsAddUs = MakeButton(QStringLiteral("ButtonQivsAddUs"), QRect(495, 187, 190, 30),
                                 [this] { ButtonQivsAddUsClick(); });
    SpinQivsAddUs = new QSpinBox(this);
    SpinQivsAddUs->setObjectName(QStringLiteral("SpinQivsAddUs"));
    SpinQivsAddUs->setGeometry(495, 97, 190, 30);
    // Nothing can be entered until DrawQivsTab sets the upper limit to the member's balance.
    SpinQivsAddUs->setRange(0, 0);
    EditQivsAddUs = new QLineEdit(this);
    EditQivsAddUs->setObjectName(QStringLiteral("EditQivsAddUs"));
    EditQivsAddUs->setGeometry(495, 142, 190, 30);
    // The same limit as ValidateAccountField sets for a nick.
    EditQivsAddUs->setMaxLength(12);
    for (QWidget* w :
         {static_cast<QWidget*>(SpinQivsAddUs), static_cast<QWidget*>(EditQivsAddUs)}) {
        QFont f(QStringLiteral("Comic Sans MS"));
        f.setPixelSize(18);
        f.setBold(true);
        w->setFont(f);
        QPalette p = w->palette();
        p.setColor(QPalette::Text, ToQColor(clRed));
        p.setColor(QPalette::Base, ToQColor(0xC8FFFF));
        w->setPalette(p);
    }
    RxGIFAnD = new TGifAnimator(this);
    RxGIFAnD->setObjectName(QStringLiteral("RxGIFAnD"));
    RxGIFAnD->setGeometry(40, 260, 128, 128);
    // Each change is stored in AccountTabs and the tab is redrawn, because the redraw is what
    // decides whether the transfer button may be used. While DrawQivsTab fills the box itself,
    // filling_ stops the handler; without it the draw would call itself again.
    connect(SpinQivsAddUs, &QSpinBox::valueChanged, this, [this](int value) {
        if (filling_) return;
        AccountTabs.TransferAmount = value;
        DrawQivsTab();
    });
    connect(EditQivsAddUs, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (filling_) return;
        AccountTabs.TransferNick = CodePage::FromUnicode(text);
        DrawQivsTab();
    });
}

void TQivsTab::showEvent(QShowEvent* e) {
    if (!e->spontaneous()) {
        // The animation is loaded anew each time the program shows the tab, and it starts only if
        // the load succeeded.
        if (RxGIFAnD->LoadFromResource(QStringLiteral("GQivsGIF"))) RxGIFAnD->SetAnimate(true);
    }
    TAccountTab::showEvent(e);
}

// Sets the controls and then paints the balance, all from the shared state. Refreshing and
// refilling need a state above SignedOut, while a transfer needs SignedIn and at least one Qiv.
// The transfer button also wants an amount of 1 or more and a recipient other than the member.
void TQivsTab::DrawQivsTab() {
    const TQivUser& u = Online.CurrentUser;
    const int32_t balance = u.R04;
    ButtonQivsAddMe->setText(W::AccTabAddQivs());
    ButtonQivsAddUs->setText(W::AccTabTransferQivs());
    ButtonRef4->setText(W::AccTabRefresh());
    ButtonRef4->setEnabled(Game.UserState > UserStates::SignedOut);
    ButtonQivsAddMe->setEnabled(Game.UserState > UserStates::SignedOut);
    const bool canTransfer = Game.UserState >= UserStates::SignedIn && balance >= 1;
    EditQivsAddUs->setEnabled(canTransfer);
    SpinQivsAddUs->setEnabled(canTransfer);
    ButtonQivsAddUs->setEnabled(canTransfer && AccountTabs.TransferAmount >= 1 &&
                                !AccountTabs.TransferNick.empty() &&
                                AccountTabs.TransferNick != u.Nick);
    {
        // Filling the form must not come back here through its handlers.
        filling_ = true;
        // The range goes first because a spin box cuts its value to the range. With a balance of
        // 50 and a stored amount of 80 the box shows 50, while AccountTabs keeps 80, as the
        // handler is held off.
        SpinQivsAddUs->setRange(0, std::max(0, balance));
        SpinQivsAddUs->setValue(AccountTabs.TransferAmount);
        const QString nick = Text8(AccountTabs.TransferNick);
        // Set only when it differs: this runs at each keystroke, and setText would throw the
        // cursor to the end of the edit.
        if (EditQivsAddUs->text() != nick) EditQivsAddUs->setText(nick);
        filling_ = false;
    }
    SpinQivsAddUs->setToolTip(W::AccTabTransferAmount());
    EditQivsAddUs->setToolTip(W::AccTabTransferNick());

    QImage& pic = Picture->Picture();
    TCanvas canvas(&pic);
    FillBackground(canvas);
    const QImage coin = AccountPicture(QStringLiteral("GQivs128"));
    if (!coin.isNull()) canvas.Draw(20, 20, coin);
    const QImage coinT = AccountPicture(QStringLiteral("GQivsT128"));
    if (!coinT.isNull()) canvas.Draw(287, 5, coinT);
    const TBalanceFont bf = BalanceFont(balance);
    SetFont(canvas, bf.Height);
    DrawShadowText(QString::number(balance), 287, 415, 35 + bf.Dy, canvas, clYellow, 'c');
    // Four bands of 45 pixels from y 45 to 225, behind the heading, the spin box at 97, the edit
    // at 142 and the button at 187. The controls have fixed places from the constructor, so the
    // two must move together.
    for (int i = 1; i <= 4; ++i)
        DrawBand(canvas, i % 2 == 1 ? RowCyan : RowBlue, 485, 45 * i, 695, 45 * i + 45);
    SetFont(canvas, 30);
    canvas.Font.Color = clRed;
    DrawTextCentered(W::AccTabTransfer(), 485, 695, 52, canvas);
    Picture->update();
}

void TQivsTab::ButtonRef4Click() {
    if (Game.UserState <= UserStates::SignedOut) return;
    // A transfer an earlier click could not tell is finished first, so the
    // balance shown is the one it leaves.
    FinishPendingWrites();
    bool ok = false;
    const int32_t balance = ReadQivsBalance(SharedWebClient(), Url(), Online.CurrentUser.Nick, ok);
    // A failed read keeps the last known balance instead of showing a wrong one.
    if (ok) Online.CurrentUser.R04 = balance;
    DrawQivsTab();
}

void TQivsTab::ButtonQivsAddMeClick() {
    if (Game.UserState <= UserStates::SignedOut) return;
    // Copies the nick, a "#" and the refill word before the message about the payment comment
    // appears, so the text is ready to paste on the payment page. This click changes no balance
    // itself.
    if (QClipboard* clip = QGuiApplication::clipboard())
        clip->setText(Text8(Online.CurrentUser.Nick) + QLatin1Char('#') + W::AccTabRefill());
    ShowLinkMessage(W::AccTabPayComment(), W::AccTabPayCredited());
    // Only an http or https page is ever opened.
    OpenLink(Text8(AccountTabs.PaymentPage + "100"));
}

// Sends Qivs to another member in a fixed order: check what is known locally, ask the user, settle
// earlier writes, read both balances, keep a record, send, and read the own balance again. The
// steps sit in a lambda so that each early return still ends in the redraw at the bottom.
void TQivsTab::ButtonQivsAddUsClick() {
    TQivUser& u = Online.CurrentUser;
    // Taken from the controls once more, since the stored amount can differ from the one shown:
    // DrawQivsTab may have cut the box to a smaller balance without storing it.
    AccountTabs.TransferAmount = SpinQivsAddUs->value();
    AccountTabs.TransferNick = CodePage::FromUnicode(EditQivsAddUs->text());
    const int32_t amount = AccountTabs.TransferAmount;
    const std::string& to = AccountTabs.TransferNick;
    [&] {
        // A quick check against the balance last read, which spares the user the question and the
        // program the requests. The one that counts comes after the fresh read below.
        if (u.R04 < amount) {
            ShowLinkMessage(W::AccTabNotEnough());
            return;
        }
        if (amount == 0) {
            ShowLinkMessage(W::AccTabEmptyTransfer());
            return;
        }
        if (amount < 0) return;
        const QString ask = W::AccTabTransferAsk() + QStringLiteral(" \"") + Text8(to) +
                            QStringLiteral("\" ") + QString::number(amount) +
                            QStringLiteral(" Qivs?");
        if (Dialogs::MessageDlg(ask, Dialogs::MsgType::Confirmation,
                                Dialogs::mbYes | Dialogs::mbNo) != Dialogs::Result::Yes)
            return;
        WebClient& http = SharedWebClient();
        const std::string url = Url();
        // What an earlier click left unsettled is finished first; while a
        // transfer of this member still cannot be told, no other goes out,
        // as its balances would no longer tell either.
        FinishPendingWrites();
        if (PendingWrites::BalancePending(u.Nick)) {
            ShowLinkMessage(W::PendingWriteWaits());
            return;
        }
        bool ok = false;
        const int32_t balance = ReadQivsBalance(http, url, u.Nick, ok);
        // Stored even if the transfer stops afterwards, so the redraw shows the fresh balance.
        if (ok) u.R04 = balance;
        if (!ok) {
            ShowLinkMessage(NoConnectBang);
            return;
        }
        // Checked again because the balance may have dropped since it was last read, through a
        // purchase elsewhere or a pending transfer just finished.
        if (u.R04 < amount) {
            ShowLinkMessage(W::AccTabNotEnough());
            return;
        }
        // The recipient's balance before: a credit whose reply is lost is
        // then told by the balance, and never made twice or left undebited.
        bool known = false, noMember = false;
        const int32_t before = ReadQivsBalance(http, url, to, known, &noMember);
        if (!known) {
            // The two failures are kept apart: noMember means the recipient does not exist,
            // anything else counts as a failed connection. Nothing has been sent at this point.
            ShowLinkMessage(noMember ? W::AccTabNoMember() : NoConnectBang);
            return;
        }
        // Kept before it is sent: what this click cannot tell is finished
        // at the next chance.
        TPendingWrite transfer;
        // The record holds what is needed to judge the transfer later. With an amount of 20 and
        // ToBefore 5, a recipient's balance of 25 speaks for a credit that arrived and 5 for one
        // that did not. Step starts at "credit": the recipient's side comes first.
        transfer.Kind = PendingKind::Transfer;
        transfer.Set("From", u.Nick);
        transfer.Set("To", to);
        transfer.Set("Amount", amount);
        transfer.Set("FromBefore", u.R04);
        transfer.Set("ToBefore", before);
        transfer.Set("Step", "credit");
        const std::string id = PendingWrites::Keep(transfer);
        if (id.empty()) {
            // Not kept, not sent: a lost reply could not be settled.
            ShowLinkMessage(NoConnectBang);
            return;
        }
        // Keep gives out the id, so it can be added only now; it ties this copy to the kept
        // record.
        transfer.Set("Id", id);
        const TTransferEnd end = AdvanceTransfer(transfer, false);
        bool reread = false;
        // Read again however the transfer ended, so the balance comes from the server and is not
        // worked out here. The settling object lives for this one read only, and if the read fails
        // the balance read before the transfer stays.
        const int32_t after = [&] {
            const HttpSettling settling;
            return ReadQivsBalance(http, url, u.Nick, reread);
        }();
        if (reread) u.R04 = after;
        // The recipient's balance was read a moment before, so a credit
        // that did not arrive is a failed connection; one that cannot be
        // told was told by the flow.
        if (end != TTransferEnd::Untold)
            ShowLinkMessage(end == TTransferEnd::Done ? W::AccTabTransferOk() : NoConnectBang);
    }();
    DrawQivsTab();
}

// ---- Tab 5: About me ----

std::function<void(QWidget*)> TAboutMeTab::OpenProfileEditor = [](QWidget* parent) {
    (new TFAcc2(parent ? parent->window() : nullptr))->exec();
};

TAboutMeTab::TAboutMeTab(QWidget* page) : TAccountTab(page, QStringLiteral("ImageN5")) {
    ButtonAva1 = MakeButton(QStringLiteral("ButtonAva1"), QRect(10, 340, 240, 30),
                            [this] { ButtonAva1Click(); });
}

// Bands and icons are drawn in every state, but the texts only for a member above SignedOut, so
// nothing of a former member is left in the rows after signing out.
void TAboutMeTab::DrawAboutMeTab() {
    ButtonAva1->setText(W::AccTabRefresh());
    ButtonAva1->setEnabled(Game.UserState > UserStates::SignedOut);
    QImage& pic = Picture->Picture();
    TCanvas canvas(&pic);
    FillBackground(canvas);
    const TQivUser& u = Online.CurrentUser;
    DrawMemberPhoto(canvas, Online.OwnAvatarLoaded, Online.OwnAvatar, u.Sex, 10, 30);
    SetFont(canvas, 22);
    for (int i = 1; i <= 14; ++i) {
        DrawBand(canvas, i % 2 == 1 ? RowCyan : RowBlue, 260, 31 * (i - 1) + 10, 700, 31 * i + 10);
        const QImage icon = RowIcon(ProfileRows[i - 1].Icon);
        // The band begins at 31 * i - 21, so the 27-pixel icon has 2 pixels free above and below
        // in a row of 31.
        if (!icon.isNull()) canvas.Draw(265, 31 * i - 19, icon);
        if (Game.UserState > UserStates::SignedOut) {
            canvas.Brush.Style = TBrushStyle::bsClear;
            canvas.Font.Color = clRed;
            canvas.TextOut(300, 31 * i - 17, Text8(u.Info.*ProfileRows[i - 1].Field));
        }
    }
    Picture->update();
}

void TAboutMeTab::ButtonAva1Click() {
    if (Game.UserState <= UserStates::SignedOut) return;
    // The editor is held in a replaceable function and is skipped when that is empty. The default
    // one runs with exec, which returns only when the window is closed, so the reading and drawing
    // below see the edited profile.
    if (OpenProfileEditor) OpenProfileEditor(this);
    // The signed-in member may be the president.
    ReadPresident();
    DrawAboutMeTab();
}

// ---- Tab 6: President ----

TPresidentTab::TPresidentTab(QWidget* page) : TAccountTab(page, QStringLiteral("ImageN6")) {
    // Without tracking, Qt reports moves only while a button is held, and the hand cursor would
    // not appear on hovering.
    Picture->setMouseTracking(true);
    Picture->OnMouseMove = [this](QPoint p, Qt::KeyboardModifiers) {
        Picture->setCursor(PresidentRowsArea(p.x(), p.y()) ? HandCursor() : ArrowCursor());
    };
    Picture->OnMouseUp = [this](Qt::MouseButton, QPoint p, Qt::KeyboardModifiers) {
        PictureMouseUp(p.x(), p.y());
    };
}

// Joins two sources: the nick, city and sex come from entry 1 of the top ten, the names and the
// twelve rows from PresidentInfo, which ReadPresident fills.
void TPresidentTab::DrawPresidentTab() {
    QImage& pic = Picture->Picture();
    TCanvas canvas(&pic);
    FillBackground(canvas);
    const TQivTop10& top = Online.RatingTopTen[1];
    const TInfo14& info = Online.PresidentInfo;
    SetFont(canvas, 24);
    DrawShadowText(W::AccTabPresidentOfOrder() + QStringLiteral(" \"") +
                       QString::fromUtf8(TitleTexts[CurrentLanguage()]) + QLatin1Char('"'),
                   0, 700, 10, canvas, clYellow, 'c');
    DrawMemberPhoto(canvas, Online.PresidentAvatarLoaded, Online.PresidentAvatar, top.Sex, 10, 40);
    SetFont(canvas, 22);
    canvas.Brush.Style = TBrushStyle::bsClear;
    canvas.Font.Color = clRed;
    DrawTextCentered(Text8(info.Name1), 10, 250, 331, canvas);
    DrawTextCentered(Text8(info.Name2), 10, 250, 351, canvas);
    DrawTextCentered(Text8(top.Nick), 10, 250, 371, canvas);
    DrawTextCentered(Text8(top.City), 10, 250, 391, canvas);
    for (int i = 1; i <= 12; ++i) {
        // Row 1 spans 40 to 71 and row 12 ends at 412, the same limits PresidentRowAt and
        // PresidentRowsArea test.
        DrawBand(canvas, i % 2 == 1 ? RowCyan : RowBlue, 260, 31 * i + 9, 700, 31 * i + 40);
        const QImage icon = RowIcon(PresidentIcons[i - 1]);
        if (!icon.isNull()) canvas.Draw(265, 31 * i + 11, icon);
        canvas.Brush.Style = TBrushStyle::bsClear;
        canvas.Font.Color = clRed;
        canvas.TextOut(300, 31 * i + 13, Text8(PresidentRowText(info, i)));
    }
    Picture->update();
}

// Turns a click into a row and acts on its text. At (300, 150) the row is 4, as 133 < 150 < 164,
// so the web site is opened; at y 90 it is row 2, and the telephone is copied.
void TPresidentTab::PictureMouseUp(int x, int y) {
    const int row = PresidentRowAt(x, y);
    if (row == 0) return;
    const QString text = Text8(PresidentRowText(Online.PresidentInfo, row));
    if (PresidentRowOpens(row)) {
        // Another member's text: opened only when it is a web address.
        if (IsHttpUrl(text)) OpenLink(text);
        // Leaves here even when nothing was opened, so text in a web row that is no address is
        // neither opened nor copied.
        return;
    }
    if (QClipboard* clip = QGuiApplication::clipboard()) clip->setText(text);
    ShowLinkMessage(W::AccTabCopied());
}
