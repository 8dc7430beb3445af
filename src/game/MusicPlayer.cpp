/*
 * Fetches a playlist page from the configured site, turns its lines into numbered tracks and plays
 * them as a stream, with three picture buttons on the form to control it. LoadMusicPlaylist has to
 * run first: it fills MusicPlayer and creates the stream, the buttons and the timer, which then
 * drive the remaining functions through their callbacks. The press handlers redraw a button in its
 * pressed look, and the release handlers act and redraw it released. Track numbers are 1-based,
 * with 0 for no track, and MusicPlayer.Play is the shared flag that picks the play or pause
 * picture and lets the timer move on to another track.
 */
#include "game/MusicPlayer.h"

#include "core/Canvas.h"
#include "core/CoreState.h"
#include "core/HintBalloon.h"
#include "core/Resources.h"
#include "core/SecondaryWindow.h"
#include "core/ServerConfig.h"
#include "game/MainWindow.h"
#include "platform/Clock.h"
#include "platform/CodePage.h"
#include "platform/HttpClient.h"
#include "platform/ProgramState.h"

#include <QEnterEvent>
#include <QLoggingCategory>
#include <algorithm>
#include <array>
#include <cstring>

Q_LOGGING_CATEGORY(lcMusic, "zorvak.game.music")

TMyMediaPL MusicPlayer;
namespace {
const TStateReset MusicPlayerReset([] { MusicPlayer = TMyMediaPL{}; });
}
// Holds the stream and the timer, both created by LoadMusicPlaylist as children of the form. The
// functions that use the stream test it for null first.
MusicPlayerParts Music;

namespace {

// Indexed by button number minus one. With a width of 61 the first button ends at 71 and the next
// begins at 75, which leaves a gap of 4 pixels.
constexpr std::array<int, 3> ButtonLeft = {10, 75, 140};
constexpr int ButtonSize = 61;

// Strict UTF-8 (no overlong forms, no surrogates).
bool IsUtf8(const std::string& s) {
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    const size_t n = s.size();
    for (size_t i = 0; i < n;) {
        const unsigned char c = p[i];
        int more = 0;
        uint32_t cp = 0;
        if (c < 0x80) {
            // The lead byte fixes the number of following bytes and gives the top bits of the code
            // point. C0 and C1 are left out because they could only begin overlong two-byte forms.
            ++i;
            continue;
        } else if (c >= 0xC2 && c <= 0xDF) {
            more = 1, cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            more = 2, cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            more = 3, cp = c & 0x07;
        } else {
            return false;
        }
        // A sequence cut off by the end of the string is refused here, before the loop below could
        // read past the data.
        if (i + size_t(more) >= n) return false;
        for (int k = 1; k <= more; ++k) {
            if ((p[i + k] & 0xC0) != 0x80) return false;
            // Six bits come from each following byte: C3 A9 starts with 3, and 3 << 6 | 0x29 gives
            // 0xE9.
            cp = cp << 6 | (p[i + k] & 0x3F);
        }
        // The ranges can only be checked on the finished code point: E0 80 80 has a valid shape
        // but decodes to 0, below 0x800, and is refused.
        if ((more == 2 && cp < 0x800) || (more == 3 && (cp < 0x10000 || cp > 0x10FFFF)) ||
            (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += size_t(more) + 1;
    }
    return true;
}

// Accepts a playlist line only if it is within the length limit, has no control characters and is
// valid UTF-8. ParseMusicPlaylist stops at the first line that fails.
bool IsSoundLine(const std::string& line) {
    if (line.size() > size_t(MusicPlaylistLineLimit)) return false;
    for (unsigned char c : line)
        if (c < 0x20 || c == 0x7F) return false;
    return IsUtf8(line);
}

std::string Blanks(std::string s) {
    std::replace(s.begin(), s.end(), '_', ' ');
    return s;
}

// Expects valid UTF-8. ParseMusicPlaylist cuts lines only at '~' and ".mp3", which are ASCII and
// so cannot split a multi-byte character.
std::string ToCodePage(const std::string& utf8) {
    return CodePage::FromUnicode(QString::fromUtf8(utf8.data(), qsizetype(utf8.size())));
}

bool IsHex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Maps button numbers 1-3 to their controls. Any other number gives null, which DrawMusicButtons
// relies on before it indexes ButtonLeft.
ImageControl* Button(uint8_t k) {
    switch (k) {
    case 1:
        return MusicPlayer.ImagePlay;
    case 2:
        return MusicPlayer.ImageNext;
    case 3:
        return MusicPlayer.ImageVol;
    default:
        return nullptr;
    }
}

// A picture that cannot be loaded is logged and comes back as a null image, so the caller can
// still draw the rest of the button.
QImage ButtonPicture(const char* name) {
    QImage png;
    try {
        LoadPngFromModule(QString::fromLatin1(name), QString(), png);
    } catch (const std::exception& e) {
        qCWarning(lcMusic) << "no button picture" << name << e.what();
    }
    return png;
}

QString TrackHint() {
    const int n = MusicPlayer.N;
    if (n < 1 || n > MusicPlayer.Max) return {};
    return CodePage::ToUnicode(MusicPlayer.Artists[n] + "  :  " + MusicPlayer.Songs[n]);
}

void ShowTrackBalloon() {
    const int n = MusicPlayer.N;
    if (!MusicPlayer.ImagePlay || n < 1 || n > MusicPlayer.Max) return;
    ShowStyledTextBalloon(CodePage::ToUnicode(MusicPlayer.Artists[n]),
                          CodePage::ToUnicode(MusicPlayer.Songs[n]), Core.FontDecor, 0x000080,
                          0x0000FF, 0xE1FFFF, 0x0000FF, 5000, 9, 1, bapTopRight,
                          MusicPlayer.ImagePlay);
}

// Steps of a new track: stop the old one, choose at random, open and start.
void StartRandomTrack() {
    StreamPlayer* stream = Music.MusicStream;
    if (!stream || MusicPlayer.Max < 1) return;
    stream->Stop();
    // The draw is independent of the current track, so the same one may come up again.
    MusicPlayer.N = Rng::Below(MusicPlayer.Max) + 1;
    stream->CreateUrl(MusicPlayer.URL[MusicPlayer.N]);
    // The volume is kept in percent and the stream takes a fraction, so 50 becomes 0.5. It is set
    // again for the newly opened address before playing starts.
    stream->SetVolume(float(MusicPlayer.Volume) / 100.0f);
    stream->Play();
    if (MusicPlayer.ImagePlay) MusicPlayer.ImagePlay->setToolTip(TrackHint());
    MusicPlayer.Play = true;
}

} // namespace

void MusicButton::enterEvent(QEnterEvent* e) {
    ImageControl::enterEvent(e);
    if (OnMouseEnter) OnMouseEnter();
}

std::string MusicFolderAddress() {
    std::string site = Servers.SiteAddress;
    if (!site.empty() && site.back() != '/') site += '/';
    return site + "musik/";
}

std::string MusicPlaylistAddress() {
    return MusicFolderAddress() + "_playlist.html";
}

// Percent-encodes the line's bytes outside the plain set and appends the result to the folder. A
// blank becomes "%20" and a two-byte letter such as C3 A9 becomes "%C3%A9", while '/', '~' and '_'
// stay as they are.
std::string MusicTrackAddress(const std::string& folder, const std::string& line) {
    static const char* hex = "0123456789ABCDEF";
    std::string out = folder;
    for (size_t i = 0; i < line.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(line[i]);
        // An escape already in the line is kept, so "a%20b" is not encoded twice. A lone percent
        // sign is encoded: "100%.mp3" becomes "100%25.mp3".
        const bool keepPercent =
            c == '%' && i + 2 < line.size() && IsHex(line[i + 1]) && IsHex(line[i + 2]);
        const bool plain = (c > 0x20 && c < 0x7F && !std::strchr("\"<>\\^`{|}?#%", c));
        if (plain || keepPercent) {
            out += char(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

// Fills the entries from 1 up and returns how many were read. "Some_Artist~My_Song.mp3" gives the
// artist "Some Artist" and the song "My Song", while the address keeps the underscores and the
// extension. Without a tilde the whole line is the song and the artist is empty.
int ParseMusicPlaylist(const std::string& page, const std::string& folder, TMyMediaPL& pl) {
    size_t pos = page.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    int count = 0;
    while (pos < page.size() && count < MusicPlaylistLimit) {
        size_t end = page.find_first_of("\r\n", pos);
        if (end == std::string::npos) end = page.size();
        // Takes at most one byte over the limit: enough for IsSoundLine to refuse an overlong line
        // without copying all of it.
        const std::string line =
            page.substr(pos, std::min(end - pos, size_t(MusicPlaylistLineLimit) + 1));
        if (!IsSoundLine(line)) {
            qCWarning(lcMusic) << "playlist damaged at line" << count + 1 << "; read" << count
                               << "tracks";
            // The tracks before the damaged line stay usable, since Max is set from the count
            // after the loop.
            break;
        }
        ++count;
        const size_t tilde = line.find('~');
        std::string song = tilde == std::string::npos ? line : line.substr(tilde + 1);
        const size_t mp3 = song.find(".mp3");
        if (mp3 != std::string::npos) song.resize(mp3);
        pl.Artists[count] =
            ToCodePage(Blanks(tilde == std::string::npos ? "" : line.substr(0, tilde)));
        pl.Songs[count] = ToCodePage(Blanks(song));
        pl.URL[count] = MusicTrackAddress(folder, line);
        // One line break is CR, LF or CR LF.
        pos = end + (page.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
    pl.Max = count;
    return count;
}

void LoadMusicPlaylist(QWidget& form) {
    // While Create is false DrawMusicButtons does nothing, so the buttons cannot appear until
    // enough tracks have been read.
    MusicPlayer.Create = false;
    const std::string address = MusicPlaylistAddress();
    HttpResponse r;
    if (IsHttpUrl(address)) {
        // Fetched during the start-up, with the interactive limits.
        HttpClient client;
        r = client.Get(address);
    }
    if (r.ok) {
        const int lines = ParseMusicPlaylist(r.body, MusicFolderAddress(), MusicPlayer);
        MusicPlayer.Create = lines >= MusicPlaylistMinimum;
        // An empty page gives no track at all.
        MusicPlayer.N = lines > 0 ? Rng::Below(lines) + 1 : 0;
    } else {
        qCInfo(lcMusic) << "no playlist:" << QString::fromStdString(r.error) << r.status;
    }
    MusicPlayer.Volume = 50;
    MusicPlayer.Play = false;

    // The previous stream is deleted before its replacement is made, so a repeated call does not
    // leave two on the form; the buttons and the timer below are treated alike.
    delete Music.MusicStream;
    Music.MusicStream = new StreamPlayer(&form);
    if (MusicPlayer.N >= 1) {
        // The chosen track is opened but not started; playing begins with a release on the play
        // button or with the next button.
        Music.MusicStream->CreateUrl(MusicPlayer.URL[MusicPlayer.N]);
        Music.MusicStream->SetVolume(0.5f);
    }

    delete MusicPlayer.ImagePlay;
    delete MusicPlayer.ImageNext;
    delete MusicPlayer.ImageVol;
    auto* play = new MusicButton(&form, QStringLiteral("ImagePlay"));
    auto* next = new ImageControl(&form, QStringLiteral("ImageNext"));
    auto* vol = new ImageControl(&form, QStringLiteral("ImageVol"));
    MusicPlayer.ImagePlay = play;
    MusicPlayer.ImageNext = next;
    MusicPlayer.ImageVol = vol;
    const int top = Core.MainClientHeight - 70;
    ImageControl* buttons[3] = {play, next, vol};
    // Buttons start hidden even with a good playlist; DrawMusicButtons shows them once the scale
    // and the intro allow it.
    for (int i = 0; i < 3; ++i) {
        buttons[i]->SetBounds(ButtonLeft[size_t(i)], top, ButtonSize, ButtonSize);
        buttons[i]->setCursor(HandCursor());
        buttons[i]->hide();
    }
    play->OnMouseDown = [](Qt::MouseButton, QPoint, Qt::KeyboardModifiers) { MusicPlayDown(); };
    play->OnMouseUp = [](Qt::MouseButton, QPoint, Qt::KeyboardModifiers) { MusicPlayToggle(); };
    play->OnMouseEnter = [] { ShowTrackBalloon(); };
    play->OnMouseLeave = [] { CloseHintBalloons(); };
    next->OnMouseDown = [](Qt::MouseButton, QPoint, Qt::KeyboardModifiers) { MusicNextDown(); };
    next->OnMouseUp = [](Qt::MouseButton, QPoint, Qt::KeyboardModifiers) { MusicNextTrack(); };
    vol->OnMouseDown = [](Qt::MouseButton, QPoint, Qt::KeyboardModifiers) { MusicVolumeDown(); };
    // The release position is passed on because it decides whether the volume goes up or down.
    vol->OnMouseUp = [](Qt::MouseButton, QPoint at, Qt::KeyboardModifiers) {
        MusicVolumeClick(at.x(), at.y());
    };

    delete Music.MusicTimer;
    Music.MusicTimer = new QTimer(&form);
    Music.MusicTimer->setInterval(500);
    // Naming the form as the context drops the connection when the form is destroyed.
    QObject::connect(Music.MusicTimer, &QTimer::timeout, &form, [] { MusicTrackEndCheck(); });
    Music.MusicTimer->start();
}

// Redraws button k from scratch and shows it. The place is worked out anew from the client height,
// so the button follows a changed window size.
void DrawMusicButtons(uint8_t k, bool pressed) {
    if (!MusicPlayer.Create) return;
    if (Core.ScaleFactor < 1.5 || Win.IntroShowing) {
        // All three are hidden, whichever button was asked for.
        for (uint8_t i = 1; i <= 3; ++i)
            if (ImageControl* b = Button(i)) b->hide();
        return;
    }
    ImageControl* b = Button(k);
    if (!b) return;
    const int d = pressed ? 1 : 0;
    const int left = ButtonLeft[size_t(k - 1)];
    const int top = Core.MainClientHeight - 70;
    b->SetBounds(left, top, ButtonSize, ButtonSize);
    b->Clear();
    TCanvas canvas(&b->Picture());
    // Drawn at a negative offset, the background's part under the button lands at the picture's
    // origin, so the button blends into the screen.
    if (!Core.BackgroundJpeg.isNull()) canvas.Draw(-left, -top, Core.BackgroundJpeg);
    const char* name = k == 1   ? (MusicPlayer.Play ? "MP_Pause" : "MP_Play")
                       : k == 2 ? "MP_Next"
                                : "MP_Volume";
    const QImage picture = ButtonPicture(name);
    if (!picture.isNull()) canvas.Draw(d, d, picture);
    if (k == 3) {
        canvas.Font.SetName(Core.FontDecor);
        canvas.Font.SetHeight(14);
        canvas.Font.SetBold(false);
        canvas.Font.SetItalic(false);
        canvas.Font.Color = 0x00FFFF; // yellow
        canvas.TransparentText = true;
        canvas.Brush.Style = TBrushStyle::bsClear;
        const QString text = QString::number(MusicPlayer.Volume);
        // Adding 2 * d before halving moves the number by exactly one pixel with the pressed
        // picture: a text 21 wide starts at 20, or at 21 when pressed.
        const int x = (ButtonSize + 2 * d - canvas.TextWidth(text)) / 2;
        canvas.TextOut(x, 23 + d, text);
    }
    b->update();
    b->show();
    b->raise();
}

void MusicPlayDown() {
    DrawMusicButtons(1, true);
}

void MusicPlayToggle() {
    StreamPlayer* stream = Music.MusicStream;
    if (MusicPlayer.Play) {
        if (stream) stream->Stop();
        MusicPlayer.Play = false;
    } else {
        if (stream) stream->Play();
        MusicPlayer.Play = true;
    }
    DrawMusicButtons(1, false);
}

void MusicNextDown() {
    DrawMusicButtons(2, true);
}

// Starts a track even when playback was stopped. That can turn Play on, so the play button is
// redrawn as well to show the pause picture.
void MusicNextTrack() {
    StartRandomTrack();
    DrawMusicButtons(1, false);
    DrawMusicButtons(2, false);
}

void MusicVolumeDown() {
    DrawMusicButtons(3, true);
}

void MusicVolumeClick(int x, int /*y*/) {
    // From 35 rightwards the volume rises by 5, up to 25 it falls by 5, and 26-34 or exactly 0
    // leaves it unchanged. Starting at 50, it stays a multiple of 5 within 0-100, so the uint8_t
    // cannot wrap.
    if (x != 0) {
        if (x >= 35 && MusicPlayer.Volume < 100)
            MusicPlayer.Volume = uint8_t(MusicPlayer.Volume + 5);
        else if (x <= 25 && MusicPlayer.Volume > 0)
            MusicPlayer.Volume = uint8_t(MusicPlayer.Volume - 5);
    }
    if (Music.MusicStream) Music.MusicStream->SetVolume(float(MusicPlayer.Volume) / 100.0f);
    DrawMusicButtons(3, false);
}

// Runs on the 500 ms timer. Testing Play keeps a stopped stream from being replaced, and since
// Play is already true when a new track starts here, the play button needs no redraw.
void MusicTrackEndCheck() {
    StreamPlayer* stream = Music.MusicStream;
    if (stream && MusicPlayer.Play && stream->Position() == stream->Length()) StartRandomTrack();
    if (MusicPlayer.ImagePlay) MusicPlayer.ImagePlay->setCursor(HandCursor());
    if (MusicPlayer.ImageNext) MusicPlayer.ImageNext->setCursor(HandCursor());
}
