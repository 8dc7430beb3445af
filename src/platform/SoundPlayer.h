#pragma once
// Plays WAV sounds held in memory. The player lives on a thread of its own,
// so a sound goes on playing while the user-interface thread waits for it
// without running an event loop. Without an audio device the sound plays
// into nowhere in real time; nothing ever hangs.
#include <QByteArray>
#include <functional>

namespace SoundPlayer {

// Without wait: returns at once and the sound plays in the background,
// replacing one that is playing. With wait: returns when the sound has ended,
// timed by the WAV's own duration (at most MaxWaitMs). The data are shared,
// not copied, and kept by the player for as long as it needs them.
void Play(const QByteArray& wav, bool wait);
// Stops the background sound.
void Stop();

// The play time of a PCM WAV from its header and the data present, in ms;
// -1 when the bytes are not such a WAV.
int WavDurationMs(const QByteArray& wav);
constexpr int MaxWaitMs = 10000;

// Tests: while a hook is set, Play hands the sound to it and plays nothing.
using Hook = std::function<void(const QByteArray& wav, bool wait)>;
void SetHook(Hook hook);

} // namespace SoundPlayer
