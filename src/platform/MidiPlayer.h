#pragma once
// Plays a standard MIDI file through FluidSynth with the General MIDI
// SoundFont from Debian. It keeps the states the program asks about: the
// file, the error of the last command, and whether it is playing.
//
// Threads: the player is used from the window's thread. An audio output
// renders on the library's own thread. The player's one lock guards the
// song's fields and is never held across a rendering: the output takes the
// synth under it and renders without it, counted, and the window frees or
// replaces the song's synth or player only once no rendering is under way,
// waiting for that at most AudioThreads::WaitMs (a song still rendered after
// it is left to the output). The library's own commands (play, stop, the
// song's status) are safe beside a rendering. Nothing runs while no song
// plays: the output is opened by Play and closed by Stop and at the end.
// An output is opened and closed on a thread of its own, which the window's
// thread waits for only briefly (AudioThreads::WaitMs): a sound server that
// hangs holds that thread, never the window, and one stuck so is left behind
// under the rule of AudioThreads. An output stuck opening, or that stops
// rendering while the song plays (its server went away), is replaced.
#include <QString>
#include <memory>
#include <mutex>

class MidiPlayer {
public:
    // Automatic: the first audio output that works (PulseAudio, then ALSA);
    // with none nothing is rendered: the song's length is read from the file
    // and the clock alone says when it would have been heard to end.
    // Manual: the song advances only through Render (tests).
    enum class Output { Automatic, Manual };
    enum class Mode { NotOpen, Stopped, Playing };
    enum ErrorCode { NoError = 0, FileMissing, NotMidiFile, NoSoundFont, SynthFailed, NotOpen };

    explicit MidiPlayer(Output output = Output::Automatic);
    ~MidiPlayer();
    MidiPlayer(const MidiPlayer&) = delete;
    MidiPlayer& operator=(const MidiPlayer&) = delete;

    void SetFileName(const QString& path) { fileName_ = path; }
    QString FileName() const { return fileName_; }
    // The player does not open its file by itself; Open does.
    void Open();
    void Close();
    // Play resumes where Stop left off; after the song's end it starts again.
    void Play();
    void Stop();

    Mode GetMode() const;
    int Error() const { return error_; }
    QString ErrorMessage() const;
    // An audio output is open (only while a song plays).
    bool HasOutput() const;

    // Manual output only: renders `ms` of sound, which advances the song.
    // Any thread may call it, as a sound card's thread would.
    void Render(int ms);

    // The SoundFont used: $ZORVAK_SOUNDFONT, else Debian's TimGM6mb.
    static QString SoundFontPath();

    // How long a standard MIDI file plays, in ms: the time of its last event
    // by the file's own tempo map. -1 when the bytes are not such a file.
    static qint64 SongLengthMs(const QByteArray& smf);

private:
    struct Impl;
    struct Shared;
    struct Link;
    static int RenderForOutput(void* link, int len, int nfx, float* fx[], int nout, float* out[]);
    void OpenOutput();
    void CloseOutput();
    // Takes in what the output's thread has found; the window's thread only.
    void SettleOutput();
    void ClockTick();
    // Under the held lock: waits (bounded) until no output renders the
    // synth; whether none does.
    bool SynthFree(std::unique_lock<std::mutex>& held);

    // The lock and the way to the player that an output's thread holds on
    // to, also after the player has gone.
    std::shared_ptr<Shared> shared_;
    // Guards d_ and everything inside it. The output (link_) is the window's
    // thread's alone, opened and closed never while holding the lock.
    std::mutex& lock_;
    std::unique_ptr<Impl> d_;
    std::shared_ptr<Link> link_;
    bool hadOutput_ = false; // an output has worked: a failed one is tried again
    Output output_;
    QString fileName_;
    int error_ = NoError;
};
