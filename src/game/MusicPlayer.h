#pragma once
// The web music player: a playlist page on the maker's site names MP3 files
// that play as internet streams, chosen at random. Three picture buttons in
// the lower left corner of the main window (play/pause, next track, volume)
// control it; they show only in the large window sizes and never on the
// title screen. A 500 ms timer starts another track when one has ended.
//
// The window makes the calls: LoadMusicPlaylist(*this) once at start-up
// (it makes the buttons and the timer on the window), and
// DrawMusicButtons(1..3, false) whenever the window's size, background or
// screen changes.
#include "core/ImageControl.h"
#include "platform/Array1.h"
#include "platform/StreamPlayer.h"

#include <QPointer>
#include <QTimer>
#include <cstdint>
#include <string>

inline constexpr int MusicPlaylistLimit = 1000;
// A playlist line longer than this is taken for a damaged page.
inline constexpr int MusicPlaylistLineLimit = 1024;
// Fewer lines than this and the player stays off.
inline constexpr int MusicPlaylistMinimum = 5;

// The play/pause button: its mouse-enter shows the track in a balloon.
class MusicButton : public ImageControl {
    Q_OBJECT
public:
    using ImageControl::ImageControl;
    std::function<void()> OnMouseEnter;

protected:
    void enterEvent(QEnterEvent* e) override;
};

struct TMyMediaPL {
    // The playlist was read and has at least MusicPlaylistMinimum lines.
    bool Create = false;
    // Per track: the stream address (http, percent-encoded), the title and
    // the performer (both in the 8-bit code page).
    Array1<std::string, MusicPlaylistLimit> URL;
    Array1<std::string, MusicPlaylistLimit> Songs;
    Array1<std::string, MusicPlaylistLimit> Artists;
    bool Play = false;
    uint8_t Volume = 50; // percent, in steps of 5
    int32_t Max = 0;     // tracks
    int32_t N = 0;       // the current track, 1..Max (0: none)
    QPointer<MusicButton> ImagePlay;
    QPointer<ImageControl> ImageNext;
    QPointer<ImageControl> ImageVol;
};
extern TMyMediaPL MusicPlayer;

// The stream of the current track and the end-of-track timer, both made on
// the main window by LoadMusicPlaylist.
struct MusicPlayerParts {
    QPointer<StreamPlayer> MusicStream;
    QPointer<QTimer> MusicTimer;
};
extern MusicPlayerParts Music;

// The playlist page and the folder of the tracks, from the site address
// setting.
std::string MusicPlaylistAddress();
std::string MusicFolderAddress();

// Reads a playlist page (UTF-8, one track a line: performer "~" title
// ".mp3") into `pl`'s tracks and Max. Reading stops at the playlist's limit
// and at the first damaged line (too long, not UTF-8, control characters);
// the lines before it are kept. Returns the number of tracks.
int ParseMusicPlaylist(const std::string& page, const std::string& folder, TMyMediaPL& pl);
// The stream address of a playlist line: the folder, then the line with
// what an address cannot hold as it is percent-encoded (UTF-8).
std::string MusicTrackAddress(const std::string& folder, const std::string& line);

// Fetches the playlist, prepares a random first track (not started), and
// makes the three buttons (hidden) and the timer on `form`, the main window.
void LoadMusicPlaylist(QWidget& form);
// Draws button 1 (play), 2 (next) or 3 (volume), pressed or not, and shows
// it; hides all three below the window scale 1.5 or on the title screen.
void DrawMusicButtons(uint8_t button, bool pressed);

// The handlers of the buttons and the timer.
void MusicPlayDown();
void MusicPlayToggle();
void MusicNextDown();
void MusicNextTrack();
void MusicVolumeDown();
// x in the button's own pixels: the right part louder, the left softer.
void MusicVolumeClick(int x, int y);
void MusicTrackEndCheck();
