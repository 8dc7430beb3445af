/*
 * Shows the tournament's ten best players by score, rating or games, with the place the local
 * player's own value would take. The constructor builds the controls and the first show fills in
 * their texts, caption, icon and animation. A drawing pass then makes both requests and paints
 * their results into one picture. Clicking a radio button stores the kind in the shared online
 * state and repeats that pass, so the next opening starts with the same list. The place names
 * drawn on the picture are also kept with their positions in Texts.
 */
#include "online/TourTopTenWindow.h"

#include "core/CoreState.h"
#include "core/DrawHelpers.h"
#include "core/FontScale.h"
#include "core/Fonts.h"
#include "core/GifAnimator.h"
#include "core/ImageControl.h"
#include "core/NewControls.h"
#include "core/Resources.h"
#include "core/SkinButton.h"
#include "core/Word.h"
#include "engine/GameState.h"
#include "online/CountryFlags.h"
#include "online/OnlineState.h"
#include "online/TopTenViewer.h"
#include "online/TourTopTen.h"
#include "platform/CodePage.h"
#include "words/Words.generated.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLoggingCategory>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>
#include <cmath>

Q_LOGGING_CATEGORY(lcTourTop, "zorvak.online.tourtop")

namespace {

const QString NoConnect = QStringLiteral("No Connect");

// Where the controls stand in a grey design.
struct TTourLayout {
    int ClientHeight;
    int Image1Top, Image0Top, Image3Top, Panel1Top, Image2Top, RGTop, Button1Top;
    int Image1Left;
    int Image0Width, Image0Height;
    QPoint GifAt;
};
// The values stand in the order of the struct's fields, so a field added in the middle shifts the
// ones after it. The heights depend on each other: in the Grey1 row the list starts at 65 and is
// 500 high, the button follows 5 below at 570, and its 30 pixels end 5 above the client height of
// 605. The other two rows keep the same gaps.
TTourLayout TourLayout(TWindowLook look) {
    switch (look) {
    case TWindowLook::Grey1:
        return {605, 5, 5, 3, 55, 65, 375, 570, 5, 520, 48, {460, 374}};
    case TWindowLook::Grey3:
        return {657, 31, 5, 29, 107, 117, 427, 622, 10, 510, 100, {578, 18}};
    default:
        return {621, 13, 5, 11, 71, 81, 391, 586, 5, 550, 64, {460, 390}};
    }
}

QString Text8(const std::string& s) {
    return CodePage::ToUnicode(s);
}

} // namespace

const char* TourTopTenKey(int kind) {
    return TourKindKey(kind);
}

// The value is sent with the key for the same kind, so both must number the kinds alike: 1 rating,
// 2 games, anything else score, in the order of the radio buttons.
int32_t TourTopTenOwnValue(int kind) {
    const TQivClient& me = Game.MyTourClient;
    if (kind == 1) return me.Rating;
    if (kind == 2) return me.Kon;
    return me.Score;
}

// Decides what is shown for the own place without drawing it. An unread place gives an empty view,
// and places 1 to 10 give a medal with a two-digit picture name, so 3 becomes "GPlace03". Other
// places give a caption and the number as text.
TOwnPlaceView OwnPlaceView(int32_t place, bool read) {
    TOwnPlaceView v;
    if (!read) return v;
    if (place >= 1 && place <= 10) {
        v.Medal = true;
        v.PlacePicture = QStringLiteral("GPlace%1").arg(place, 2, 10, QLatin1Char('0'));
        return v;
    }
    v.Caption = W::TopTenYourPlace() + QLatin1Char(':');
    v.Number = QString::number(place);
    return v;
}

// The positions set here are only starting values that LayoutForLook replaces. The labels stay
// empty until showEvent, which sets them in the current language.
TFormTourTop10::TFormTourTop10(QWidget* parent)
    : TSecondaryWindow(QStringLiteral("FormTourTop10"), QString(), parent) {
    designedSize_ = QSize(640, 621);
    Image1 = NewOpaqueImage(this, QStringLiteral("Image1"), 5, 13, 48, 48);
    Image3 = new ImageControl(this, QStringLiteral("Image3"));
    Image3->hide();
    Image2 = NewOpaqueImage(this, QStringLiteral("Image2"), 5, 81, 630, 500);

    RG = new QGroupBox(this);
    RG->setObjectName(QStringLiteral("RG"));
    auto* box = new QVBoxLayout(RG);
    box->setContentsMargins(6, 4, 6, 4);
    RGGroup = new QButtonGroup(this);
    for (int k = 0; k < 3; ++k) {
        auto* item = new QRadioButton(RG);
        item->setObjectName(QStringLiteral("RGItem%1").arg(k));
        box->addWidget(item);
        // The button's id is the kind itself, and also its index in RGItems.
        RGGroup->addButton(item, k);
        RGItems[k] = item;
    }
    connect(RGGroup, &QButtonGroup::idClicked, this, [this](int id) { RGClick(id); });

    RxGIFAn1 = new TGifAnimator(this, QStringLiteral("RxGIFAn1"));
    RxGIFAn1->setGeometry(460, 390, 60, 75);

    Button1 = NewSkinButton(this, QStringLiteral("Button1"));
    OnButtonClick(Button1, [this] { close(); });
}

TFormTourTop10::~TFormTourTop10() = default;

QSize TFormTourTop10::DesignSize(TWindowLook look) const {
    return {640, TourLayout(look).ClientHeight};
}

TCaptionArt TFormTourTop10::CaptionArt() const {
    TCaptionArt art;
    art.Design1Picture = QStringLiteral("OnlineTopTen");
    art.Design1At = QPoint(0, 0);
    art.CapWidth = 550;
    art.CapAt = QPoint(0, 0);
    art.CapText = QStringLiteral("ONLINE TOP TEN");
    art.CapTextY = 5;
    art.CapFontSize = 48;
    // Design 3 is drawn by DrawCaption at its own sizes.
    art.Ribbon = QStringLiteral("GLenta590x116");
    art.RibbonAt = QPoint(0, 0);
    art.Design3Picture = QStringLiteral("GFormTopTenL");
    art.Design3At = QPoint(15, 2);
    // These match the Image0 heights in TourLayout for the three looks, so a change to one needs
    // the other.
    art.Heights[0] = 48;
    art.Heights[1] = 64;
    art.Heights[2] = 100;
    return art;
}

void TFormTourTop10::LayoutForLook(TWindowLook look) {
    const TTourLayout l = TourLayout(look);
    Image1->SetBounds(l.Image1Left, l.Image1Top, 48, 48);
    Image0->SetBounds(60, l.Image0Top, l.Image0Width, l.Image0Height);
    Image3->SetBounds(5, l.Image3Top, 48, 48);
    Image3->hide();
    Panel1->setGeometry(5, l.Panel1Top, 630, 6);
    Image2->SetBounds(5, l.Image2Top, 630, 500);
    // On the paper, right of the scroll's left roll (which ends some 60
    // pixels into the list picture, its shadow some 15 more) and left of
    // the own place.
    RG->setGeometry(80, l.RGTop, 120, 91);
    RxGIFAn1->move(l.GifAt);
    Button1->setGeometry(5, l.Button1Top, 630, 30);
}

void TFormTourTop10::SetTourTopTenFonts() {
    setFont(SerifFont(16, false));
    RG->setFont(SerifFont(16, false));
    Button1->setFont(SerifFont(20, true));
}

// Paints the caption for Grey3 alone and leaves the other looks as they are. A picture that can't
// be loaded is left out, and the heading is still drawn.
void TFormTourTop10::DrawCaption() {
    if (Look() != TWindowLook::Grey3) return;
    QImage& pic = Image0->Picture();
    TCanvas canvas(&pic);
    canvas.Brush.Color = clBtnFace;
    canvas.Brush.Style = TBrushStyle::bsSolid;
    canvas.FillRect({0, 0, pic.width(), pic.height()});
    QImage ribbon = OptionalPng(QStringLiteral("GLenta590x116"));
    if (!ribbon.isNull()) {
        // 510 by 100 is the size TourLayout gives Image0 in this look, so the ribbon fills it
        // exactly.
        ResizePngBilinear(ribbon, 510, 100);
        canvas.Draw(0, 0, ribbon);
    }
    QImage name = OptionalPng(QStringLiteral("GFormTopTenL"), QString::fromLatin1(GraphicsLibrary));
    if (!name.isNull()) {
        ResizePngBilinear(name, 480, 88);
        canvas.Draw(15, 2, name);
    }
    QFont f(Core.FontSerif);
    f.setPixelSize(20);
    f.setBold(true);
    canvas.Font.SetQ(f);
    canvas.Font.Color = clRed;
    // The fill above needed a solid brush; the heading needs a clear one so that the ribbon shows
    // behind its letters.
    canvas.Brush.Style = TBrushStyle::bsClear;
    canvas.TransparentText = true;
    // The same words in every language.
    DrawTextCentered(W::TopTenTournamentHeading.In(1), 0, 520, 80, canvas);
    Image0->update();
}

// Redraws the whole list picture for the current kind. Both requests run in line, so the call
// returns only after they have been answered or have failed.
void TFormTourTop10::ShowTourTopTen() {
    Texts.clear();
    const int kind = std::clamp<int>(Online.TourTopTenKind, 0, 2);
    QImage& pic = Image2->Picture();
    DrawTurnedScroll(pic);
    TCanvas canvas(&pic);
    canvas.Brush.Style = TBrushStyle::bsClear;
    canvas.TransparentText = true;
    QFont f(Core.FontSerif);
    f.setPixelSize(18);
    f.setBold(true);
    AddCjkFallback(f, CurrentLanguage());
    canvas.Font.SetQ(f);
    canvas.Font.Color = clRed;
    // Draws a string and records it with its position. Text drawn by the other helpers is added to
    // Texts by hand, so new text needs its own entry.
    auto text = [&](const QString& s, int x, int y) {
        canvas.TextOut(x, y, s);
        Texts.push_back({s, x, y});
    };

    TQivRecords rows;
    ReadTourTop10(SharedWebClient(), TourServerAddress(), OnlineGameId, TourTopTenKey(kind), rows,
                  ListReadOk);
    if (ListReadOk) {
        // A nick too wide for its column even at the readable floor moves
        // the city column right, into the room before the scores.
        int nickRight = 305, scoreLeft = 530;
        // All rows are measured before the first is drawn, because the widest nick and the widest
        // score set the column edges for the whole list.
        for (int n = 1; n <= 10; ++n) {
            if (rows[n].Nick == "#") continue;
            // Measured in the face it is drawn in (a stand-in's for letters
            // of another script).
            const QString nick = Text8(rows[n].Nick);
            nickRight =
                std::max(nickRight, 160 + 2 +
                                        QFontMetrics(TextFont(FitReadableFont(f, nick, 145), nick))
                                            .horizontalAdvance(nick));
            scoreLeft = std::min(
                scoreLeft, 530 - QFontMetrics(f).horizontalAdvance(QString::number(rows[n].Score)));
        }
        const int cityLeft = nickRight + 5;
        // With short nicks the city column runs from 310 to 470. A nick 180 pixels wide gives
        // nickRight 342 and cityLeft 347; if the widest score takes 30 pixels, scoreLeft is 500
        // and the column ends at min(507, 492) = 492.
        const int cityRight = std::max(470, std::min(cityLeft + 160, scoreLeft - 8));
        for (int n = 1; n <= 10; ++n) {
            const TQivRecord& row = rows[n];
            if (row.Nick == "#") continue;
            // Row 1 stands at 70 and row 10 at 250, which leaves the space from 300 down for the
            // own place.
            const int y = 50 + 20 * n;
            text(QString::number(row.Place) + QLatin1Char('.'), 72, y);
            DrawCountryFlag(row.Country, 100, y + 2, canvas);
            DrawSexIcon(row.R07, 130, y, canvas);
            DrawTextInSpan(Text8(row.Nick), 160, nickRight, y, canvas, 'l');
            Texts.push_back({Text8(row.Nick), 160, y});
            DrawTextInSpan(Text8(row.City), cityLeft, cityRight, y, canvas, 'l');
            Texts.push_back({Text8(row.City), cityLeft, y});
            DrawTextRight(QString::number(row.Score), 530, y, canvas);
            // The x recorded here is the score's right edge, while the centred texts below record
            // their middle.
            Texts.push_back({QString::number(row.Score), 530, y});
        }
    } else {
        DrawTextCentered(NoConnect, 0, pic.width(), 200, canvas);
        Texts.push_back({NoConnect, pic.width() / 2, 200});
    }

    // The own place is asked for even when the list failed.
    canvas.Font.Color = clMaroon;
    OwnPlace = WriteTourValue(SharedWebClient(), TourServerAddress(), OnlineGameId,
                              TourTopTenKey(kind), TourTopTenOwnValue(kind), OwnPlaceRead);
    OwnView = OwnPlaceView(OwnPlace, OwnPlaceRead);
    // When the place was not read, neither branch runs and the space under the list stays empty.
    if (OwnView.Medal) {
        const QImage medal = OptionalPng(QStringLiteral("GMedal"));
        const QImage number = OptionalPng(OwnView.PlacePicture);
        if (!medal.isNull()) canvas.Draw(280, 300, medal);
        if (!number.isNull()) canvas.Draw(280, 300, number);
    } else if (OwnPlaceRead) {
        f.setPixelSize(24);
        canvas.Font.SetQ(f);
        DrawTextCentered(OwnView.Caption, 0, pic.width(), 320, canvas);
        Texts.push_back({OwnView.Caption, pic.width() / 2, 320});
        f.setPixelSize(48);
        canvas.Font.SetQ(f);
        DrawTextCentered(OwnView.Number, 0, pic.width(), 350, canvas);
        Texts.push_back({OwnView.Number, pic.width() / 2, 350});
    }
    Image2->update();
}

// The kind is stored first because ShowTourTopTen reads it from Online, not from the button.
void TFormTourTop10::RGClick(int index) {
    if (index < 0 || index > 2) return;
    Online.TourTopTenKind = uint8_t(index);
    ShowTourTopTen();
}

void TFormTourTop10::showEvent(QShowEvent* e) {
    // A spontaneous show comes from the window system, for example when a minimised window is
    // restored. It must not repeat the setup or the requests, so it only reaches the base class.
    const bool first = !e->spontaneous();
    if (first) {
        setWindowTitle(W::TourTopTenTitle());
        RGItems[0]->setText(W::TopKindScore());
        RGItems[1]->setText(W::TopKindRating());
        RGItems[2]->setText(W::TopKindGames());
        Button1->setText(W::SignInOk());
        SetTourTopTenFonts();
    }
    // Only the grey looks: the purple setting is left as it is.
    const bool purple = Core.PurpleDesign;
    Core.PurpleDesign = false;
    TSecondaryWindow::showEvent(e);
    Core.PurpleDesign = purple;
    if (!first) return;
    DrawCaption();
    Image1->Picture().fill(ToQColor(clBtnFace));
    const QImage icon = OptionalPng(QStringLiteral("Earth48"));
    if (!icon.isNull()) {
        TCanvas c(&Image1->Picture());
        c.Draw(0, 0, icon);
    }
    Image1->update();
    // Loaded at each show the program makes, since closeEvent clears the picture.
    RxGIFAn1->LoadFromResource(QStringLiteral("GClubE"));
    RxGIFAn1->SetAnimate(true);
    RxGIFAn1->show();
    ShowTourTopTen();
    // Checking a button from code doesn't emit idClicked, so this marks the current kind without a
    // second round of requests.
    RGItems[std::clamp<int>(Online.TourTopTenKind, 0, 2)]->setChecked(true);
    Button1->setCursor(HandCursor());
    for (QRadioButton* item : RGItems)
        item->setCursor(HandCursor());
    RG->setCursor(ArrowCursor());
}

void TFormTourTop10::closeEvent(QCloseEvent* e) {
    RxGIFAn1->ClearPicture();
    TSecondaryWindow::closeEvent(e);
}

// The purple design has no layout in this window, so it opens the general table viewer on table 5
// instead. Either way the call returns once the window has been closed.
void OpenTournamentTopTen(QWidget* parent) {
    if (Core.PurpleDesign) {
        Online.TopTenTable = 5;
        (new TFormServerRead(parent))->exec();
        return;
    }
    (new TFormTourTop10(parent))->exec();
}
