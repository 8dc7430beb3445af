#pragma once
// Plays WAV sounds held in memory. The player lives on a thread of its own,
// so a sound goes on playing while the user-interface thread waits for it
// without running an event loop. A sound goes to the sound server's output where it
// can, else to the media player; where the system has no audio output at all
// it goes nowhere and ends at once. Nothing ever hangs: the caller never
// waits long on the sound system, and a sound thread stuck inside the audio
// library (a sound server that froze or died under a call) is given up and
// left behind; later sounds go to a fresh one.
#include "platform/AudioThreads.h"

#include <QByteArray>
#include <functional>

namespace SoundPlayer {

// Without wait: returns at once and the sound plays in the background,
// replacing one that is playing. With wait: returns when the sound has ended,
// timed by the WAV's own duration (at most MaxWaitMs); a sound that has not
// started within StartWaitMs is skipped, the wait for its length kept. The data are shared,
// not copied, and kept by the player for as long as it needs them.
void Play(const QByteArray& wav, bool wait);
// Stops the background sound.
void Stop();

// The play time of a PCM WAV from its header and the data present, in ms;
// -1 when the bytes are not such a WAV.
int WavDurationMs(const QByteArray& wav);
constexpr int MaxWaitMs = 10000;
// How long a caller waits for a sound to start, at most.
constexpr int StartWaitMs = AudioThreads::WaitMs;

// Where a sound goes.
enum class Route {
    AudioOutput, // the samples straight to the sound server: the light way
    MediaPlayer, // the media player (GStreamer), for what the output cannot take
    Nowhere,     // nothing could hear it: the sound ends at once
};
// What the player knows when it chooses a sound's route.
struct Situation {
    bool OutputListed = false;     // the sound server answers
    bool Pcm = false;              // 8- or 16-bit samples in one or two channels
    bool FormatSupported = false;  // the listed output takes the sound's format
    bool OutputFailed = false;     // the audio output failed to start this sound
    bool OutputLost = false;       // it had worked before: its sound server went away
    bool PlaybackHardware = false; // the system has a playback device (ALSA, OSS)
};
Route ChooseRoute(const Situation& s);
// Whether the system has a playback device of its own, which the media
// player may reach where no sound server answers.
bool PlaybackHardwarePresent();

// Tests: the route the latest sound took (once it is under way), and whether
// the media player has been made in this run.
Route LastRoute();
bool MediaPlayerMade();
// Tests: how many sound threads this run has given up.
int ThreadsGivenUp();

// Tests: while a hook is set, Play hands the sound to it and plays nothing.
using Hook = std::function<void(const QByteArray& wav, bool wait)>;
void SetHook(Hook hook);

} // namespace SoundPlayer
