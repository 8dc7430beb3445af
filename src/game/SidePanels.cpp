/*
 * Draws what surrounds the main window's menu: title and captions, calendar tiles, link icons,
 * account lamp, news and chat sirens, radio, wait bar and medal plates. RefreshSidePanels is the
 * entry for a full redraw: it loads the background first and then calls the panel functions,
 * because each picture holds a copy of the background beneath its control. For the same reason a
 * control has to be placed before it is painted. Pictures come through the cache in MenuPicture,
 * and one that could not be loaded leaves plain background. What must last between calls, such as
 * the next calendar tile, is kept in Panels.
 */
#include "game/SidePanels.h"

#include <QLoggingCategory>
#include <QPainter>
#include <algorithm>
#include <map>

#include "core/Backgrounds.h"
#include "core/CardPictures.h"
#include "core/CoreState.h"
#include "core/DrawHelpers.h"
#include "core/FontScale.h"
#include "core/Languages.h"
#include "core/Resources.h"
#include "core/SecondaryWindow.h"
#include "engine/GameState.h"
#include "game/MainWindow.h"
#include "game/Notices.h"
#include "game/TableLayout.h"
#include "online/OnlineState.h"
#include "options/Appliers.h"
#include "platform/Checked.h"
#include "platform/Clock.h"
#include "platform/ProgramState.h"
#include "platform/ResourceModules.h"
#include "words/Words.generated.h"

Q_LOGGING_CATEGORY(lcSidePanels, "zorvak.game.sidepanels")

SidePanelsState Panels;
namespace {
// The reset assigns a whole new state, so a field added to SidePanelsState is covered without a
// change here. It stands after Panels because objects in one source file are constructed in order.
const TStateReset PanelsReset([] { Panels = SidePanelsState{}; });
}

namespace {

// These are plain pixels. The controls that use them move with the window's size but do not grow
// with it.
constexpr int IconSize = 48;
constexpr int ShelfWidth = 220, ShelfHeight = 125;
constexpr int SirenWidth = 30, SirenHeight = 33;
constexpr int WaitBarWidth = 350, WaitBarHeight = 80;

// These texts are the same in every language.
const QString WorldTopTenHint = QStringLiteral("World Top 10");
const QString NewsHint = QStringLiteral("Qiv News!");
const QString ChatHint = QStringLiteral("Qiv Chat!");

QString Quoted(const QString& text) {
    return QLatin1Char('"') + text + QLatin1Char('"');
}

QString LanguagePictureName(const char* stem) {
    return QString::fromLatin1(stem) + LanguageCode(Core.LanguageIndex);
}

// The control's picture holds the background under it.
void PaintBackground(ImageControl* c) {
    DrawBackgroundUnder(c->Picture(), c->x(), c->y());
}

// A caption picture recoloured to the caption style (style 1 is as drawn).
QImage CaptionPicture(const QString& name) {
    // This is a copy of the cached picture. Recolouring the copy leaves the cache as drawn, so a
    // later change of style starts again from the original colours.
    QImage png = MenuPicture(name);
    if (png.isNull() || Core.TitleCaptionStyle == 1) return png;
    try {
        RecolourPng(png, 1, Core.TitleCaptionStyle);
    } catch (const std::exception& e) {
        // A failed recolouring costs no more than the style: the caption is still returned and
        // shown.
        qCWarning(lcSidePanels) << "caption" << name << "not recoloured:" << e.what();
    }
    return png;
}

// Draws `picture` resized to the whole control over its background.
void DrawFilling(ImageControl* c, const QImage& picture) {
    // Painting the background first removes the previous picture. If `picture` is null,
    // DrawPictureAt skips it and the control shows background alone, which DrawModeCaption relies
    // on.
    PaintBackground(c);
    DrawPictureAt(c->Picture(), 0, 0, ResizedPicture(picture, c->width(), c->height()));
    c->update();
}

void MakeClickable(QWidget* c, const QString& hint) {
    c->setToolTip(hint);
    c->setCursor(HandCursor());
}

void ShowClickable(QWidget* c, const QString& hint) {
    MakeClickable(c, hint);
    c->show();
}

// One link icon at its place, over the background, shown with its hint.
void DrawLinkIcon(ImageControl* c, int left, int top, const QString& picture, const QString& hint) {
    // The bounds come first, since DrawFilling takes the background from the control's position
    // and stretches the picture to its size.
    c->SetBounds(left, top, IconSize, IconSize);
    DrawFilling(c, MenuPicture(picture));
    ShowClickable(c, hint);
}

// The middle height between the fifth slot button and the window's bottom.
double NoticeMiddleY(const TForm1& form) {
    // With a window 600 high and the button's bottom at 480, the middle is 540.
    return (form.height() + form.Button5->y() + form.Button5->height()) / 2.0;
}

// A missing resource and a failed load both give a null image, but only an exception is logged.
QImage BitmapResource(const QString& name) {
    try {
        QByteArray dib;
        if (ResourceModules::Load(QString(), ResourceModules::Type::Bitmap, name, dib))
            return DecodeDib(dib);
    } catch (const std::exception& e) {
        qCWarning(lcSidePanels) << "bitmap" << name << "not loaded:" << e.what();
    }
    return {};
}

// The record plates are skinned buttons; a plain panel takes the colour
// as its text colour and has no glyph.
void SetPlateLook(QWidget* plate, TColor colour, const QImage* glyph) {
    // A null `glyph` pointer leaves the button's glyph alone, while a pointer to an empty image is
    // still handed on to the button.
    if (auto* b = qobject_cast<TQivCardsButton*>(plate)) {
        b->SetFontColor(colour);
        if (glyph) b->SetGlyph(*glyph);
        return;
    }
    // The colour is set for the active, inactive and disabled groups alike, so the text does not
    // change colour when the window loses focus or the panel is disabled.
    QPalette pal = plate->palette();
    for (auto role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
        for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            pal.setColor(group, role, ToQColor(colour));
    plate->setPalette(pal);
}

} // namespace

// ---- Pure parts ----

int32_t FixedSizeLeft(int32_t x, int32_t width) {
    // Centres a control of fixed width in the place its scaled version would fill. At scale 1.5, x
    // 150 and width 100 the scaled place is 225-375; the result is 225 + 25 = 250, so the control
    // covers 250-350. Below scale 1 the second part is negative.
    const double sx = Core.ScaleFactorX;
    return CheckedAdd(RoundHalfEven(x * sx), RoundHalfEven((sx - 1) * width / 2.0));
}

int32_t FixedSizeTop(int32_t y, int32_t height) {
    // Works as FixedSizeLeft does, but with the vertical factor, which may differ from the
    // horizontal one.
    const double sy = Core.ScaleFactorY;
    return CheckedAdd(RoundHalfEven(y * sy), RoundHalfEven((sy - 1) * height / 2.0));
}

QString AccountLampName(int userState) {
    // A state other than the two named gets the red lamp. AccountHint splits the states in the
    // same way, so a new state has to be added to both or lamp and hint will disagree.
    switch (userState) {
    case UserStates::SignedIn:
        return QStringLiteral("LampY24");
    case UserStates::RatingGame:
        return QStringLiteral("LampG24");
    default:
        return QStringLiteral("LampR24");
    }
}

QString AccountHint(int userState) {
    switch (userState) {
    case UserStates::SignedIn:
        return W::PanelLoggedIn();
    case UserStates::RatingGame:
        return W::PanelRatingGame();
    default:
        return W::PanelNotLoggedIn();
    }
}

QString RadioStatePicture(bool canUse, bool enabled) {
    // `canUse` is tested first: a radio that cannot be used gets the same picture whether it is
    // enabled or not.
    if (!canUse) return QStringLiteral("GRadioB");
    return enabled ? QStringLiteral("GRadioG") : QStringLiteral("GRadioR");
}

// Places the siren icons around the middle point (cx, cy). On a large window they stand on the
// shelf at offsets from its corner: cx 400 gives a shelf at x 290 with sirens at 340 and 430.
// Otherwise News stays an empty rectangle and the sirens stand at 360 and 400, with 10 pixels
// between them.
TNoticePlaces NoticePlaces(double cx, double cy) {
    TNoticePlaces p;
    p.Shelf = Core.ScaleFactor >= 1.6;
    if (p.Shelf) {
        const int left = RoundHalfEven(cx - ShelfWidth / 2.0);
        const int top = RoundHalfEven(cy - ShelfHeight / 2.0);
        p.News = QRect(left, top, ShelfWidth, ShelfHeight);
        p.Siren = QRect(left + 50, top + 55, SirenWidth, SirenHeight);
        p.Chat = QRect(left + 140, top + 55, SirenWidth, SirenHeight);
    } else {
        const int left = RoundHalfEven(cx - SirenWidth / 2.0);
        const int top = RoundHalfEven(cy - SirenHeight / 2.0);
        p.Siren = QRect(left - 25, top, SirenWidth, SirenHeight);
        p.Chat = QRect(left + 15, top, SirenWidth, SirenHeight);
    }
    return p;
}

// ---- Pictures ----

const QImage& MenuPicture(const QString& name) {
    // The program's own set cannot change while it runs.
    static std::map<QString, QImage> pictures;
    // The map is not cleared and its nodes do not move when others are added, so a returned
    // reference stays valid through later calls.
    auto it = pictures.find(name);
    if (it != pictures.end()) return it->second;
    QImage png;
    try {
        LoadPngFromModule(name, QString(), png);
    } catch (const std::exception& e) {
        qCWarning(lcSidePanels) << "picture" << name << "not loaded:" << e.what();
        // Drops whatever a failed load may have left, so that callers can rely on isNull().
        png = QImage();
    }
    // A failed picture is stored as well. It is therefore logged once and not tried again on each
    // redraw.
    return pictures.emplace(name, png).first->second;
}

void DrawPictureAt(QImage& target, int x, int y, const QImage& picture) {
    // QPainter cannot paint on a null image, and a picture that failed to load simply leaves the
    // target as it is.
    if (target.isNull() || picture.isNull()) return;
    QPainter p(&target);
    p.drawImage(x, y, picture);
}

QImage ResizedPicture(const QImage& picture, int w, int h) {
    if (picture.isNull() || picture.size() == QSize(w, h)) return picture;
    // Resizing works on a copy, because `picture` is often the cached one and must keep its own
    // size for other users.
    QImage copy = picture;
    ResizePngBilinear(copy, w, h);
    return copy;
}

// ---- The panels ----

void DrawTitlePicture(TForm1& form) {
    DrawFilling(form.ImTitle, MenuPicture(QStringLiteral("GTitle")));
    form.ImTitle->show();
}

void DrawLanguageCaption(TForm1& form) {
    // The caption is placed and painted here but neither shown nor hidden; DrawModeCaption does
    // the same. Visibility is up to the caller.
    const QImage png = CaptionPicture(LanguagePictureName("Cap"));
    form.ImCaption->SetBounds(ScaleX(180, 400), ScaleY(12, 70), ScaleSize(400), ScaleSize(70));
    DrawFilling(form.ImCaption, png);
}

void DrawModeCaption(TForm1& form, bool network) {
    const QImage png = CaptionPicture(LanguagePictureName(network ? "Net__" : "Elite"));
    ImageControl* c = form.ImElite;
    c->SetBounds(ScaleX(205, 350), ScaleY(183, 40), ScaleSize(350), ScaleSize(40));
    // The title screen shows the control's place without its words.
    DrawFilling(c, Win.IntroShowing ? QImage() : png);
}

// Builds the calendar tiles afresh and returns whether there are any to show. Both controls are
// placed first, because each tile starts as a copy of the background at its place.
bool ShowCalendarTiles(TForm1& form) {
    const int w = CalendarTileWidth, h = CalendarTileHeight;
    const int top = FixedSizeTop(95, h);
    form.ImCalL->SetBounds(FixedSizeLeft(150, w), top, w, h);
    form.ImCalR->SetBounds(FixedSizeLeft(550, w), top, w, h);

    // Tile 1 belongs to the left place and tiles 2-8 take turns at the right one, so the
    // background is taken from the matching control. Indexes start at 1.
    for (int i = 1; i <= 8; ++i) {
        QImage tile(w, h, QImage::Format_ARGB32_Premultiplied);
        ImageControl* under = i == 1 ? form.ImCalL : form.ImCalR;
        DrawBackgroundUnder(tile, under->x(), under->y());
        Panels.CalendarInfo.TB[i] = tile;
        // Clears the old hint, so a tile that gets no new text does not keep the one from an
        // earlier drawing.
        Panels.CalendarInfo.Hint[i].clear();
    }

    bool drawn = false;
    if (auto* calendar = PortOf<TCalendarPort>()) {
        drawn = calendar->DrawCalendarTiles(QStringLiteral("Comic Sans MS"), 0, 0,
                                            Panels.CalendarTileCount, Panels.CalendarInfo,
                                            Core.LanguageIndex);
    } else {
        qCInfo(lcSidePanels) << "no calendar in this program: the tiles stay hidden";
    }
    // Without tiles both places are hidden and the timer is stopped, so nothing is left turning.
    if (!drawn) {
        form.ImCalL->hide();
        form.ImCalR->hide();
        form.TimerCal->stop();
        return false;
    }
    // Never more tiles than there are pictures.
    Panels.CalendarTileCount = std::min<uint8_t>(Panels.CalendarTileCount, 8);

    form.ImCalL->setToolTip(Panels.CalendarInfo.Hint[1]);
    form.ImCalL->SetPicture(Panels.CalendarInfo.TB[1]);
    form.TimerCal->setInterval(10000);
    form.TimerCal->start();
    // The turn starts at tile 2, and ShowNextCalendarTile below puts it up at once instead of
    // after the first 10 seconds.
    Panels.CalendarTilePos = 2;
    form.ImCalL->show();
    // With the date tile alone the right place stays empty.
    form.ImCalR->setVisible(Panels.CalendarTileCount >= 2);
    ShowNextCalendarTile(form);
    return true;
}

void ShowNextCalendarTile(TForm1& form) {
    // The count is limited here too, since this function can be called without ShowCalendarTiles
    // having run just before.
    const int count = std::min<int>(Panels.CalendarTileCount, 8);
    if (count < 2) {
        form.ImCalR->hide();
        return;
    }
    int pos = Panels.CalendarTilePos;
    // A position outside 2..count starts again at 2, which also keeps tile 1 out of the right
    // place.
    if (pos < 2 || pos > count) pos = 2;
    form.ImCalR->setToolTip(Panels.CalendarInfo.Hint[pos]);
    form.ImCalR->SetPicture(Panels.CalendarInfo.TB[pos]);
    ++pos;
    // Stores the tile for the next call: with a count of 4 the right place goes 2, 3, 4, 2. With a
    // count of 2 it stays on tile 2.
    Panels.CalendarTilePos = uint8_t(pos > count ? 2 : pos);
}

void TurnCalendarTiles(TForm1& form) {
    const QTime now = Clock::Now().time();
    // In the first half minute after midnight the tiles are rebuilt for the new date. The timer
    // interval of 10 seconds is shorter than this span, so a tick falls within it.
    if (Win.MenuScreenShowing && now >= QTime(0, 0, 0) && now <= QTime(0, 0, 30))
        ShowCalendarTiles(form);
    if (!Win.MenuScreenShowing) {
        form.ImCalL->hide();
        form.ImCalR->hide();
    }
    // This changes the picture but does not show the control, so places hidden above stay hidden
    // while the turn goes on.
    ShowNextCalendarTile(form);
}

// Icons stand 53 pixels apart, 48 for the icon and 5 for the gap: 5, 58, 111, 164, 217. The hints
// are set anew on each call, so they follow a change of language.
void DrawLinksPanel(TForm1& form) {
    const QString title = QString::fromUtf8(TitleTexts[0]);
    DrawLinkIcon(form.ImageAdvL1, 5, 5, QStringLiteral("AdvGiftR"), W::PanelMoreGames());
    DrawLinkIcon(form.ImageAdvL2, 5, 58, QStringLiteral("Android"),
                 W::PanelDownload() + QLatin1Char(' ') + Quoted(title + QStringLiteral(".apk")));
    // The help and tournament icons' pictures are named after them.
    DrawLinkIcon(form.ImHp, 5, 111, QStringLiteral("ImHp"), W::HelpItem());
    DrawLinkIcon(form.ImTR, 5, 164, QStringLiteral("ImTR"), W::PanelOnlineTournament());
    // A small window gets no fifth icon on the left.
    if (Core.ScaleFactor < 1.3) {
        form.ImageAdvL3->hide();
    } else {
        DrawLinkIcon(form.ImageAdvL3, 5, 217, QStringLiteral("GooglePlay"),
                     Quoted(title) + QLatin1Char(' ') + W::PanelOnGooglePlay());
        // DrawLinkIcon has just shown the icon, so this has to come after it to hide the icon
        // again when there is no store link.
        form.ImageAdvL3->setVisible(!Core.StoreLink.empty());
    }

    // Leaves the same margin of 5 on the right: in a window 800 wide the icons start at 747 and
    // end at 795.
    const int right = form.width() - 53;
    DrawLinkIcon(form.ImageAdvR1, right, 5, QStringLiteral("AdvGiftG"), W::PanelSupportUs());
    DrawLinkIcon(form.ImageAdvR2, right, 58, QStringLiteral("Earth48"), WorldTopTenHint);
    DrawLinkIcon(form.ImageAdvR3, right, 111, QStringLiteral("Stats"), W::StatTitle());
    // The account icon needs its place here, because DrawMainAccountIcon keeps the control's
    // position and corrects no more than its size.
    form.ImAc->SetBounds(right, 164, IconSize, IconSize);
    DrawMainAccountIcon(form, Game.UserState);
}

void DrawMainAccountIcon(TForm1& form, int userState) {
    // A state out of range counts as signed out, for the lamp and the hint alike.
    if (userState < UserStates::SignedOut || userState > UserStates::RatingGame)
        userState = UserStates::SignedOut;
    ImageControl* c = form.ImAc;
    if (c->size() != QSize(IconSize, IconSize)) c->SetBounds(c->x(), c->y(), IconSize, IconSize);
    DrawFilling(c, MenuPicture(QStringLiteral("Account48")));
    // The lamp goes over the icon, starting at the middle of its 48-pixel width and at its top
    // edge.
    DrawPictureAt(c->Picture(), 24, 0, MenuPicture(AccountLampName(userState)));
    ShowClickable(c, AccountHint(userState));
}

// A state of 0 means nothing new, and another value makes that siren move. Can be called again at
// any change of state, since each branch sets visibility, picture and animation anew.
void AnimateNoticeIcons(TForm1& form, int newsState, int chatState) {
    // The middle between the left edge of RxGIFAn2 and the right edge of Button6. With 600 and 500
    // it is 550.
    const double cx = (form.RxGIFAn2->x() + form.Button6->x() + form.Button6->width()) / 2.0;
    const TNoticePlaces at = NoticePlaces(cx, NoticeMiddleY(form));
    const struct {
        TGifAnimator* icon;
        QRect place;
        const char* gif;
        bool active;
    } icons[] = {{form.RxGIFAnNews, at.Siren, "GSirenaB", newsState != 0},
                 {form.RxGIFAnChat, at.Chat, "GSirenaR", chatState != 0}};

    // Without the shelf an idle siren is stopped, emptied and hidden, and an active one appears by
    // itself.
    if (!at.Shelf) {
        form.ImNews->hide();
        for (const auto& i : icons) {
            if (!i.active) {
                i.icon->SetAnimate(false);
                i.icon->ClearPicture();
                i.icon->hide();
                continue;
            }
            i.icon->setGeometry(i.place);
            i.icon->LoadFromResource(QString::fromLatin1(i.gif));
            i.icon->show();
            i.icon->SetAnimate(true);
        }
    } else {
        // With the shelf both sirens stay visible as part of the picture, even when idle. The
        // shelf is painted in layers: the board first, then the news and chat pictures on it.
        ImageControl* shelf = form.ImNews;
        shelf->SetBounds(at.News.x(), at.News.y(), at.News.width(), at.News.height());
        PaintBackground(shelf);
        DrawPictureAt(shelf->Picture(), 0, 71, MenuPicture(QStringLiteral("GPolkaNw")));
        DrawPictureAt(shelf->Picture(), 30, 20, MenuPicture(QStringLiteral("GNews072")));
        DrawPictureAt(shelf->Picture(), 107, 22, MenuPicture(QStringLiteral("GChat072")));
        shelf->update();
        shelf->show();
        for (const auto& i : icons) {
            i.icon->setGeometry(i.place);
            i.icon->LoadFromResource(QString::fromLatin1(i.gif));
            i.icon->show();
            // Only a siren with something new moves.
            i.icon->SetAnimate(i.active);
        }
    }
    MakeClickable(form.RxGIFAnNews, NewsHint);
    // The chat siren only tells, until there is a chat window to open.
    if (PortOf<TChatWindowPort>()) MakeClickable(form.RxGIFAnChat, ChatHint);
}

void DrawRadioIndicator(TForm1& form) {
    ImageControl* c = form.ImRadio;
    // This is the same limit as for the shelf in NoticePlaces, so the radio and the notice shelf
    // appear at the same window sizes. Change both together.
    if (Core.ScaleFactor < 1.6) {
        c->hide();
        return;
    }
    // Midway between the left menu animation and the "New Player" button.
    const double middle = (form.RxGIFAn1->x() + form.RxGIFAn1->width() + form.Button6->x()) / 2.0;
    c->SetBounds(RoundHalfEven(middle - ShelfWidth / 2.0),
                 RoundHalfEven(NoticeMiddleY(form) - ShelfHeight / 2.0), ShelfWidth, ShelfHeight);
    PaintBackground(c);
    const TRadio& radio = Notices.RadioState;
    DrawPictureAt(c->Picture(), 0, 71, MenuPicture(QStringLiteral("GPolkaNw")));
    // The state picture goes to the same point as the radio and must be drawn after it, or the
    // radio would cover it.
    DrawPictureAt(c->Picture(), 37, 6, MenuPicture(QStringLiteral("GRadioA")));
    DrawPictureAt(c->Picture(), 37, 6, MenuPicture(RadioStatePicture(radio.CanUse, radio.Enabled)));
    c->update();
    ShowClickable(c, W::PanelInternetRadio() + QStringLiteral(": ") + radio.Name);
}

// Borrows ImageStol, the control that also serves as the card table. Hiding the bar does not
// restore the control's former bounds or picture, nor does it show RxGIFAn1 again; the caller has
// to see to both.
void DrawWaitBar(TForm1& form, bool show) {
    ImageControl* c = form.ImageStol;
    if (!show) {
        c->hide();
        return;
    }
    form.RxGIFAn1->hide();
    c->SetBounds(RoundHalfEven(form.width() / 2.0 - WaitBarWidth / 2.0),
                 RoundHalfEven(form.height() / 2.0 - WaitBarHeight / 2.0), WaitBarWidth,
                 WaitBarHeight);
    PaintBackground(c);
    DrawPictureAt(c->Picture(), 0, 0, MenuPicture(QStringLiteral("AdvBar3")));
    TCanvas canvas(&c->Picture());
    canvas.Font.SetName(Core.FontDecor);
    // The height does not go through ScaleSize, because the bar keeps its 350 by 80 pixels at each
    // window size.
    canvas.Font.SetHeight(ScaleFontSize(32, "serif"));
    canvas.Font.SetBold(false);
    canvas.Font.SetItalic(false);
    canvas.Font.Color = clRed;
    canvas.Brush.Style = TBrushStyle::bsClear;
    DrawTextCentered(W::PleaseWait(), 0, WaitBarWidth, 22, canvas);
    c->show();
    // Paints at once, so the text is on screen before the caller goes on with work that holds up
    // the event loop.
    c->repaint();
}

void LoadMedalGlyphs(TForm1& form) {
    QWidget* plates[] = {form.Panel1, form.Panel2, form.Panel3};
    const TColor plateColour = Core.NewButtons ? clWhite : TColor(0x00FFC8FF);
    // Medals need both a large window and the new buttons; otherwise the plates get an empty
    // glyph.
    const bool glyphs = Core.ScaleFactor >= 1.6 && Core.NewButtons;
    for (int n = 0; n < 3; ++n) {
        // Plates 0, 1 and 2 load "GMEDAL01", "GMEDAL02" and "GMEDAL03".
        const QImage glyph =
            glyphs ? BitmapResource(QStringLiteral("GMEDAL0%1").arg(n + 1)) : QImage();
        // The address is passed even for an empty glyph, so a medal set earlier does not simply
        // stay. Panel4 below passes nullptr and keeps its glyph.
        SetPlateLook(plates[n], plateColour, &glyph);
    }
    if (Core.MenuDesign == 0)
        SetPlateLook(form.Panel4, Core.NewButtons ? clBlue : TColor(0x00FFFFC8), nullptr);
}

void RefreshSidePanels(TForm1& form) {
    // The whole refresh depends on this setting: with it off, neither the background nor the
    // panels are touched.
    if (!Core.SaveGamesAsGif) return;
    // If the background cannot be loaded, the settings fall back to picture 2 and colour 0 before
    // anything is painted.
    if (!LoadTableBackground(Core.MenuDesign == 1)) {
        Core.BackgroundPicture = 2;
        Core.BackgroundColour = 0;
    }
    // The new background is copied to the form's canvas before the panels are drawn, so that
    // panels and window match without visible edges.
    if (!form.Canvas.isNull() && !Core.BackgroundJpeg.isNull()) {
        QPainter p(&form.Canvas);
        p.drawImage(0, 0, Core.BackgroundJpeg);
    }
    form.update();
    RefreshMainButtons();
    DrawLanguageCaption(form);
    DrawModeCaption(form, Core.NetworkGame);
    ShowCalendarTiles(form);
    DrawLinksPanel(form);
    // Uses the notice states kept in Panels, so a siren that was moving before the refresh moves
    // again after it.
    AnimateNoticeIcons(form, Panels.NewsNoticeState, Panels.ChatNoticeState);
    DrawRadioIndicator(form);
}
