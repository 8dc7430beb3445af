#pragma once
// One way to get a typed resource by name (ignoring case): from the
// program's own embedded set (an empty library name) or from an add-on
// resource library, a Windows resource DLL read by our PE reader. A library
// is looked for in the program folder, then in the folder above it.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <stdexcept>

namespace ResourceModules {

enum class Type { Rcdata, Bitmap, Cursor, Jpeg, Gif, AniCursor };

// The library (or the program) is there but lacks the resource.
class ResourceNotFound : public std::runtime_error {
public:
    ResourceNotFound(const QString& library, const QString& name);
    QString Library, Name;
};

// Reads the resource into `out`. Returns false, leaving `out` alone, when
// the library is not found or is not a readable resource library; throws
// ResourceNotFound when it is there but holds no such resource.
bool Load(const QString& library, Type type, const QString& name, QByteArray& out);

// The full path of the library that Load would read, or empty. Plain file
// names only: a name with a path separator is never found.
QString FindLibrary(const QString& library);

// Resource names of one type in a library ("" = the program), for tests and
// diagnostics; empty when the library is not found.
QStringList Names(const QString& library, Type type);

// Copies each library in `fromFolder` into `toFolder` when it is missing
// there or older; returns the names copied. The program calls it at start
// with the libraries built beside it (<program dir>/addons) and the folder
// above the program folder, where downloads put them.
QStringList InstallBundledLibraries(const QString& fromFolder, const QString& toFolder);
QStringList InstallBundledLibraries();

// Forgets cached library files (tests that rewrite a library in place).
void ClearCache();

} // namespace ResourceModules
