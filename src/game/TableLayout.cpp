/*
 * Turns the fixed base layout and the scale factors in Core into rectangles and font heights, then
 * applies them to the main window's controls. ComputeTableZones fills the shared TableView, and
 * LayoutTable moves the zone controls there; the chat entry's places derive from the memo zone, so
 * they are computed after it. The round buttons depend on Core alone and are placed by a separate
 * call. The picture helpers at the end serve the drawing of the zones.
 */
#include "game/TableLayout.h"

#include "core/Backgrounds.h"
#include "core/CoreState.h"
#include "core/DrawHelpers.h"
#include "core/Fonts.h"
#include "core/ImageControl.h"
#include "core/Resources.h"
#include "core/WindowRegistry.h"
#include "engine/GameState.h"
#include "game/MainWindow.h"
#include "netplay/WaitWindow.h"
#include "platform/Checked.h"
#include "platform/ProgramState.h"

#include <QPainter>
#include <map>

TableViewState TableView;
namespace {
// Defined after TableView so that the state exists first. The reset replaces the whole struct,
// which also drops the FlightSleep and RedrawMusicButtons functions.
const TStateReset TableViewReset([] { TableView = TableViewState{}; });
}

namespace {

// A zone's window rectangle from its base left, top, width and height: the
// centre follows the stretched axes, the size the uniform factor.
TRect ScaledZone(int32_t x, int32_t y, int32_t w, int32_t h) {
    const int32_t left = ScaleX(x, w);
    const int32_t top = ScaleY(y, h);
    return {left, top, CheckedAdd(left, ScaleSize(w)), CheckedAdd(top, ScaleSize(h))};
}

// The base tables hold edges, so width and height are taken from them first: the bottom hand, 125
// to 625 and 394 to 490, is 500 x 96.
TRect ScaledZone(const TZones4& base, int p) {
    const TRect b = base.Rect(p);
    return ScaledZone(b.Left, b.Top, CheckedSub(b.Right, b.Left), CheckedSub(b.Bottom, b.Top));
}

// Hides every widget given (null ones are skipped).
template <typename... W> void HideAll(W*... widgets) {
    ((widgets ? widgets->hide() : void()), ...);
}

void Place(ImageControl* c, const TRect& r) {
    if (c) c->SetBounds(r.Left, r.Top, r.Width(), r.Height());
}

// `fixedPitch` counts only when `setPitch` is true; otherwise the widget font's own pitch setting
// is left alone.
void SetFontOf(QWidget* w, const QString& family, int32_t height, bool bold, bool fixedPitch,
               bool setPitch) {
    if (!w) return;
    TFont f(w->font());
    f.SetName(family);
    f.SetHeight(height);
    f.SetBold(bold);
    QFont q = f.Q();
    if (setPitch) q.setFixedPitch(fixedPitch);
    w->setFont(q);
}

} // namespace

// Only the blank character is cut, not tabs or line ends: "ab  " shrinks from 4 characters to 2.
QString TrimTrailingSpaces(const QString& text) {
    qsizetype end = text.size();
    while (end > 0 && text[end - 1] == QLatin1Char(' '))
        --end;
    return end == 0 ? text : text.left(end);
}

std::string TrimTrailingSpaces(const std::string& text) {
    const size_t last = text.find_last_not_of(' ');
    return last == std::string::npos ? text : text.substr(0, last + 1);
}

// Core's scale factors and card height must be current when this runs, and it has to run again
// whenever they change, since the zones are stored and not derived on reading.
void ComputeTableZones() {
    auto& v = TableView;
    for (int p = 1; p <= 4; ++p) {
        // A hand is one card picture high; its top is still centred as if it
        // had its base height.
        TRect r = ScaledZone(HandZoneBase, p);
        r.Bottom = CheckedAdd(r.Top, Core.CardHeight);
        v.HandZone.Set(p, r);
    }
    for (int p = 1; p <= 4; ++p)
        v.ScoreZone.Set(p, ScaledZone(ScoreZoneBase, p));
    for (int p = 1; p <= 4; ++p)
        v.PlateZone.Set(p, ScaledZone(PlateZoneBase, p));
    // These zones are given as left, top, width and height, unlike the edge tables above: at scale
    // 1 the stock spans 581 to 681 across and 130 to 296 down.
    v.StockZone = ScaledZone(581, 130, 100, 166);
    v.TableZone = ScaledZone(343, 150, 74, 200);
    v.PanelZone = ScaledZone(53, 220, 155, 60);
    v.HelpZone = ScaledZone(0, 0, 0, 0);
    v.MemoZone = ScaledZone(615, 373, 130, 90);
}

RoundButtonPlace RoundButtonPlaces() {
    const int32_t left = RoundHalfEven(550 * Core.ScaleFactorX);
    const int32_t width = RoundHalfEven(160 * Core.ScaleFactorX);
    const int32_t height = ScaleSize(30);
    const int32_t top7 = RoundHalfEven(310 * Core.ScaleFactorY);
    // The sum is rounded once, not each part. With a vertical factor of 1.25 the tops are 387.5,
    // rounded to 388, and 425; rounding the 37.5 step by itself would give 426.
    const int32_t top8 = RoundHalfEven(310 * Core.ScaleFactorY + 30 * Core.ScaleFactorY);
    return {{left, top7, CheckedAdd(left, width), CheckedAdd(top7, height)},
            {left, top8, CheckedAdd(left, width), CheckedAdd(top8, height)}};
}

// Reads the stored memo zone, so ComputeTableZones must have run for the current scale. At scale 1
// the memo ends at 745 across and 463 down; the entry then spans 615 to 709 and the button 710 to
// 745, one pixel apart.
ChatPlace ChatEntryPlaces() {
    const TRect& m = TableView.MemoZone;
    ChatPlace c;
    // Centres the 20-high entry on the 35-high button beside it. At scale 1 the offset is 7.5,
    // which rounds to the even 8, so the entry starts at 463 + 1 + 8 = 472.
    const int32_t editTop = CheckedAdd(CheckedAdd(m.Bottom, ScaleSize(1)),
                                       RoundHalfEven(double(ScaleSize(35) - ScaleSize(20)) / 2.0));
    const int32_t editWidth = CheckedSub(m.Width(), ScaleSize(36));
    c.Edit1 = {m.Left, editTop, CheckedAdd(m.Left, editWidth), CheckedAdd(editTop, ScaleSize(20))};
    c.Edit1FontHeight = ScaleSize(14);
    const int32_t btnLeft = CheckedSub(m.Right, ScaleSize(35));
    const int32_t btnTop = CheckedAdd(m.Bottom, ScaleSize(1));
    c.BitBtn1 = {btnLeft, btnTop, CheckedAdd(btnLeft, ScaleSize(35)),
                 CheckedAdd(btnTop, ScaleSize(35))};
    return c;
}

MainFormFontHeights ComputeMainFormFonts() {
    MainFormFontHeights h;
    const double k = Core.WindowSize == 1 ? 1.0 : 0.9;
    // The slot's percentage is applied before the window scale. If the slot leaves 20 as it is, a
    // scale of 1.5 in a window size other than 1 gives 20 * 1.5 * 0.9 = 27.
    h.RoundAndMenuButtons = RoundHalfEven(ScaleFontSize(20, "decor") * Core.ScaleFactor * k);
    if (Core.WindowSize == 1) {
        h.SlotButtons = ScaleFontSize(11, "fixed");
        h.SlotButtonsBold = false;
        h.SlotButtonsFont = Core.FontFixed;
    } else {
        // Here the window scale comes first and is rounded before the slot's percentage: a scale
        // of 1.5 passes 24 on. Window size 1 uses a plain 11 with no window scale.
        h.SlotButtons = ScaleFontSize(RoundHalfEven(Core.ScaleFactor * 16), "conew");
        h.SlotButtonsBold = true;
        h.SlotButtonsFont = Core.FontConew;
    }
    h.WaitButtons = ScaleFontSize(20, "decor");
    h.WaitLabels = ScaleFontSize(16, "serif");
    return h;
}

// Any number outside 1 to 3, 0 included, ends at the fourth control, here and in the three lookups
// below. Callers should be ready for a null control, as Place is.
ImageControl* HandImage(TForm1& form, int p) {
    switch (p) {
    case 1:
        return form.ImageCards1;
    case 2:
        return form.ImageCards2;
    case 3:
        return form.ImageCards3;
    default:
        return form.ImageCards4;
    }
}

ImageControl* ScoreImage(TForm1& form, int p) {
    switch (p) {
    case 1:
        return form.ImageTab1;
    case 2:
        return form.ImageTab2;
    case 3:
        return form.ImageTab3;
    default:
        return form.ImageTab4;
    }
}

ImageControl* PlateImage(TForm1& form, int p) {
    switch (p) {
    case 1:
        return form.ImageSay1;
    case 2:
        return form.ImageSay2;
    case 3:
        return form.ImageSay3;
    default:
        return form.ImageSay4;
    }
}

ImageControl* TimerImage(TForm1& form, int p) {
    switch (p) {
    case 1:
        return form.ImTimer1;
    case 2:
        return form.ImTimer2;
    case 3:
        return form.ImTimer3;
    default:
        return form.ImTimer4;
    }
}

// Moves controls without showing them. Button7 and Button8 only get their colours here;
// LayoutRoundButtons gives them their places.
void LayoutTable(TForm1& form) {
    // The menu screen's objects give way to the table.
    HideAll(form.ImCaption, form.ImTitle, form.ImElite, form.ImageSvLeft, form.ImageSvRight,
            form.RxGIFAn1, form.RxGIFAn2, form.ImCalL, form.ImCalR, form.ImageAdvL1,
            form.ImageAdvL2, form.ImageAdvL3, form.ImageAdvR1, form.ImageAdvR2, form.ImageAdvR3,
            form.ImHp, form.ImAc, form.ImTR, form.ImRadio, form.ImNews, form.RxGIFAnNews,
            form.RxGIFAnChat, form.ImClock1, form.ImClock2, form.Button1, form.Button2,
            form.Button3, form.Button4, form.Button5, form.Button6, form.Button9, form.Button10,
            form.Button11, form.BMode, form.BHistory, form.Panel1, form.Panel2, form.Panel3,
            form.Panel4);

    // The background is loaded again only when menu and table use different designs; otherwise the
    // picture already loaded serves both.
    const bool ownBackground = Core.MenuDesign != Core.TableDesign;
    if (ownBackground) LoadTableBackground(Core.TableDesign == 1);

    for (TQivCardsButton* b : {form.Button7, form.Button8}) {
        if (!b) continue;
        if (Core.TableDesign == 0) {
            b->SetColorSB(DRed);
            b->SetFontColor(clWhite);
        } else {
            // This font colour is copied into TableView by the start-up, so the start-up's value
            // must be in place before the first table is laid out.
            b->SetColorSB(DCards);
            b->SetFontColor(TableView.ButtonFontColour);
        }
        b->SetColorMouse(clYellow);
    }

    // Must come before the placing below and before ChatEntryPlaces, which would otherwise work
    // from the zones of an earlier window size.
    ComputeTableZones();
    const auto& v = TableView;
    for (int p = 1; p <= 4; ++p)
        Place(HandImage(form, p), v.HandZone.Rect(p));
    for (int p = 1; p <= 4; ++p)
        Place(ScoreImage(form, p), v.ScoreZone.Rect(p));
    for (int p = 1; p <= 4; ++p)
        Place(PlateImage(form, p), v.PlateZone.Rect(p));
    Place(form.ImageKoloda, v.StockZone);
    Place(form.ImageStol, v.TableZone);
    Place(form.ImageKon, v.PanelZone);
    Place(form.ImageHelp, v.HelpZone);
    Place(form.ImageMemo, v.MemoZone);

    const ChatPlace chat = ChatEntryPlaces();
    if (form.Edit1) {
        form.Edit1->setGeometry(chat.Edit1.ToQRect());
        QFont f = form.Edit1->font();
        // Qt accepts only pixel sizes above zero, so a very small scale is held at 1.
        f.setPixelSize(std::max(1, chat.Edit1FontHeight));
        form.Edit1->setFont(f);
    }
    if (form.BitBtn1) form.BitBtn1->setGeometry(chat.BitBtn1.ToQRect());

    // Runs only after a new background was loaded, since the buttons' pictures include it. The
    // function is empty until the music player sets it, and calling an empty one would throw.
    if (ownBackground && TableView.RedrawMusicButtons) TableView.RedrawMusicButtons();
}

// Uses nothing from TableView, so it may run before or after LayoutTable.
void LayoutRoundButtons(TForm1& form) {
    const RoundButtonPlace r = RoundButtonPlaces();
    if (form.Button7) form.Button7->setGeometry(r.Button7.ToQRect());
    if (form.Button8) form.Button8->setGeometry(r.Button8.ToQRect());
}

void HideTableZones(TForm1& form) {
    if (form.Timer1) form.Timer1->setInterval(20);
    HideAll(form.Button7, form.Button8, form.ImageCards1, form.ImageCards2, form.ImageCards3,
            form.ImageCards4, form.ImageTab1, form.ImageTab2, form.ImageTab3, form.ImageTab4,
            form.ImageSay1, form.ImageSay2, form.ImageSay3, form.ImageSay4, form.ImTimer1,
            form.ImTimer2, form.ImTimer3, form.ImTimer4, form.ImageKoloda, form.ImageStol,
            form.ImageKon, form.ImageHelp, form.ImageMemo, form.Edit1, form.BitBtn1);
    // Repaints at once instead of queuing it, so the table is gone from the screen before the
    // caller goes on. The menu objects hidden by LayoutTable are not brought back here.
    form.repaint();
}

void ApplyMainFormFonts(TForm1& form) {
    // Comes before the fonts are made so that their names can already be mapped to substitutes.
    RegisterFontSubstitutes();
    const MainFormFontHeights h = ComputeMainFormFonts();
    const auto decor = [&](QWidget* w) {
        SetFontOf(w, Core.FontDecor, h.RoundAndMenuButtons, true, false, false);
    };
    // The slot buttons and panels ask for a fixed pitch, while the decorative buttons above keep
    // whatever pitch they have.
    const auto slot = [&](QWidget* w) {
        SetFontOf(w, h.SlotButtonsFont, h.SlotButtons, h.SlotButtonsBold, true, true);
    };
    for (QWidget* w :
         std::initializer_list<QWidget*>{form.Button6, form.Button9, form.Button10, form.Button11,
                                         form.BMode, form.BHistory, form.Button7, form.Button8})
        decor(w);
    for (QWidget* w : std::initializer_list<QWidget*>{form.Button1, form.Button2, form.Button3,
                                                      form.Button4, form.Button5, form.Panel1,
                                                      form.Panel2, form.Panel3, form.Panel4})
        slot(w);
    // The waiting window's own heights, not scaled with the main window.
    if (auto* wait =
            qobject_cast<TFormWait*>(WindowRegistry::FindByName(QStringLiteral("FormWait"))))
        wait->ApplyFonts();
}

// The returned reference stays valid for the whole run: entries are never erased, and a std::map
// does not move its entries when others are added. The map has no lock, so calls must not come
// from several threads at once.
const QImage& TablePicture(const QString& name) {
    static std::map<QString, QImage> pictures;
    auto it = pictures.find(name);
    if (it != pictures.end()) return it->second;
    QImage png;
    // A throw here leaves the map untouched, so the next call for that name tries to load it
    // again.
    LoadPngFromModule(name, QString(), png);
    return pictures.emplace(name, png).first->second;
}

void DrawBackgroundUnder(QImage& picture, int left, int top) {
    if (picture.isNull()) return;
    QPainter p(&picture);
    // Source mode overwrites pixels, alpha included. With the default mode, filling with
    // transparent would change nothing and the old drawing would stay.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.fillRect(picture.rect(), Qt::transparent);
    // The negative offset lines the window's background up with the control: for one at (343,
    // 150), background pixel (343, 150) lands on (0, 0). Parts the background does not reach stay
    // transparent.
    if (!Core.BackgroundJpeg.isNull()) p.drawImage(-left, -top, Core.BackgroundJpeg);
}
