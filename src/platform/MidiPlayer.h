#pragma once
// Plays a standard MIDI file through FluidSynth with the General MIDI
// SoundFont from Debian. It keeps the states the program asks about: the
// file, the error of the last command, and whether it is playing.
#include <QString>
#include <memory>

class MidiPlayer {
public:
    // Automatic: the first audio output that works (PulseAudio, then ALSA);
    // with none the song still runs in real time into nowhere. Manual: the
    // song advances only through Render (tests).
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

    // Manual output only: renders `ms` of sound, which advances the song.
    void Render(int ms);

    // The SoundFont used: $ZORVAK_SOUNDFONT, else Debian's TimGM6mb.
    static QString SoundFontPath();

private:
    struct Impl;
    std::unique_ptr<Impl> d_;
    Output output_;
    QString fileName_;
    int error_ = NoError;
};
