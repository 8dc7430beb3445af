/*
 * Shows how a finished session went, with a fanfare, two animations and a sheet of text.
 * EndCycleSheet turns place, score and kind of game into a TEndCycleSheet, plain data with the
 * texts, positions, colours and resource names. The first show event runs FormActivate, which
 * stores that data in sheet_, starts the animations and lets DrawSheet paint it. FrameChanged
 * reads the same sheet_ to stop the result animation, so it must be filled before the animation
 * starts. LayoutForLook places the controls apart from this, and in the purple look its
 * coordinates must match those DrawSheet copies the background from.
 */
#include "game/EndCycleWindow.h"

#include "core/CoreState.h"
#include "core/DrawHelpers.h"
#include "core/FontScale.h"
#include "core/GifAnimator.h"
#include "core/ImageControl.h"
#include "core/Languages.h"
#include "core/Resources.h"
#include "core/SkinButton.h"
#include "core/Word.h"
#include "engine/GameState.h"
#include "game/ScoreSheetWindow.h"
#include "online/OnlineState.h"
#include "words/Words.generated.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QShowEvent>
#include <QTimer>
#include <algorithm>

// Place 0 or a negative place falls into None together with 11 and beyond.
TResultClass ResultClassOf(int32_t place) {
    if (place == 1) return TResultClass::Best;
    if (place >= 2 && place <= 10) return TResultClass::Good;
    return TResultClass::None;
}

namespace {
// Green of the purple look's result lines.
constexpr TColor PurpleGreen = 0x00C800;
} // namespace

// Works only from its arguments and the word tables and touches no window. The defaults set before
// the switch suit the purple look; the cases override colours for the grey ones.
TEndCycleSheet EndCycleSheet(int32_t place, int32_t score, int32_t qivsEarned, uint8_t userState,
                             bool lanGame, bool purple) {
    TEndCycleSheet s;
    s.Class = ResultClassOf(place);
    // A failed transfer (-1) or no Qivs shows no Qivs line.
    s.ShowQivs = userState == UserStates::RatingGame && qivsEarned > 0;
    // Only the None animation repeats. The other two run until FrameChanged meets their StopFrame,
    // which the None case leaves unset.
    s.Loop = s.Class == TResultClass::None;
    // For places 1 to 10 this is the same number as StopFrame, so with animations off the window
    // shows the frame the animation would have ended on: 25 for first place, 24 for places 2 to
    // 10.
    s.StillFrame = place == 1 ? 25 : place > 1 ? 24 : 3;
    s.TextLeft = purple ? 0 : 50;
    s.TextRight = 400;

    // The LAN game is tested first, so it gives G even when the user state is RatingGame. The
    // remark for first place follows the same order.
    const QString club = lanGame                               ? QStringLiteral("G")
                         : userState == UserStates::RatingGame ? QStringLiteral("B")
                                                               : QStringLiteral("F");
    // A rating game thus gives GifB in the purple look and GClubB in the grey ones. FormActivate
    // has to load the purple name from GraphicsLibrary.
    s.ClubAnimation = (purple ? QStringLiteral("Gif") : QStringLiteral("GClub")) + club;

    // Heading, verdict, result, remark (and the Qivs line of the purple look).
    static constexpr int Ys[4][5] = {
        {100, 175, 250, 325, 0}, // grey
        {80, 120, 160, 200, 0},  // grey with Qivs
        {50, 125, 200, 275, 0},  // purple
        {40, 105, 170, 235, 300} // purple with Qivs
    };
    // Purple adds 2 and a Qivs line adds 1, so purple with Qivs reads row 3 and its heading stands
    // at 40. The fifth column is used only there; the grey Qivs line has its fixed place at 360.
    const int* y = Ys[(purple ? 2 : 0) + (s.ShowQivs ? 1 : 0)];
    // Only the grey looks use this. With Qivs the medal moves up to 240, because the Qivs pictures
    // take the sheet from 380 down.
    s.MedalY = s.ShowQivs ? 240 : 370;

    QString heading, verdict, remark;
    int verdictHeight = 28, remarkHeight = purple ? 20 : 22;
    TColor text = clYellow, result = PurpleGreen;
    QString resultText = W::ResultIs() + QString::number(score);
    switch (s.Class) {
    case TResultClass::Best:
        s.Sound = QStringLiteral("WFiBest");
        s.Animation = QStringLiteral("GEndBest");
        s.StopFrame = 25;
        heading = W::EndCongratulations();
        verdict = W::EndBestResult();
        remark = lanGame                               ? W::EndBachelor()
                 : userState == UserStates::RatingGame ? W::EndVicePresident()
                                                       : W::EndMaster();
        if (!purple) text = clPurple, result = clGreen;
        break;
    case TResultClass::Good:
        s.Sound = QStringLiteral("WFiGood");
        s.Animation = QStringLiteral("GEndGood");
        s.StopFrame = 24;
        heading = W::EndCongratulations();
        verdict = W::EndGoodResult();
        remark = W::EndInTopTen();
        if (!purple) text = clMaroon, result = clGreen;
        break;
    case TResultClass::None:
        s.Sound = QStringLiteral("WFiBads");
        s.Animation = QStringLiteral("GEndBads");
        heading = W::EndRegrets();
        verdict = W::EndKeepsToWish();
        remark = W::EndNotInTopTen();
        // Replaces both heights set before the switch, so verdict and remark share one size here.
        verdictHeight = remarkHeight = purple ? 18 : 20;
        // Place 14 adds its number after the score, while place 0 or below leaves the score alone
        // on the line.
        if (place > 10) resultText += QStringLiteral(" ; ") + W::PlaceIs() + QString::number(place);
        if (purple)
            result = clRed;
        else
            text = clNavy, result = clGreen;
        break;
    }
    // The class guarantees a place from 1 to 10 here, padded to two digits: place 7 gives
    // GPlace07. An empty name later tells DrawSheet to draw neither medal nor place.
    if (s.Class != TResultClass::None)
        s.PlacePicture = QStringLiteral("GPlace%1").arg(place, 2, 10, QLatin1Char('0'));
    s.Lines = {{heading, y[0], 32, text},
               {verdict, y[1], verdictHeight, text},
               {resultText, y[2], 28, result},
               {remark, y[3], remarkHeight, text}};
    // Added last, so it is the fifth line, and still before the loop below that sets the X range
    // of the lines.
    if (s.ShowQivs)
        s.Lines.push_back({W::YouGet() + QLatin1Char(' ') + QString::number(qivsEarned) +
                               QLatin1Char(' ') + W::QivsWord() + QStringLiteral("!!!"),
                           purple ? y[4] : 360, 20, purple ? PurpleGreen : clRed});
    if (userState == UserStates::RatingGame)
        s.AccountIcon = purple ? QRect(328, 15, 32, 32) : QRect(358, 70, 32, 32);
    for (TSheetLine& line : s.Lines) {
        line.X1 = s.TextLeft;
        line.X2 = s.TextRight;
        // A line beside the icon is centred in the room left of it.
        const int bottom = line.Y + line.Height * 3 / 2;
        // QRect::bottom() is top + height - 1, so the grey icon covers rows 70 to 101. A grey
        // heading at 100 with height 32 spans 100 to 148, meets the icon and ends at 354 instead
        // of 400. The purple heading is narrowed to 324 at Y 40, but keeps 400 at Y 50, below the
        // icon's last row 46.
        if (!s.AccountIcon.isEmpty() && line.Y <= s.AccountIcon.bottom() &&
            bottom >= s.AccountIcon.top())
            line.X2 = std::min(line.X2, s.AccountIcon.left() - 4);
    }
    return s;
}

namespace {

// Grey looks: Image0 height, Panel1 top, Image1 top, Button1 top, club
// animation top and result animation top, for designs 1 to 3.
struct TGreyPlaces {
    int ClientHeight, Image0Height, Panel1Top, Image1Top, Button1Top, ClubTop, ResultTop;
};
// Image0, Panel1 and the controls below move together: a taller caption pushes the rest down, so a
// change to one column usually needs the others checked.
constexpr TGreyPlaces GreyPlaces[3] = {{690, 48, 55, 75, 655, 480, 220},
                                       {705, 64, 70, 90, 670, 495, 240},
                                       {760, 120, 130, 145, 725, 550, 280}};

// Anything but Grey1 and Grey3 takes the middle row, so callers test for the purple look first.
int GreyIndex(TWindowLook look) {
    return look == TWindowLook::Grey1 ? 0 : look == TWindowLook::Grey3 ? 2 : 1;
}

// A picture that cannot be found is left out and the rest of the sheet is still drawn.
void DrawProgramPng(TCanvas& canvas, const QString& name, int x, int y) {
    const QImage png = OptionalPng(name);
    if (!png.isNull()) canvas.Draw(x, y, png);
}

} // namespace

TFormEndGame::TFormEndGame(QWidget* parent)
    : TSecondaryWindow(QStringLiteral("FormEndGame"), QStringLiteral("EndG"), parent,
                       QStringLiteral("GIcon48WT")) {
    designedSize_ = QSize(620, 720);
    // The fanfare of the result is the opening sound.
    PlaysOpenSound = false;
    Timer48->setInterval(60);
    IconAt = QPoint(34, 49);
    // The icon animates over 20 frames only when the strip holds at least 20 cells of 48 pixels,
    // that is 960.
    if (IconStrip.width() >= 20 * 48) IconFrames = 20;
    setWindowTitle(W::EndGameCaption());

    Image0->SetBounds(5, 5, 550, 48);
    Panel1->setGeometry(5, 55, 550, 6);
    Image1 = new ImageControl(this, QStringLiteral("Image1"));
    Image1->SetTransparent(false);
    Image1->SetBounds(110, 160, 400, 360);
    Image2 = new ImageControl(this, QStringLiteral("Image2"));
    Image2->SetTransparent(false);
    Image2->SetBounds(10, 525, 600, 150);
    RxGIFAn1 = new TGifAnimator(this, QStringLiteral("RxGIFAn1"));
    RxGIFAn1->hide();
    RxGIFAn2 = new TGifAnimator(this, QStringLiteral("RxGIFAn2"));
    RxGIFAn2->setGeometry(542, 8, 70, 70);
    // Both animators report their frames here; it is the result animation
    // that stops on its last fanfare frame.
    RxGIFAn1->OnFrameChanged = [this](int) { FrameChanged(); };
    // Frames of the club animation arrive here too, but FrameChanged looks only at the index of
    // RxGIFAn1, so they cannot stop the club animation.
    RxGIFAn2->OnFrameChanged = [this](int) { FrameChanged(); };

    Button1 = new TQivCardsButton(this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(220, 680, 180, 30);
    Button1->SetHeightSB(D30);
    Button1->setText(W::SignInOk());
    OnButtonClick(Button1, [this] { close(); });
}

TFormEndGame::~TFormEndGame() = default;

QSize TFormEndGame::DesignSize(TWindowLook look) const {
    // The purple size is fixed in the constructor; the grey looks share a width of 560 and differ
    // in height.
    if (look == TWindowLook::Purple) return designedSize_;
    return {560, GreyPlaces[GreyIndex(look)].ClientHeight};
}

TCaptionArt TFormEndGame::CaptionArt() const {
    TCaptionArt art;
    const QString code = LanguageCode(CurrentLanguage());
    art.Design1Picture = QStringLiteral("EndGame") + code;
    art.CapWidth = 550;
    art.CapText = W::EndGameCaption();
    art.CapTextY = 12;
    art.CapFontSize = 36;
    art.Ribbon = QStringLiteral("GLenta380x120");
    art.RibbonAt = QPoint(85, 0);
    art.Design3Picture = QStringLiteral("GFormEndG") + code;
    art.Design3At = QPoint(-35, -9);
    art.Heights[0] = 48;
    art.Heights[1] = 64;
    art.Heights[2] = 120;
    return art;
}

void TFormEndGame::LayoutForLook(TWindowLook look) {
    if (look == TWindowLook::Purple) {
        Image2->show();
        Image1->SetBounds(110, 160, 400, 360);
        Image2->SetBounds(10, 525, 600, 150);
        RxGIFAn2->setGeometry(542, 8, 70, 70);
        Button1->setGeometry(220, 680, 180, 30);
        return;
    }
    const TGreyPlaces& p = GreyPlaces[GreyIndex(look)];
    Image0->SetBounds(5, 5, 550, p.Image0Height);
    Panel1->setGeometry(5, p.Panel1Top, 550, 6);
    // The grey looks have no strip: DrawSheet puts the medal, place and Qivs pictures on the
    // taller Image1 instead.
    Image2->hide();
    Image1->SetBounds(5, p.Image1Top, 450, 570);
    RxGIFAn2->setGeometry(335, p.ClubTop, 60, 75);
    RxGIFAn2->show();
    Button1->setGeometry(220, p.Button1Top, 180, 30);
}

// The test for a negative StopFrame keeps a sheet without a stop frame running.
void TFormEndGame::FrameChanged() {
    if (sheet_.StopFrame >= 0 && RxGIFAn1->FrameIndex() == sheet_.StopFrame)
        RxGIFAn1->SetAnimate(false);
}

void TFormEndGame::FormActivate() {
    const bool purple = Look() == TWindowLook::Purple;
    const bool lan = IsLanGame();
    // Filled before any animation is loaded or started, since FrameChanged and DrawSheet both read
    // it.
    sheet_ = EndCycleSheet(Game.LastSessionPlace, Game.LastSessionScore, Game.QivsEarned,
                           Game.UserState, lan, purple);
    Button1->setFont(ResultsFont(Core.FontDecor, 20, "decor", true));

    // The result animation.
    if (purple)
        RxGIFAn1->setGeometry(517, 260, 100, 200);
    else
        RxGIFAn1->setGeometry(455, GreyPlaces[GreyIndex(Look())].ResultTop, 100, 200);
    RxGIFAn1->LoadFromResource(sheet_.Animation);
    RxGIFAn1->SetLoop(sheet_.Loop);
    RxGIFAn1->show();
    RxGIFAn1->raise();
    // Loop and picture are set by now, so the animation starts from a complete setup.
    if (Core.GifAnimationOn) {
        RxGIFAn1->SetAnimate(true);
    } else {
        RxGIFAn1->SetAnimate(false);
        RxGIFAn1->SetFrameIndex(sheet_.StillFrame);
    }

    // The club animation moves even when animations are off.
    if (purple) RxGIFAn2->setGeometry(527, 42, 70, 70);
    RxGIFAn2->LoadFromResource(sheet_.ClubAnimation,
                               purple ? QString::fromLatin1(GraphicsLibrary) : QString());
    RxGIFAn2->show();
    RxGIFAn2->raise();
    RxGIFAn2->SetAnimate(true);

    DrawSheet();
    PlayWavResource(sheet_.Sound, false, Core.SoundOn);
}

void TFormEndGame::DrawSheet() {
    const bool purple = Look() == TWindowLook::Purple;
    // A reference to the control's own picture: painting changes it directly, and the update()
    // calls at the end bring it to the screen.
    QImage& sheet = Image1->Picture();
    if (purple) {
        // The sheet and the picture strip show the background under them.
        for (auto [control, at] :
             {std::pair{Image1, QPoint(110, 160)}, std::pair{Image2, QPoint(10, 525)}}) {
            // The black fill remains visible when there is no background picture. The source
            // rectangle starts at the control's place in the window, so the copied piece lines up
            // with the background around it.
            QImage& pic = control->Picture();
            pic.fill(Qt::black);
            TCanvas c(&pic);
            if (!Background.isNull())
                c.CopyRect({0, 0, pic.width(), pic.height()}, Background,
                           {at.x(), at.y(), at.x() + pic.width(), at.y() + pic.height()});
        }
    } else {
        DrawScrollPicture(sheet);
    }

    TCanvas canvas(&sheet);
    canvas.Pen.Color = clYellow;
    canvas.Brush.Style = TBrushStyle::bsClear;
    canvas.TransparentText = true;
    canvas.Font.SetQ(ResultsFont(Core.FontSerif, 24, "serif"));
    auto fontHeight = [](TCanvas& c, int nominal) {
        c.Font.SetHeight(ScaleFontSize(nominal, "serif"));
    };
    for (size_t i = 0; i < sheet_.Lines.size(); ++i) {
        const TSheetLine& line = sheet_.Lines[i];
        fontHeight(canvas, line.Height);
        canvas.Font.Color = line.Colour;
        // A line too long for the sheet even at the readable floor wraps
        // into the gap above the next line, where it is tall enough.
        const int line1 = QFontMetrics(canvas.Font.Q()).height();
        // The room ends 2 pixels above the next line, or after one text row if that is lower. For
        // grey lines at 100 and 175 it reaches to 173, which may hold a second row. The last line
        // has no next one and gets a single row.
        const int next = i + 1 < sheet_.Lines.size() ? sheet_.Lines[i + 1].Y : line.Y + line1;
        DrawTextInRoom(line.Text, {line.X1, line.Y, line.X2, std::max(line.Y + line1, next - 2)},
                       canvas, 'c');
    }

    TCanvas strip(&Image2->Picture());
    strip.Brush.Style = TBrushStyle::bsClear;
    strip.TransparentText = true;
    // Takes the sheet's font as the last line left it; the height is set again before the Qivs
    // number is drawn.
    strip.Font.SetQ(canvas.Font.Q());
    if (!sheet_.PlacePicture.isEmpty()) {
        if (purple) {
            DrawProgramPng(strip, sheet_.PlacePicture, 248, 27);
        } else {
            // The medal goes first and the place picture over it at the same point, so the order
            // matters.
            DrawProgramPng(canvas, QStringLiteral("GMedal"), 173, sheet_.MedalY);
            DrawProgramPng(canvas, sheet_.PlacePicture, 173, sheet_.MedalY);
        }
    }
    if (sheet_.ShowQivs) {
        const QString number = QString::number(Game.QivsEarned);
        // The height must be set on the canvas that draws the number: the strip in the purple
        // look, the sheet in the grey ones.
        TCanvas& target = purple ? strip : canvas;
        if (purple) {
            DrawProgramPng(strip, QStringLiteral("GQivs128"), 80, 45);
            DrawProgramPng(strip, QStringLiteral("GQivsT128"), 430, 20);
        } else {
            DrawProgramPng(canvas, QStringLiteral("GQivs128"), 80, 405);
            DrawProgramPng(canvas, QStringLiteral("GQivsT128"), 161, 380);
        }
        fontHeight(target, 44);
        // The number is centred over a span of 128 pixels that begins at the left edge of
        // GQivsT128, 430 to 558 or 161 to 289, and is drawn after that picture to lie on top of
        // it.
        if (purple)
            DrawShadowText(number, 430, 558, 50, strip, clYellow, 'c');
        else
            DrawShadowText(number, 161, 289, 410, canvas, clYellow, 'c');
    }
    if (!sheet_.AccountIcon.isEmpty()) {
        QImage icon = OptionalPng(QStringLiteral("Account48"));
        if (!icon.isNull()) {
            ResizePngBilinear(icon, 32, 32);
            canvas.Draw(sheet_.AccountIcon.x(), sheet_.AccountIcon.y(), icon);
        }
    }
    Image1->update();
    Image2->update();
}

void TFormEndGame::showEvent(QShowEvent* e) {
    TSecondaryWindow::showEvent(e);
    // Once: a message box over the window (a missing caption picture) must
    // not replay the fanfare when the window becomes active again.
    if (!e->spontaneous() && !activated_) {
        // Set before FormActivate, so a show event that arrives while it is still running cannot
        // start it a second time.
        activated_ = true;
        FormActivate();
    }
}

// Button1 leads here as well, since its click calls close(). Both animators give up their pictures
// before the base class handles the event.
void TFormEndGame::closeEvent(QCloseEvent* e) {
    RxGIFAn1->ClearPicture();
    RxGIFAn2->ClearPicture();
    TSecondaryWindow::closeEvent(e);
}

void ShowEndCycleWindow(QWidget* parent) {
    (new TFormEndGame(parent))->exec();
}
