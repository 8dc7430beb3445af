/*
 * Fetches resources by name through ResourceModules, then decodes them, plays them or writes them
 * to disk. Most loaders pass on two kinds of failure: false for an absent library, and an
 * exception for a missing or damaged resource. OptionalPng and the click ripple turn both into a
 * quiet result, since the program can go on without them. The music takes a longer path:
 * PrepareMidiSong needs a file on disk, so it has InitTempFolder choose a private folder, writes
 * the song there and opens it, and PlayMidi then works on that player.
 */
#include "core/Resources.h"

#include "core/Canvas.h"
#include "core/CoreState.h"
#include "core/LinkMessage.h"
#include "core/Word.h"
#include "platform/ClickRipple.h"
#include "platform/Cursors.h"
#include "platform/Dialogs.h"
#include "platform/Folders.h"
#include "platform/ProgramState.h"
#include "platform/SoundPlayer.h"
#include "words/Words.generated.h"

#include <QBuffer>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QMovie>
#include <QSaveFile>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcCoreRes, "zorvak.core.resources")

ResourceState Res;
namespace {
// Puts both names back to empty; an empty TempFolder makes the next PrepareMidiSong choose a
// folder again.
const TStateReset ResReset([] { Res = ResourceState{}; });
}

using ResourceModules::Type;

namespace {

// A folder only this user can use: ours, a real folder (no link), mode 0700.
bool PrivateFolder(const QString& path) {
    const QByteArray p = QFile::encodeName(path);
    // A name that already exists is no failure yet; the checks below decide whether what is there
    // can be used.
    if (::mkdir(p.constData(), 0700) != 0 && errno != EEXIST) return false;
    struct stat st {};
    // lstat looks at the name itself, so a symbolic link fails the folder test even when it points
    // to a folder of this user.
    if (::lstat(p.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid())
        return false;
    // Tests the group and other bits: mode 0755 leaves 0055 and is tightened to 0700, while 0700
    // leaves 0 and needs no change.
    if ((st.st_mode & 0077) != 0 && ::chmod(p.constData(), 0700) != 0) return false;
    return true;
}

// Callers join folder and file name by plain concatenation, so the slash has to be there exactly
// once.
QString WithSlash(const QString& p) {
    return p.endsWith('/') ? p : p + '/';
}

// Decodes into a local image and throws before returning, so a caller's picture keeps its old
// contents when the bytes are bad.
QImage Decode(const QByteArray& bytes, const char* format, const QString& name) {
    QImage img;
    if (!img.loadFromData(bytes, format))
        throw ResourceError(
            QStringLiteral("The picture %1 cannot be read").arg(name).toStdString());
    return img;
}

} // namespace

QString GetProgramFolder() {
    return Folders::ProgramFolder();
}

// Tries three places in order and stops at the first that works: the session's runtime folder, a
// name in the temporary folder that carries the user id (such as zorvak-1000), and a unique name
// made from that one.
void InitTempFolder() {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir()) {
        const QString p = QDir(runtime).filePath(QStringLiteral("zorvak"));
        if (PrivateFolder(p)) {
            Res.TempFolder = WithSlash(p);
            return;
        }
    }
    const QString tmp = QDir::tempPath();
    const QString p = QDir(tmp).filePath(QStringLiteral("zorvak-%1").arg(::getuid()));
    if (PrivateFolder(p)) {
        Res.TempFolder = WithSlash(p);
        return;
    }
    // Someone else holds that name: take a fresh unique folder instead.
    QByteArray templ = QFile::encodeName(p + QStringLiteral("-XXXXXX"));
    // mkdtemp replaces the X characters inside `templ` and creates the folder with mode 0700, so
    // the name has to be read back from `templ` afterwards.
    if (::mkdtemp(templ.data())) {
        Res.TempFolder = WithSlash(QFile::decodeName(templ));
        return;
    }
    qCWarning(lcCoreRes) << "no private temporary folder";
    // An empty TempFolder is the sign of failure; PrepareMidiSong checks it before it writes.
    Res.TempFolder.clear();
}

bool LoadPngFromModule(const QString& resourceName, const QString& libraryName, QImage& png) {
    QByteArray bytes;
    if (!ResourceModules::Load(libraryName, Type::Rcdata, resourceName, bytes)) return false;
    png = Decode(bytes, "PNG", resourceName);
    return true;
}

QImage OptionalPng(const QString& resourceName, const QString& libraryName) {
    QImage png;
    // No name means no picture was asked for, so nothing is looked up or logged.
    if (resourceName.isEmpty()) return png;
    try {
        if (!LoadPngFromModule(resourceName, libraryName, png)) return {};
    } catch (const std::exception& e) {
        qCWarning(lcCoreRes) << e.what();
        return {};
    }
    return png;
}

bool LoadGifFromModule(const QString& resourceName, const QString& libraryName, QByteArray& gif) {
    return ResourceModules::Load(libraryName, Type::Gif, resourceName, gif);
}

bool LoadGifFromModule(const QString& resourceName, const QString& libraryName, QMovie& animator) {
    QByteArray bytes;
    if (!LoadGifFromModule(resourceName, libraryName, bytes)) return false;
    // The movie does not take ownership of its device, so the buffer is made its child and lives
    // as long as the movie does.
    auto* buffer = new QBuffer(&animator);
    buffer->setData(bytes);
    buffer->open(QIODevice::ReadOnly);
    animator.stop();
    QIODevice* old = animator.device();
    animator.setDevice(buffer);
    // The old device goes only after the movie has been given the new one, as it may be read until
    // then. It is deleted only when it is the movie's own child, as a buffer from an earlier call
    // is; a device owned elsewhere is left alone.
    if (old && old->parent() == &animator) delete old;
    // By now the former animation is gone, so after this exception the movie holds the unreadable
    // bytes and not its old contents.
    if (!animator.isValid())
        throw ResourceError(
            QStringLiteral("The animation %1 cannot be read").arg(resourceName).toStdString());
    return true;
}

void LoadJpegResource(const QString& module, const QString& resourceName, QImage& jpeg) {
    QByteArray bytes;
    // Here an absent module is an error too, so the false from Load becomes the same exception as
    // a missing resource.
    if (!ResourceModules::Load(module, Type::Jpeg, resourceName, bytes))
        throw ResourceModules::ResourceNotFound(module, resourceName);
    jpeg = Decode(bytes, "JPEG", resourceName);
}

bool LoadJpegFromModule(const QString& resourceName, const QString& libraryName, QImage& jpeg) {
    QByteArray bytes;
    if (!ResourceModules::Load(libraryName, Type::Jpeg, resourceName, bytes)) return false;
    jpeg = Decode(bytes, "JPEG", resourceName);
    return true;
}

void DrawGraphicsPicture(const QString& resourceName, TCanvas& canvas, int x, int y) {
    QImage png;
    // Only an absent library leads into this branch. A missing or damaged picture throws past it
    // and leaves the design settings as they were.
    if (!LoadPngFromModule(resourceName, QString::fromLatin1(GraphicsLibrary), png)) {
        Core.PurpleDesign = false;
        Core.AuxDesign = 2;
        ShowLinkMessage(W::CantFindFile() + ' ' + QString::fromLatin1(GraphicsLibrary));
        return;
    }
    canvas.Draw(x, y, png);
}

void PlayWavResource(const QString& resourceName, bool wait, bool soundOn) {
    if (!soundOn) return;
    QByteArray wav;
    try {
        ResourceModules::Load(QString(), Type::Rcdata, resourceName, wav);
    } catch (const ResourceModules::ResourceNotFound& e) {
        // As the system's sound player does: a missing sound is not heard.
        qCWarning(lcCoreRes) << e.what();
        return;
    }
    SoundPlayer::Play(wav, wait);
}

// Joins suit, rank, "Voice" and language, with the suit first although the card code starts with
// the rank. The bytes '7' and 0xF7 in language 0 give "Ch07VoiceEng". A ten is the single
// character '1', so a valid code has two bytes.
QString CardVoiceName(const std::string& card, int language) {
    static const std::array<const char*, 10> languages = {"Eng", "Rus", "Deu", "Fra", "Spa",
                                                          "Chi", "Ita", "Cze", "Jap", "Kor"};
    if (card.size() != 2 || language < 0 || language > 9) return {};
    const char* rank = nullptr;
    // Where char is signed, a byte such as 0xC2 is negative and would match none of the labels
    // without the cast.
    switch (static_cast<unsigned char>(card[0])) {
    case '7':
        rank = "07";
        break;
    case '8':
        rank = "08";
        break;
    case '9':
        rank = "09";
        break;
    case '1':
        rank = "10";
        break;
    case 0xC2:
        rank = "2J";
        break; // В
    case 0xC4:
        rank = "3Q";
        break; // Д
    case 0xCA:
        rank = "4K";
        break; // К
    case 0xD2:
        rank = "5A";
        break; // Т
    default:
        return {};
    }
    const char* suit = nullptr;
    switch (static_cast<unsigned char>(card[1])) {
    case 0xE1:
        suit = "Bu";
        break; // б
    case 0xF7:
        suit = "Ch";
        break; // ч
    case 0xEA:
        suit = "Kr";
        break; // к
    case 0xEF:
        suit = "Pi";
        break; // п
    default:
        return {};
    }
    return QString::fromLatin1(suit) + QString::fromLatin1(rank) + QStringLiteral("Voice") +
           QString::fromLatin1(languages[size_t(language)]);
}

bool SayCard(const std::string& card, bool wait) {
    const QString library = QString::fromLatin1(VoiceLibrary);
    // Asked before the code is looked at, so an absent library gives false even for a code that is
    // no card.
    if (ResourceModules::FindLibrary(library).isEmpty()) return false;
    const QString name = CardVoiceName(card, CurrentLanguage());
    // True, because the library is there; the code or the language simply has no voice.
    if (name.isEmpty()) return true;
    QByteArray wav;
    try {
        if (!ResourceModules::Load(library, Type::Rcdata, name, wav)) return false;
    } catch (const ResourceModules::ResourceNotFound& e) {
        qCWarning(lcCoreRes) << e.what();
        return true;
    }
    // The player holds its own reference to the bytes while they play.
    SoundPlayer::Play(wav, wait);
    return true;
}

void PrepareMidiSong(MidiPlayer& player, int gameId) {
    // With the default game id 32 this is "temp32_25.mid".
    Res.MidiFileName = QStringLiteral("temp%1_25.mid").arg(gameId);
    if (Res.TempFolder.isEmpty()) InitTempFolder();
    const QString path = Res.TempFolder + Res.MidiFileName;
    QByteArray song;
    ResourceModules::Load(QString(), Type::Rcdata, QStringLiteral("MidiSong"), song);

    // A file left by an earlier run is kept when it holds the song; it is
    // opened all the same, so the music plays in this run too.
    bool current = false;
    {
        QFile f(path);
        // The sizes are compared first, so a file of another length is not read.
        if (f.open(QIODevice::ReadOnly)) current = f.size() == song.size() && f.readAll() == song;
    }
    if (!current) {
        QSaveFile out(path);
        // The conditions run in order and stop at the first failure, so the file is committed only
        // after the whole song has been written to it.
        bool ok = !Res.TempFolder.isEmpty() && out.open(QIODevice::WriteOnly) &&
                  out.write(song) == song.size() && Folders::CommitSave(out);
        if (!ok) {
            // Takes away a file with other contents, so that the player is not given an outdated
            // song.
            QFile::remove(path);
            Dialogs::ErrorBox(W::CantCreateMusicFile());
        }
    }
    player.SetFileName(path);
    // After a failed write there is normally no file here, and the player keeps the name without
    // opening it.
    if (QFileInfo(path).isFile()) player.Open();
}

void PlayMidi(bool play, MidiPlayer& player) {
    // Relies on PrepareMidiSong having given the player its file name.
    if (!QFileInfo(player.FileName()).isFile() || player.Error() != MidiPlayer::NoError) return;
    if (play)
        player.Play();
    else
        player.Stop();
}

void SaveResourceToFile(const QString& resourceName, const QString& typeName,
                        const QString& fileName) {
    // Type names match in either case, and three of them also by number: "#10" is the same as
    // "RCDATA". An unknown type throws before the target file is touched.
    const QString t = typeName.toUpper();
    Type type;
    if (t == QLatin1String("RCDATA") || t == QLatin1String("#10"))
        type = Type::Rcdata;
    else if (t == QLatin1String("BITMAP") || t == QLatin1String("#2"))
        type = Type::Bitmap;
    else if (t == QLatin1String("CURSOR") || t == QLatin1String("#1"))
        type = Type::Cursor;
    else if (t == QLatin1String("JPEG"))
        type = Type::Jpeg;
    else if (t == QLatin1String("GIF"))
        type = Type::Gif;
    else if (t == QLatin1String("ANICURSOR"))
        type = Type::AniCursor;
    else
        throw ResourceModules::ResourceNotFound(QString(), resourceName);
    QByteArray bytes;
    // Loaded before the file is opened, so a missing resource leaves an existing file as it was.
    ResourceModules::Load(QString(), type, resourceName, bytes);
    QSaveFile out(fileName);
    // QSaveFile replaces the target only on commit; after a failed open or a short write the old
    // file stays.
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() ||
        !Folders::CommitSave(out))
        throw ResourceError(QStringLiteral("Cannot create file %1").arg(fileName).toStdString());
}

QCursor LoadAnimatedCursor(const QString& resourceName) {
    QByteArray bytes;
    // Outside the try block, so a missing resource keeps its own exception type; only decoding
    // errors become ResourceError, with the resource name in front.
    ResourceModules::Load(QString(), Type::AniCursor, resourceName, bytes);
    try {
        return Cursors::ToCursor(Cursors::DecodeAni(bytes));
    } catch (const Cursors::Error& e) {
        throw ResourceError(resourceName.toStdString() + ": " + e.what());
    }
}

QCursor LoadCursorResource(const QString& resourceName) {
    QByteArray bytes;
    ResourceModules::Load(QString(), Type::Cursor, resourceName, bytes);
    try {
        return Cursors::ToCursor(Cursors::DecodeCur(bytes));
    } catch (const Cursors::Error& e) {
        throw ResourceError(resourceName.toStdString() + ": " + e.what());
    }
}

void PlayClickRipple() {
    // Checked first, so the strip is not loaded and decoded where it could not be shown.
    if (!ClickRipple::Supported()) return;
    QImage strip;
    try {
        if (!LoadPngFromModule(QStringLiteral("GTouch"), QString::fromLatin1(GraphicsLibrary),
                               strip))
            return;
    } catch (const std::exception& e) {
        // A decoration: an old library without the strip shows nothing.
        qCWarning(lcCoreRes) << e.what();
        return;
    }
    ClickRipple::Play(strip, QCursor::pos());
}
