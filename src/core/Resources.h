#pragma once
// Pictures, sounds, music and cursors out of the program's own resources and
// out of the add-on resource libraries. An empty library name is the
// program itself. A library that is not there gives false; a resource
// missing from one that is there (or from the program) throws
// ResourceModules::ResourceNotFound.
#include <QByteArray>
#include <QCursor>
#include <QImage>
#include <QString>
#include <stdexcept>
#include <string>

#include "platform/MidiPlayer.h"
#include "platform/ResourceModules.h"

class QMovie;
class TCanvas;

// Program-wide values of this part of the core.
struct ResourceState {
    // A private folder of this user for temporary files, with trailing '/'.
    QString TempFolder;
    // "temp" + game id + "_25.mid", set by PrepareMidiSong.
    QString MidiFileName;
};
extern ResourceState Res;

// A resource was found but its contents cannot be used (a damaged picture).
class ResourceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

inline constexpr const char* GraphicsLibrary = "QivCGraph1.dll";
inline constexpr const char* VoiceLibrary = "QivCVoice3.dll";

QString GetProgramFolder();
// Sets Res.TempFolder: $XDG_RUNTIME_DIR/zorvak when usable, else a folder of
// this user's own (mode 0700) in the system temporary folder.
void InitTempFolder();

// The RCDATA PNG into `png`, left alone on failure; ResourceError when the
// bytes are no PNG.
bool LoadPngFromModule(const QString& resourceName, const QString& libraryName, QImage& png);
// The same for a picture a window can do without: a null image when it is
// missing or damaged (the damage is logged).
QImage OptionalPng(const QString& resourceName, const QString& libraryName = QString());
// The "GIF" resource as bytes, or loaded into a movie (which then owns a
// copy of the bytes).
bool LoadGifFromModule(const QString& resourceName, const QString& libraryName, QByteArray& gif);
bool LoadGifFromModule(const QString& resourceName, const QString& libraryName, QMovie& animator);
bool LoadJpegFromModule(const QString& resourceName, const QString& libraryName, QImage& jpeg);
// The "JPEG" resource of a module that is there (throws when it is not).
void LoadJpegResource(const QString& module, const QString& resourceName, QImage& jpeg);

// The graphics library's PNG drawn unscaled at (x, y). Without the library
// the looks that need it are switched off and the Attention window says so.
void DrawGraphicsPicture(const QString& resourceName, TCanvas& canvas, int x, int y);

// The program's RCDATA WAV; nothing when `soundOn` is false.
void PlayWavResource(const QString& resourceName, bool wait, bool soundOn);

// The voice resource of a card code (rank then suit, code page 1251) in a
// language 0..9, such as "Pi5AVoiceDeu"; empty when the code is no card.
QString CardVoiceName(const std::string& card, int language);
// Speaks the card in the interface language from the voice library: false
// when the library is not there, else true (also when nothing is heard).
bool SayCard(const std::string& card, bool wait);

// Writes the song "MidiSong" to Res.TempFolder + Res.MidiFileName (unless
// that file already holds it) and opens it in the player.
void PrepareMidiSong(MidiPlayer& player, int gameId = 32);
// Starts (play) or stops the song, when the player has its file and no error.
void PlayMidi(bool play, MidiPlayer& player);

// Writes the program's resource of a type ("RCDATA", "JPEG", "GIF",
// "ANICURSOR", ...) to a file, replacing it; throws on failure.
void SaveResourceToFile(const QString& resourceName, const QString& typeName,
                        const QString& fileName);

// Cursors from the program's "ANICURSOR" resources (their first frame) and
// plain cursor resources, decoded in memory. Throw ResourceError.
QCursor LoadAnimatedCursor(const QString& resourceName);
QCursor LoadCursorResource(const QString& resourceName);

// The 30-frame ripple "GTouch" of the graphics library at the pointer.
void PlayClickRipple();
