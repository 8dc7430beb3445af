/*
 * Shows four adverts picked at random from an index fetched over HTTP, each a slot with a name, a
 * picture and a link. LoadAdverts fetches the index, reads it through AdvertCount and AdvertEntry,
 * chooses with PickAdverts and fetches the pictures. Names, links and the loaded flag go to the
 * shared Info, counted from 1, while the pictures stay in the window, counted from 0. DrawSlot
 * paints a slot from that state alone, so the mouse handlers can redraw at any time. Loading runs
 * at each showing and on a click on Image2.
 */
#include "extras/AdvertsWindow.h"

#include "core/CoreState.h"
#include "core/DrawHelpers.h"
#include "core/FontScale.h"
#include "core/Fonts.h"
#include "core/ImageControl.h"
#include "core/Languages.h"
#include "core/NewControls.h"
#include "core/Resources.h"
#include "core/Scrambler.h"
#include "core/ServerConfig.h"
#include "core/SkinButton.h"
#include "core/Word.h"
#include "extras/InfoState.h"
#include "platform/Clock.h"
#include "platform/HttpClient.h"
#include "platform/Shell.h"
#include "words/Words.generated.h"

#include <QLoggingCategory>
#include <QMouseEvent>
#include <QPainter>
#include <QShowEvent>
#include <algorithm>
#include <chrono>

Q_LOGGING_CATEGORY(lcAdv, "zorvak.extras.adverts")

namespace {

const QString NoConnect = QStringLiteral("No Connect");
constexpr int SlotLefts = 5;
// Slots are 81 high and 85 apart, which leaves a gap of 4. LayoutForLook moves them for the
// smaller looks.
constexpr int SlotTops[AdvertSlots] = {115, 200, 285, 370};

// The index and each picture keep the interactive limits; `totalMs`, what
// is left of the window's one wait, only shortens them.
HttpOptions AdvertRequest(int64_t maxBytes, long totalMs = 0) {
    HttpOptions o;
    o.connectTimeoutMs = totalMs;
    o.totalTimeoutMs = totalMs;
    o.maxBytes = maxBytes;
    return o;
}

} // namespace

// Reads exactly three digits after the first key found: "SecAdv0000=012" gives 12. A missing key,
// fewer than three characters after it or a non-digit gives no count, which LoadAdverts treats
// like a failed load. A count of 300 comes back as 255.
std::optional<int> AdvertCount(const std::string& index) {
    const std::string key = "SecAdv0000=";
    const size_t at = index.find(key);
    if (at == std::string::npos || index.size() < at + key.size() + 3) return std::nullopt;
    int n = 0;
    for (size_t i = at + key.size(); i < at + key.size() + 3; ++i) {
        if (index[i] < '0' || index[i] > '9') return std::nullopt;
        n = n * 10 + (index[i] - '0');
    }
    // The count is kept in a byte.
    return std::min(n, 255);
}

// Returns the text between the first occurrence of the key and the next "##": key "SecAdv007N=" in
// "SecAdv007N=Chess##" gives "Chess". Without a closing mark the value runs to the end of the
// index, and a missing key gives an empty string.
std::string AdvertValue(const std::string& index, const std::string& key) {
    const size_t at = index.find(key);
    if (at == std::string::npos) return {};
    const size_t from = at + key.size();
    const size_t end = index.find("##", from);
    return index.substr(from, end == std::string::npos ? std::string::npos : end - from);
}

TAdvertEntry AdvertEntry(const std::string& index, int number) {
    char nnn[4];
    // Number 7 becomes "007". The clamp keeps it to three digits, which with the terminator just
    // fill the buffer.
    std::snprintf(nnn, sizeof nnn, "%03d", std::clamp(number, 0, 999));
    const std::string head = std::string("SecAdv") + nnn;
    TAdvertEntry e;
    e.Name = QString::fromUtf8(AdvertValue(index, head + "N="));
    e.Link = AdvertValue(index, head + "L=");
    // An overlong link is dropped whole, since a shortened one would lead to a different address.
    if (e.Link.size() > size_t(AdvertLinkLimit)) e.Link.clear();
    e.Picture = AdvertValue(index, head + "I=");
    return e;
}

// Draws numbers from 1 upwards and draws again while the number is already among the earlier
// picks, so all are different. The range is never smaller than the number of slots: with a count
// of 2 it is still 1 to 4, as the loop could not end otherwise.
std::array<int, AdvertSlots> PickAdverts(int count) {
    std::array<int, AdvertSlots> picks{};
    for (int i = 0; i < AdvertSlots; ++i) {
        int n = 0;
        do {
            n = 1 + Rng::Below(std::max(count, AdvertSlots));
        } while (std::find(picks.begin(), picks.begin() + i, n) != picks.begin() + i);
        picks[size_t(i)] = n;
    }
    return picks;
}

TFormAdv::TFormAdv(QWidget* parent)
    : TSecondaryWindow(QStringLiteral("FormAdv"), QStringLiteral("Adv"), parent) {
    designedSize_ = QSize(400, 500);
    IconAt = QPoint(10, 32);
    SetIconFrameStore(&Info.AdvertStripFrame);
    Image0->SetBounds(60, 10, 280, 90);
    Panel1->setGeometry(5, 105, 390, 6);
    auto image = [this](ImageControl*& c, const char* name, int x, int y, int w, int h) {
        c = NewOpaqueImage(this, QString::fromLatin1(name), x, y, w, h);
        c->Picture() = QImage(w, h, QImage::Format_ARGB32);
        c->Picture().fill(ToQColor(clBtnFace));
        // Without tracking, moves would arrive only while a button is held and nothing would light
        // up under the pointer.
        c->setMouseTracking(true);
    };
    image(Image1, "Image1", 5, 32, 48, 48);
    image(Image2, "Image2", 340, 32, 51, 51);
    for (int i = 0; i < AdvertSlots; ++i) {
        image(ImageAdv[size_t(i)], ("ImageAdv" + std::to_string(i + 1)).c_str(), SlotLefts,
              SlotTops[i], 391, 81);
        ImageControl* c = ImageAdv[size_t(i)];
        // Each handler captures `i` by value, because the loop variable is gone when the mouse
        // event comes. Hovering lights the slot, and mouseMoveEvent of the window puts it out
        // again.
        c->OnMouseMove = [this, i](QPoint, Qt::KeyboardModifiers) { DrawSlot(i, true, false); };
        c->OnMouseDown = [this, i](Qt::MouseButton, QPoint, Qt::KeyboardModifiers) {
            DrawSlot(i, true, true);
        };
        c->OnMouseUp = [this, i](Qt::MouseButton, QPoint, Qt::KeyboardModifiers) {
            DrawSlot(i, true, false);
        };
        c->OnClick = [this, i] { SlotClick(i); };
    }
    Image2->OnMouseMove = [this](QPoint, Qt::KeyboardModifiers) {
        DrawResourcePicture(Image2, QStringLiteral("AdvButG"), false);
    };
    Image2->OnMouseDown = [this](Qt::MouseButton, QPoint, Qt::KeyboardModifiers) {
        DrawResourcePicture(Image2, QStringLiteral("AdvButG"), true);
    };
    Image2->OnMouseUp = [this](Qt::MouseButton, QPoint, Qt::KeyboardModifiers) {
        DrawResourcePicture(Image2, QStringLiteral("AdvButG"), false);
    };
    // Fetches the index again and makes a new random choice, so the slots can change with each
    // click.
    Image2->OnClick = [this] {
        ClickEffect();
        LoadAdverts();
    };
    // The window needs tracking too, so that mouseMoveEvent can undo the hover without a button
    // held.
    setMouseTracking(true);

    Button1 = NewSkinButton(this, QStringLiteral("Button1"));
    Button1->SetLightFont(true);
    OnButtonClick(Button1, [this] { close(); });
}

TFormAdv::~TFormAdv() = default;

// The heights go with the button positions in LayoutForLook: for Grey1 the button ends at 420 + 30
// = 450 within 455, and in the default size at 495 within 500.
QSize TFormAdv::DesignSize(TWindowLook look) const {
    switch (look) {
    case TWindowLook::Grey1:
        return {400, 455};
    case TWindowLook::Grey2:
        return {400, 470};
    default:
        return {400, 500};
    }
}

// The language code is part of both picture names, so each language asks for its own caption
// picture.
TCaptionArt TFormAdv::CaptionArt() const {
    TCaptionArt art;
    art.Design1Picture = QStringLiteral("OurGames") + LanguageCode(CurrentLanguage());
    art.CapWidth = 280;
    art.CapText = W::AdvOurGames();
    art.CapTextY = 10;
    art.CapFontSize = 40;
    art.Ribbon = QStringLiteral("GLenta280x090");
    art.Design3Picture = QStringLiteral("GFormAdv") + LanguageCode(CurrentLanguage());
    art.Design3At = QPoint(0, -1);
    art.Design3Size = QSize(280, 90);
    art.Heights[0] = 48;
    art.Heights[1] = 64;
    art.Heights[2] = 90;
    return art;
}

void TFormAdv::LayoutForLook(TWindowLook look) {
    const bool purple = look == TWindowLook::Purple;
    Image1->setVisible(!purple);
    // These values serve Grey3 and Purple; Grey1 and Grey2 overwrite them. The step of 85 is the
    // same in each look and only the start moves.
    int tops[AdvertSlots] = {115, 200, 285, 370};
    int buttonTop = 465;
    switch (look) {
    case TWindowLook::Grey1:
        Image1->move(5, 5);
        Image0->move(60, 5);
        Image2->move(345, 5);
        Panel1->move(5, 55);
        std::copy_n(std::begin({70, 155, 240, 325}), 4, tops);
        buttonTop = 420;
        break;
    case TWindowLook::Grey2:
        Image1->move(6, 18);
        Image0->move(60, 10);
        Image2->move(345, 18);
        Panel1->move(5, 80);
        std::copy_n(std::begin({90, 175, 260, 345}), 4, tops);
        buttonTop = 440;
        break;
    case TWindowLook::Grey3:
        Image1->move(10, 32);
        Image0->move(60, 10);
        Image2->move(340, 35);
        Panel1->move(5, 104);
        break;
    case TWindowLook::Purple:
        Image2->move(340, 32);
        break;
    }
    for (int i = 0; i < AdvertSlots; ++i)
        ImageAdv[size_t(i)]->move(SlotLefts, tops[i]);
    Button1->setGeometry(5, buttonTop, 390, 30);
    if (!purple) Button1->SetFontColor(clYellow);
}

void TFormAdv::SetCursors() {
    TSecondaryWindow::SetCursors();
    Image2->setCursor(HandCursor());
    for (ImageControl* c : ImageAdv)
        c->setCursor(HandCursor());
}

// Covers the whole canvas, so every redraw starts clean. In the purple look the background is
// shifted by the control's current position, so a control has to be in its final place before it
// is painted.
void TFormAdv::PaintAdvertBackground(ImageControl* c) {
    QImage& pic = c->Picture();
    if (Look() == TWindowLook::Purple && !Background.isNull()) {
        QPainter p(&pic);
        p.drawImage(-c->x(), -c->y(), Background);
    } else {
        pic.fill(ToQColor(clBtnFace));
    }
}

// The pressed state is the same picture moved one pixel right and down.
void TFormAdv::DrawResourcePicture(ImageControl* c, const QString& name, bool pressed) {
    PaintAdvertBackground(c);
    QPainter p(&c->Picture());
    p.drawImage(pressed ? 1 : 0, pressed ? 1 : 0, OptionalPng(name));
    // The painter lets go of the image here; DrawSlot opens its own canvas on the same image after
    // this call.
    p.end();
    c->update();
}

// Draws bar, picture and name in that order, all moved by `d` when pressed. Slot 0 takes
// AdvertPictures[0] but AdvertNames[1]. An advert without a picture shows just its name.
void TFormAdv::DrawSlot(int i, bool lit, bool pressed) {
    ImageControl* c = ImageAdv[size_t(i)];
    DrawResourcePicture(c, lit ? QStringLiteral("AdvBar2") : QStringLiteral("AdvBar1"), pressed);
    const int d = pressed ? 1 : 0;
    TCanvas canvas(&c->Picture());
    if (!AdvertPictures[size_t(i)].isNull()) canvas.Draw(20 + d, 16 + d, AdvertPictures[size_t(i)]);
    QFont f(Core.FontDecor);
    f.setPixelSize(20);
    f.setBold(true);
    AddCjkFallback(f, CurrentLanguage());
    canvas.Font.SetQ(f);
    canvas.Font.Color = clRed;
    canvas.Brush.Style = TBrushStyle::bsClear;
    DrawTextCentered(Info.AdvertNames[i + 1], 60 + d, 390 + d, 31 + d, canvas);
    c->update();
}

// Returns true when the index could not be fetched. False does not mean that adverts are shown: a
// fetched index with too small a count also returns false, and Info.AdvertsLoaded tells the
// difference.
bool TFormAdv::LoadAdverts() {
    for (int i = 0; i < AdvertSlots; ++i)
        DrawResourcePicture(ImageAdv[size_t(i)], QStringLiteral("AdvBar1"), false);
    bool failed = true;
    std::string index;
    // The index and the four pictures share one wait: the window's opening
    // is one interactive request to the player, however many it makes.
    using SteadyClock = std::chrono::steady_clock;
    // Fixed before the index request, so the time that takes is charged to the pictures. With a
    // limit of 8000 ms and 3000 spent on the index, the first picture gets at most 5000.
    const auto deadline = SteadyClock::now() + std::chrono::milliseconds(HttpPolicy().totalMs);
    const std::string address = UnscrambleText(Info.AdvertIndexAddress, Servers.ScrambleKeyNews);
    // When the unscrambled text is not a web address no request is made, and `failed` stays true.
    if (IsHttpUrl(address)) {
        HttpClient http;
        // The index may be up to 1 MiB; the pictures below may be up to 2 MiB each.
        const HttpResponse r = http.Get(address, AdvertRequest(int64_t(1) << 20));
        if (r.ok) {
            index = r.body;
            failed = false;
        }
    }
    std::optional<int> count = failed ? std::nullopt : AdvertCount(index);
    // Four different adverts need at least four entries, so a count of 3 or less is handled like
    // no connection.
    Info.AdvertsLoaded = count && *count > 3;
    if (Info.AdvertsLoaded) {
        Rng::SeedRandomly();
        const auto picks = PickAdverts(*count);
        for (int i = 0; i < AdvertSlots; ++i) {
            const TAdvertEntry entry = AdvertEntry(index, picks[size_t(i)]);
            Info.AdvertNames[i + 1] = entry.Name;
            Info.AdvertLinks[i + 1] = entry.Link;
            // Each picture on its own: one that fails leaves its slot empty
            // and the others as they come.
            QImage& pic = AdvertPictures[size_t(i)];
            // Emptied first, so that after a refresh an old picture cannot stand beside a new
            // name.
            pic = QImage();
            const std::string& picture = entry.Picture;
            const long left = long(
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - SteadyClock::now())
                    .count());
            // With no time left the request must be skipped: a `left` of 0 passed to AdvertRequest
            // is its default value and would not shorten the wait.
            if (IsHttpUrl(picture) && left > 0) {
                HttpClient http;
                const HttpResponse r = http.Get(picture, AdvertRequest(int64_t(2) << 20, left));
                // Only PNG data is accepted; anything else leaves the slot without a picture.
                if (r.ok && !pic.loadFromData(QByteArray::fromStdString(r.body), "PNG"))
                    pic = QImage();
            }
            if (!pic.isNull()) {
                QPainter p(&ImageAdv[size_t(i)]->Picture());
                p.drawImage(20, 16, pic);
            }
        }
    } else {
        // Clears the links along with the names, so none from an earlier load remains in the
        // shared state.
        for (int i = 1; i <= AdvertSlots; ++i) {
            Info.AdvertNames[i] = NoConnect;
            Info.AdvertLinks[i].clear();
        }
    }
    // Runs after success and failure alike and repaints each slot unlit from the new state.
    for (int i = 0; i < AdvertSlots; ++i)
        DrawSlot(i, false, false);
    return failed;
}

// The click effect comes even when no adverts are loaded; only the opening of the link depends on
// it.
void TFormAdv::SlotClick(int i) {
    ClickEffect();
    if (!Info.AdvertsLoaded) return;
    // The link comes from the index page: only a web address opens.
    const std::string& link = Info.AdvertLinks[i + 1];
    if (IsHttpUrl(link)) OpenLink(QString::fromStdString(link));
}

void TFormAdv::showEvent(QShowEvent* e) {
    // True whenever the program shows the window, false when the window system does, so restoring
    // it from minimised does not fetch again.
    const bool first = !e->spontaneous();
    if (first) {
        setWindowTitle(W::AdvAdvertising());
        Button1->setText(W::SignInOk());
        QFont f(Core.FontDecor);
        f.setPixelSize(std::max(1, int(ScaleFontSize(20, "decor"))));
        f.setBold(true);
        AddCjkFallback(f, CurrentLanguage());
        Button1->setFont(f);
    }
    TSecondaryWindow::showEvent(e);
    if (!first) return;
    // LayoutForLook hides Image1 in the purple look, so it is painted only in the others.
    if (Look() != TWindowLook::Purple) {
        PaintAdvertBackground(Image1);
        QPainter p(&Image1->Picture());
        p.drawImage(0, 0, OptionalPng(QStringLiteral("AdvGiftR")));
    }
    // The refresh picture comes with the first move of the mouse; until then
    // its place shows the window's background.
    PaintAdvertBackground(Image2);
    Image2->update();
    // Pictures of the previous showing are dropped here, because a failed load would otherwise
    // draw them beside the "No Connect" names.
    for (QImage& pic : AdvertPictures)
        pic = QImage();
    LoadAdverts();
}

// Undoes the hover: the handlers light a slot or Image2, and none of them reacts to the pointer
// leaving. A move over the window itself therefore sets Image2 and all slots back to their unlit
// pictures.
void TFormAdv::mouseMoveEvent(QMouseEvent* e) {
    DrawResourcePicture(Image2, QStringLiteral("AdvButR"), false);
    for (int i = 0; i < AdvertSlots; ++i)
        DrawSlot(i, false, false);
    TSecondaryWindow::mouseMoveEvent(e);
}
