#include "platform/ResourceModules.h"

#include "platform/Folders.h"
#include "platform/PeResources.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QMutex>
#include <map>
#include <memory>

Q_LOGGING_CATEGORY(lcRes, "zorvak.platform.resourcemodules")

namespace ResourceModules {
namespace {

PeResources::Key TypeKey(Type t) {
    switch (t) {
    case Type::Rcdata:
        return PeResources::Key::Number(10);
    case Type::Bitmap:
        return PeResources::Key::Number(2);
    case Type::Cursor:
        return PeResources::Key::Number(1);
    case Type::Jpeg:
        return PeResources::Key::Text(QStringLiteral("JPEG"));
    case Type::Gif:
        return PeResources::Key::Text(QStringLiteral("GIF"));
    case Type::AniCursor:
        return PeResources::Key::Text(QStringLiteral("ANICURSOR"));
    }
    return {};
}

// The embedded set lists "<type>/<NAME>" under :/zorvak, the type as "#n"
// for numbered ones (written by tools/respack.cpp).
QString EmbeddedFolder(Type t) {
    PeResources::Key k = TypeKey(t);
    return QStringLiteral(":/zorvak/") + (k.Id ? QStringLiteral("#%1").arg(k.Id) : k.Name);
}

// A library's resource directory only: its bytes are read for the parse
// and let go, and each resource is read from the file when it is asked
// for, so a library of voices or pictures costs no memory between uses.
struct Library {
    PeResources::Image image;
    qint64 size = -1;
    QDateTime modified;
};

QMutex g_mutex;
std::map<QString, std::shared_ptr<const Library>> g_cache;

bool PlainName(const QString& name) {
    return !name.isEmpty() && !name.contains('/') && !name.contains('\\') &&
           name != QLatin1String(".") && name != QLatin1String("..");
}

// The parsed library, reread when the file changed; nullptr when it cannot
// be read or is not a resource library.
std::shared_ptr<const Library> Open(const QString& path) {
    QFileInfo fi(path);
    QMutexLocker lock(&g_mutex);
    auto it = g_cache.find(path);
    if (it != g_cache.end() && it->second->size == fi.size() &&
        it->second->modified == fi.lastModified())
        return it->second;
    g_cache.erase(path);
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        qCWarning(lcRes) << "cannot open" << path << f.errorString();
        return nullptr;
    }
    auto lib = std::make_shared<Library>();
    lib->size = fi.size();
    lib->modified = fi.lastModified();
    try {
        // Mapped for the parse and unmapped at once: the pages go back with
        // it, where a freed copy of many megabytes may stay with the heap.
        const qint64 length = f.size();
        if (uchar* view = length > 0 ? f.map(0, length) : nullptr) {
            struct Unmap {
                QFile& file;
                uchar* view;
                ~Unmap() { file.unmap(view); }
            } unmap{f, view};
            lib->image = PeResources::Image::Parse(view, size_t(length));
        } else {
            const QByteArray bytes = f.readAll();
            lib->image = PeResources::Image::Parse(
                reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size()));
        }
    } catch (const PeResources::Error& e) {
        qCWarning(lcRes) << "not a usable resource library:" << path << e.what();
        return nullptr;
    }
    g_cache[path] = lib;
    return lib;
}

} // namespace

ResourceNotFound::ResourceNotFound(const QString& library, const QString& name)
    : std::runtime_error(
          QStringLiteral("Resource %1 not found%2")
              .arg(name, library.isEmpty() ? QString() : QStringLiteral(" in ") + library)
              .toStdString()),
      Library(library), Name(name) {}

QString FindLibrary(const QString& library) {
    if (!PlainName(library)) return {};
    for (const QString& folder : {Folders::ProgramFolder(), Folders::SharedFolder()}) {
        const QString path = folder + library;
        if (QFileInfo(path).isFile()) return path;
    }
    return {};
}

bool Load(const QString& library, Type type, const QString& name, QByteArray& out) {
    if (library.isEmpty()) {
        QFile f(EmbeddedFolder(type) + '/' + name.toUpper());
        if (name.isEmpty() || name.contains('/') || !f.open(QIODevice::ReadOnly))
            throw ResourceNotFound(library, name);
        out = f.readAll();
        return true;
    }
    const QString path = FindLibrary(library);
    if (path.isEmpty()) return false;
    std::shared_ptr<const Library> lib = Open(path);
    if (!lib) return false;
    const PeResources::Entry* e = lib->image.Find(TypeKey(type), PeResources::Key::Text(name));
    if (!e) throw ResourceNotFound(library, name);
    // The file was checked unchanged just now; should it still change
    // under us, a short read counts as an unreadable library.
    QFile f(path);
    QByteArray bytes;
    if (f.open(QIODevice::ReadOnly) && f.seek(qint64(e->Offset))) bytes = f.read(qint64(e->Size));
    if (bytes.size() != qsizetype(e->Size)) {
        qCWarning(lcRes) << "cannot read" << name << "from" << path << f.errorString();
        return false;
    }
    out = bytes;
    return true;
}

QStringList Names(const QString& library, Type type) {
    QStringList names;
    if (library.isEmpty()) {
        QDir d(EmbeddedFolder(type));
        names = d.entryList(QDir::Files, QDir::Name);
        return names;
    }
    const QString path = FindLibrary(library);
    std::shared_ptr<const Library> lib = path.isEmpty() ? nullptr : Open(path);
    if (!lib) return names;
    const PeResources::Key t = TypeKey(type);
    for (const PeResources::Entry& e : lib->image.Entries()) {
        if (e.Type.Matches(t) && !names.contains(e.Name.ToString())) names << e.Name.ToString();
    }
    return names;
}

QStringList InstallBundledLibraries(const QString& fromFolder, const QString& toFolder) {
    QStringList copied;
    QDir from(fromFolder);
    if (!from.exists()) return copied;
    QDir().mkpath(toFolder);
    for (const QFileInfo& src : from.entryInfoList({QStringLiteral("*.dll")}, QDir::Files)) {
        const QString dst = QDir(toFolder).filePath(src.fileName());
        QFileInfo have(dst);
        if (have.exists() && have.lastModified() >= src.lastModified()) continue;
        // Copy beside, then rename into place, so a reader never sees half a file.
        const QString part = dst + QStringLiteral(".part");
        QFile::remove(part);
        if (!QFile::copy(src.filePath(), part)) {
            qCWarning(lcRes) << "cannot copy" << src.filePath() << "to" << part;
            continue;
        }
        QFile::remove(dst);
        if (!QFile::rename(part, dst)) {
            QFile::remove(part);
            qCWarning(lcRes) << "cannot install" << dst;
            continue;
        }
        copied << src.fileName();
    }
    if (!copied.isEmpty()) qCInfo(lcRes) << "installed" << copied << "into" << toFolder;
    return copied;
}

QStringList InstallBundledLibraries() {
    return InstallBundledLibraries(QCoreApplication::applicationDirPath() +
                                       QStringLiteral("/addons"),
                                   Folders::SharedFolder());
}

void ClearCache() {
    QMutexLocker lock(&g_mutex);
    g_cache.clear();
}

} // namespace ResourceModules
