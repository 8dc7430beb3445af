/*
 * Lays out and paints a window that offers one score to a shared table, and follows the sending
 * until its outcome is known. What it shows lives in the globals Core and Game, which
 * DrawScoreCard reads afresh, so a change there appears only after the card is drawn again.
 * Opening sets fonts and captions, lets the base class show, then draws caption, icon and card,
 * decides on the send button and queues the passport prompt. A send counts matching rows, keeps a
 * journal entry and only then writes; PendingSend ties a failed try to the next one.
 */
#include "online/ScoreWriteWindow.h"

#include "core/CoreState.h"
#include "core/DrawHelpers.h"
#include "core/FontScale.h"
#include "core/Fonts.h"
#include "core/GifAnimator.h"
#include "core/ImageControl.h"
#include "core/LinkMessage.h"
#include "core/NewControls.h"
#include "core/Resources.h"
#include "core/SkinButton.h"
#include "core/Word.h"
#include "engine/GameState.h"
#include "online/Countries.h"
#include "online/CountryFlags.h"
#include "online/PassportPort.h"
#include "online/PendingWrites.h"
#include "online/ServerTables.h"
#include "online/WebTransport.h"
#include "platform/CodePage.h"
#include "words/Words.generated.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QLoggingCategory>
#include <QMetaObject>
#include <QShowEvent>
#include <algorithm>
#include <optional>

Q_LOGGING_CATEGORY(lcServerWrite, "zorvak.online.serverwrite")

namespace {

constexpr int WindowWidth = 325;
constexpr int PurpleCardTop = 100;
constexpr int PurpleCardHeight = 300;
constexpr int GreyCardHeight = 400;

// All positions are in window coordinates, GifAt included. DrawScoreCard turns the animation's
// place into card coordinates before comparing it with text.
struct TWriteLayout {
    int ClientHeight;
    int CardTop, CardHeight;
    int ButtonTop[3];
    QPoint GifAt;
};

// The numbers of a look depend on each other, so move them together. For Grey1 the card ends at 65
// + 400 = 465, the buttons of height 30 start at 470 and step by 35, and the last ends at 570,
// five pixels above the bottom. The animation sits 50 below the card's top in the grey looks; in
// the purple one it ends at 20 + 75 = 95, above the card at 100.
TWriteLayout WriteLayout(TWindowLook look) {
    switch (look) {
    case TWindowLook::Grey1:
        return {575, 65, GreyCardHeight, {470, 505, 540}, {215, 115}};
    case TWindowLook::Grey2:
        return {590, 80, GreyCardHeight, {485, 520, 555}, {215, 130}};
    case TWindowLook::Grey3:
        return {625, 115, GreyCardHeight, {520, 555, 590}, {215, 165}};
    case TWindowLook::Purple:
        break;
    }
    return {525, PurpleCardTop, PurpleCardHeight, {415, 450, 485}, {250, 20}};
}

// Where each line of the card stands: the grey looks' y, the purple look's.
struct TCardRows {
    int Nick, NickText, SexIcon, Place, PlaceText, Flag, Score, ScoreText, Rank, RankText;
};
// Values follow the field order, which is not top to bottom: SexIcon at 90 comes after NickText at
// 110. Each purple row is the grey one less 50, so a row moved in one set should move in the
// other.
constexpr TCardRows GreyRows{60, 110, 90, 150, 195, 180, 235, 257, 295, 317};
constexpr TCardRows PurpleRows{10, 60, 40, 100, 145, 130, 185, 207, 245, 267};

} // namespace

TFormServerWrite::TFormServerWrite(QWidget* parent)
    : TSecondaryWindow(QStringLiteral("FormServerWrite"), QStringLiteral("ServerW"), parent,
                       QStringLiteral("GIcon48WT")) {
    // The constructor starts from the purple size, 325 by 525; DesignSize gives the height for
    // each look from the same table.
    designedSize_ = QSize(WindowWidth, WriteLayout(TWindowLook::Purple).ClientHeight);
    IconAt = QPoint(32, 28);
    IconFrames = 20;
    EscCloses = false;

    Image0->SetBounds(55, 0, 265, 48);
    Image1 = NewOpaqueImage(this, QStringLiteral("Image1"), 5, 5, 48, 48);
    Image2 = NewOpaqueImage(this, QStringLiteral("Image2"), 5, PurpleCardTop, CardWidth,
                            PurpleCardHeight);
    RxGIFAn1 = new TGifAnimator(this, QStringLiteral("RxGIFAn1"));
    RxGIFAn1->setGeometry(215, 130, 60, 75);

    Button1 = NewSkinButton(this, QStringLiteral("Button1"));
    OnButtonClick(Button1, [this] { SendScoreToTopTen(); });
    Button2 = NewSkinButton(this, QStringLiteral("Button2"));
    // Connected directly, unlike the other two buttons, and Button2Click itself plays the sound
    // and runs the click effect.
    connect(Button2, &QAbstractButton::clicked, this, [this] { Button2Click(); });
    Button3 = NewSkinButton(this, QStringLiteral("Button3"));
    OnButtonClick(Button3, [this] { close(); });
}

TFormServerWrite::~TFormServerWrite() = default;

QSize TFormServerWrite::DesignSize(TWindowLook look) const {
    return {WindowWidth, WriteLayout(look).ClientHeight};
}

TCaptionArt TFormServerWrite::CaptionArt() const {
    TCaptionArt art;
    art.Design1Picture = QStringLiteral("WorldTopTen2");
    art.CapWidth = 280;
    art.CapText = W::ServerWriteTitle();
    art.CapTextY = 12;
    art.CapFontSize = 36;
    art.Ribbon = QStringLiteral("GLenta380x120");
    art.Design3Picture = QStringLiteral("GFormServerWL");
    art.Design3At = QPoint(0, -14);
    // RedrawResizedCaption scales its plate to 64 and its ribbon to 100 high, and repeats the -14
    // offset of Design3At; keep the two places in step.
    art.Heights[0] = 48;
    art.Heights[1] = 64;
    art.Heights[2] = 100;
    return art;
}

// Places the parts but paints nothing on the card. DrawScoreCard relies on the positions of Image2
// and RxGIFAn1 set here, so it has to run after this.
void TFormServerWrite::LayoutForLook(TWindowLook look) {
    const bool purple = look == TWindowLook::Purple;
    const TWriteLayout l = WriteLayout(look);
    Image1->setVisible(!purple);
    if (!purple) {
        Image0->SetBounds(55, 0, 265, Image0->height());
        Panel1->setGeometry(5, l.CardTop - 8, 315, 4);
    }
    Image2->SetBounds(5, l.CardTop, CardWidth, l.CardHeight);
    RxGIFAn1->setGeometry(l.GifAt.x(), l.GifAt.y(), 60, 75);
    TQivCardsButton* buttons[3] = {Button1, Button2, Button3};
    for (int i = 0; i < 3; ++i) {
        buttons[i]->setGeometry(5, l.ButtonTop[i], 315, 30);
        // The purple skin keeps its text white here.
        if (purple) buttons[i]->SetFontColor(clWhite);
    }
}

void TFormServerWrite::SetFonts() {
    setFont(SerifFont(20));
    const QFont buttons = SerifFont(24, true);
    for (TQivCardsButton* b : {Button1, Button2, Button3})
        b->setFont(buttons);
}

void TFormServerWrite::FillCaptions() {
    setWindowTitle(W::ServerWriteTitle());
    Button1->setText(W::ServerWriteSend());
    Button2->setText(W::ScoreChatPassport());
    Button3->setText(W::ScoreChatClose());
}

// Must run after the base class's show handler, since it wipes what that drew into Image0 and
// paints over it. Pictures that fail to load are skipped: Grey2 then has its text on the plain
// button face.
void TFormServerWrite::RedrawResizedCaption() {
    // The plates of these designs are drawn narrower than they are made.
    if (Look() != TWindowLook::Grey2 && Look() != TWindowLook::Grey3) return;
    QImage& pic = Image0->Picture();
    TCanvas canvas(&pic);
    canvas.Brush.Color = clBtnFace;
    canvas.Brush.Style = TBrushStyle::bsSolid;
    canvas.FillRect({0, 0, pic.width(), pic.height()});
    // The caption the base drew here is gone.
    ForgetPaintedTexts(&pic);
    if (Look() == TWindowLook::Grey2) {
        QImage plate = OptionalPng(QStringLiteral("GCap280"));
        if (!plate.isNull()) {
            ResizePngBilinear(plate, 265, 64);
            canvas.Draw(0, 0, plate);
        }
        canvas.TransparentText = true;
        canvas.Brush.Style = TBrushStyle::bsClear;
        for (const TSpanText& t : ServerWriteCaption()) {
            canvas.Font.SetQ(t.Font);
            DrawShadowText(t.Text, t.X1, t.X2, t.Y, canvas, clYellow, 'c');
        }
    } else {
        QImage ribbon = OptionalPng(QStringLiteral("GLenta380x120"));
        if (!ribbon.isNull()) {
            ResizePngBilinear(ribbon, 265, 100);
            canvas.Draw(0, 0, ribbon);
        }
        QImage name =
            OptionalPng(QStringLiteral("GFormServerWL"), QString::fromLatin1(GraphicsLibrary));
        if (!name.isNull()) {
            ResizePngBilinear(name, 265, 100);
            // Drawn after the ribbon so that the lettering lies on top of it.
            canvas.Draw(0, -14, name);
        }
    }
    Image0->update();
}

// Tries one line first and splits only if the text is still too wide in the font FitReadableFont
// gives. The caller gets one or two spans, each with its own text, font and top edge, ready to
// draw centred between X1 and X2.
std::vector<TSpanText> ServerWriteCaption() {
    TSpanText t;
    t.Text = W::ServerWriteTitle().toUpper();
    // Between the diamonds at the plate's ends (17 pixels in on the plate
    // as made, 265 of its 280 pixels drawn), less the shadow's pixel.
    t.X1 = 24;
    t.X2 = 265 - 24;
    t.Y = 12;
    t.Align = 'c';
    const QFont given = SerifFont(36, true);
    // 241 - 24 - 1 leaves 216 pixels for the text.
    const int room = t.X2 - t.X1 - 1;
    t.Font = FitReadableFont(given, t.Text, room);
    // Looks for a space from just before the middle, so the halves come out near in length. "WORLD
    // TOP TEN" has 13 characters, the search starts at 13 / 2 - 1 = 5 and finds the space after
    // "WORLD". With no space from there on, the last earlier one serves; with none at all the
    // caption stays one line, however wide.
    int space = t.Text.indexOf(QLatin1Char(' '), std::max(0, int(t.Text.size()) / 2 - 1));
    if (space < 0) space = t.Text.lastIndexOf(QLatin1Char(' '));
    if (TextFits(t.Font, t.Text, room) || space < 0) return {t};
    // Too wide for one line at the readable floor: two lines within the
    // plate's inner frame (rows 10 to 53), each between the diamonds.
    TSpanText first = t, second = t;
    first.Text = t.Text.left(space).trimmed();
    second.Text = t.Text.mid(space + 1).trimmed();
    // The caption is capitals: each line's ink is its cap height, and the
    // lines stand on baselines set by it, centred in the frame.
    // A round letter's overshoot keeps a pixel off the frame above and below.
    constexpr int FrameTop = 12, FrameHeight = 40;
    QFont font = FitReadableFont(given, QStringList{first.Text, second.Text}, room);
    // The height of both lines' capitals and the gap between them. A cap height of 18 gives 36 + 4
    // = 40, which just fits; 19 gives 38 + 4 = 42, so the loop below takes the font down a pixel
    // at a time, stopping at the readable floor even if the lines are still too tall.
    const auto twoLines = [](const QFont& f) {
        const int cap = QFontMetrics(f).capHeight();
        return 2 * cap + std::max(3, cap / 4);
    };
    const int floor = ReadableFloorPixels(given);
    while (twoLines(font) > FrameHeight && FontPixels(font) > floor)
        font.setPixelSize(FontPixels(font) - 1);
    first.Font = second.Font = font;
    const QFontMetrics fm(font);
    const int cap = fm.capHeight(), gap = std::max(3, cap / 4);
    // With a cap height of 18 and a gap of 4 nothing is left to share out, so the baselines are 12
    // + 18 = 30 and 30 + 4 + 18 = 52. The zero limit keeps lines that are too tall from starting
    // above FrameTop. Y is the top of a line, hence the ascent taken off each baseline.
    const int firstBaseline = FrameTop + std::max(0, (FrameHeight - 2 * cap - gap) / 2) + cap;
    first.Y = firstBaseline - fm.ascent();
    second.Y = firstBaseline + gap + cap - fm.ascent();
    return {first, second};
}

// The fill comes first, so a missing picture leaves a plain square and the icon's clear parts show
// the window's colour.
void TFormServerWrite::DrawIcon() {
    QImage& pic = Image1->Picture();
    pic.fill(ToQColor(clBtnFace));
    const QImage icon = OptionalPng(QStringLiteral("Earth48"));
    if (!icon.isNull()) {
        TCanvas canvas(&pic);
        canvas.Draw(0, 0, icon);
    }
    Image1->update();
}

bool TFormServerWrite::SendAllowedOnShow() {
    return RatePassportText(Core.PassportNick, PassportNickText) >= 2 &&
           RatePassportText(Core.PassportCity, PassportCityText) >= 2;
}

// Stricter than the opening rule: a nick rated 2 may send when the window opens, but not after a
// visit through Button2, even if nothing was changed there.
bool TFormServerWrite::SendAllowedAfterEdit() {
    return RatePassportText(Core.PassportNick, PassportNickText) == 3 &&
           RatePassportText(Core.PassportCity, PassportCityText) >= 2;
}

// Repaints the whole card from the current passport, score and place, so it can be called again
// after any of them changes.
void TFormServerWrite::DrawScoreCard() {
    QImage& pic = Image2->Picture();
    TCanvas canvas(&pic);
    const bool purple = Look() == TWindowLook::Purple;
    if (purple) {
        pic.fill(Qt::black);
        // Shifted by the card's own position, so the card shows the piece of the background that
        // lies behind it and no seam is seen. Without a background it stays black.
        if (!Background.isNull()) canvas.Draw(-Image2->x(), -Image2->y(), Background);
    } else {
        pic.fill(ToQColor(clBtnFace));
        QImage scroll = OptionalPng(QStringLiteral("GSvitok"));
        if (!scroll.isNull()) {
            ResizePngBilinear(scroll, CardWidth, GreyCardHeight);
            canvas.Draw(0, 0, scroll);
        }
    }
    const TCardRows& y = purple ? PurpleRows : GreyRows;
    const TColor caption = purple ? ButtonFontColour : clMaroon;
    const TColor value = purple ? clYellow : clRed;
    canvas.Font.SetQ(SerifFont(24));
    canvas.TransparentText = true;
    canvas.Brush.Style = TBrushStyle::bsClear;
    // The club animation stands over the card: a line that would run under
    // it is centred in the room left of it instead.
    const QRect gif = RxGIFAn1->geometry().translated(-Image2->pos());
    auto line = [&](const QString& text, int top, TColor colour) {
        canvas.Font.Color = colour;
        const QFontMetrics fm(canvas.Font.Q());
        const int w = fm.horizontalAdvance(text);
        // The bounding rectangle is measured from the baseline's start, so it is moved to where
        // the centred text would begin and down by the ascent.
        const QRect ink =
            fm.tightBoundingRect(text).translated((CardWidth - w) / 2, top + fm.ascent());
        // isVisibleTo answers for the animation itself, even while the window is not yet on the
        // screen. In Grey1 the animation's left edge is at 215 - 5 = 210 on the card, so a line
        // that would touch it is kept within 0 to 208.
        if (!RxGIFAn1->isVisibleTo(this) || !ink.intersects(gif))
            DrawTextCentered(text, 0, CardWidth, top, canvas);
        else
            DrawTextInRoom(text, {0, top, gif.left() - 2, top + fm.height()}, canvas, 'c');
    };
    line(W::ServerWriteNick(), y.Nick, caption);
    line(CodePage::ToUnicode(Core.PassportNick), y.NickText, value);
    DrawSexIcon(Core.PassportSex, 149, y.SexIcon, canvas);
    line(W::ServerWriteCountry() + QStringLiteral(" & ") + W::ServerWriteCity(), y.Place, caption);
    line(CodePage::ToUnicode(Core.PassportCity), y.PlaceText, value);
    DrawCountryFlag(Core.PassportCountry, 150, y.Flag, canvas);
    line(W::ServerWriteYourScore() + QLatin1Char(':'), y.Score, caption);
    line(QString::number(Game.CycleScore), y.ScoreText, value);
    // -1 means no place yet, so both rank lines are left out until a send succeeds.
    if (Game.TopTenPlace != -1) {
        line(W::ServerWriteYourPlace() + QLatin1Char(':'), y.Rank, caption);
        line(QString::number(Game.TopTenPlace), y.RankText, value);
    }
    Image2->update();
}

void TFormServerWrite::SendScoreToTopTen() {
    // A send that failed may have reached the table with its reply lost: a
    // repeat reads the table first, and writes only when the row is not
    // there (nothing while the table cannot be read). The first send keeps
    // how many such rows the table held before.
    std::optional<TPendingWrite> pending =
        PendingSend.empty() ? std::nullopt : PendingWrites::Find(PendingSend);
    int32_t place = -1;
    bool ok = false;
    bool send = true;
    if (pending) {
        const TWriteOutcome held = SettleScore(*pending, place);
        if (held == TWriteOutcome::CannotTell) {
            // Moved by other rows too: not sent again, and no new send of
            // it either.
            PendingWrites::Drop(PendingSend);
            PendingSend.clear();
            Button1->setEnabled(false);
            ShowLinkMessage(W::PendingScoreUntold().arg(
                QString::number(Game.CycleScore), QString::fromStdString(pending->Get("Before")),
                QStringLiteral("?")));
            return;
        }
        // Landed means success without a second write, NotLanded asks for the write again. Any
        // other answer leaves both flags false: nothing is written, the player is told, and the
        // entry stays for the next press.
        ok = held == TWriteOutcome::Landed;
        send = held == TWriteOutcome::NotLanded;
    } else {
        TPendingWrite w;
        w.Kind = PendingKind::Score;
        w.Set("Nick", Core.PassportNick);
        w.Set("City", Core.PassportCity);
        w.Set("Country", Core.PassportCountry);
        w.Set("Sex", Core.PassportSex);
        w.Set("Score", Game.CycleScore);
        // The rows from before tell a lost reply: nothing is sent while the
        // table cannot be read.
        const int32_t before = ScoreRowsHeld(w);
        if (before < 0) {
            ShowLinkMessage(W::UnableToWriteResult());
            return;
        }
        w.Set("Before", before);
        // Kept before the write goes out, with the row count already in it, so a lost reply can be
        // told from a row that never arrived.
        PendingSend = PendingWrites::Keep(w);
        if (PendingSend.empty()) {
            // Not kept, not sent.
            ShowLinkMessage(W::UnableToWriteResult());
            return;
        }
        pending = w;
        // The id exists only once the entry is kept, so it is added to this copy, which
        // SettleScore may need below.
        pending->Set("Id", PendingSend);
    }
    if (send && !ok) {
        // The two "#" are R9 and R10, the empty values of a row; R10 goes out as "#*". The result
        // is -1 with ok false when the request fails or its reply has no number.
        place = WriteServerRecord(SharedWebClient(), Core.TopTenServer, TableDesktop,
                                  Core.PassportNick, Core.PassportCity, Core.PassportCountry,
                                  Game.CycleScore, Core.PassportSex, "#", "#", ok);
        // A failed reply does not prove a failed write, so the table is asked at once whether the
        // row is there.
        if (!ok) ok = SettleScore(*pending, place) == TWriteOutcome::Landed;
    }
    // The journal entry and PendingSend are left as they are on purpose: the next press then
    // begins with SettleScore and not with a blind second write.
    if (!ok) {
        ShowLinkMessage(W::UnableToWriteResult());
        return;
    }
    PendingWrites::Drop(PendingSend);
    PendingSend.clear();
    // Set before DrawScoreCard, which reads it for the rank lines.
    Game.TopTenPlace = place;
    Button1->setEnabled(false);
    DrawScoreCard();
    ScoreSent = true;
}

// The card and the rule are worked out after ShowPassport, so that they see the edited passport.
// ScoreSent keeps the button off once the score has gone out.
void TFormServerWrite::Button2Click() {
    PlayWavResource(QStringLiteral("WOpenFo"), false, Core.SoundOn);
    ClickEffect();
    if (auto* port = PortOf<TPassportPort>()) port->ShowPassport();
    DrawScoreCard();
    SendAllowed = SendAllowedAfterEdit();
    Button1->setEnabled(SendAllowed && !ScoreSent);
}

void TFormServerWrite::FirstShowPrompt() {
    if (!PassportPromptDue) return;
    // Cleared before the other checks, so the prompt is decided once for this window, whether or
    // not the passport is shown.
    PassportPromptDue = false;
    auto* passport = PortOf<TPassportPort>();
    if (Core.PassportNick != "Incognito" || !passport) return;
    passport->ShowPassport();
    DrawScoreCard();
    // The player has just named himself: the send button follows the new
    // passport, by the rule of the window's opening.
    SendAllowed = SendAllowedOnShow();
    Button1->setEnabled(SendAllowed && !ScoreSent);
}

void TFormServerWrite::showEvent(QShowEvent* e) {
    // A spontaneous show comes from the window system, for example when a minimized window is
    // restored; it gets the base handling alone and keeps the card and button state.
    const bool first = !e->spontaneous();
    if (first) {
        SetFonts();
        FillCaptions();
    }
    TSecondaryWindow::showEvent(e);
    if (!first) return;
    RedrawResizedCaption();
    DrawIcon();
    if (Look() == TWindowLook::Purple)
        RxGIFAn1->LoadFromResource(QStringLiteral("GifC"), QString::fromLatin1(GraphicsLibrary));
    else
        RxGIFAn1->LoadFromResource(QStringLiteral("GClubC"));
    // An animation that failed to load is empty and is not started, whatever the player's setting.
    RxGIFAn1->SetAnimate(Core.GifAnimationOn && !RxGIFAn1->Empty());
    DrawScoreCard();
    SendAllowed = SendAllowedOnShow();
    Button1->setEnabled(SendAllowed);
    // The prompt waits until the window stands on the screen.
    if (PassportPromptDue)
        QMetaObject::invokeMethod(
            this, [this] { FirstShowPrompt(); }, Qt::QueuedConnection);
}

void TFormServerWrite::closeEvent(QCloseEvent* e) {
    RxGIFAn1->SetAnimate(false);
    TSecondaryWindow::closeEvent(e);
}
