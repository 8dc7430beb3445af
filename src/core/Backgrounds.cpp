#include "core/Backgrounds.h"

#include "core/CoreState.h"
#include "core/LinkMessage.h"
#include "core/Resources.h"
#include "words/Words.generated.h"

#include <QLoggingCategory>
#include <array>

Q_LOGGING_CATEGORY(lcBackgrounds, "zorvak.core.backgrounds")

namespace {

constexpr std::array<const char*, BackgroundColours> ColourCodes = {"Gr", "Re", "Or", "Ye",
                                                                    "B1", "B2", "Fi"};

// The JPEG of a library into `jpeg`. A library that is there but lacks the
// picture, or holds a damaged one, counts as missing: the caller then falls
// back exactly as for a missing library.
bool TryLibraryJpeg(const QString& name, const QString& library, QImage& jpeg) {
    try {
        return LoadJpegFromModule(name, library, jpeg) && !jpeg.isNull();
    } catch (const ResourceModules::ResourceNotFound& e) {
        qCWarning(lcBackgrounds) << e.what();
    } catch (const ResourceError& e) {
        qCWarning(lcBackgrounds) << e.what();
    }
    return false;
}

void CantFind(const char* library) {
    ShowLinkMessage(W::CantFindFile() + ' ' + QString::fromLatin1(library));
}

} // namespace

QString BackgroundColourCode(int colour) {
    if (colour < 0 || colour >= BackgroundColours) return {};
    return QString::fromLatin1(ColourCodes[size_t(colour)]);
}

bool IsBuiltInBackground(int texture, int colour) {
    return texture == 2 && colour == 0;
}

QString BackgroundPictureName(int texture, int colour, int windowSize) {
    if (texture < 1 || texture > BackgroundTextures) return {};
    const QString code = BackgroundColourCode(colour);
    if (code.isEmpty()) return {};
    const QString suffix = windowSize == 1 ? QString() : QStringLiteral("B");
    if (IsBuiltInBackground(texture, colour)) return QStringLiteral("FonG") + suffix;
    return QStringLiteral("Fon%1").arg(texture, 2, 10, QLatin1Char('0')) + code + suffix;
}

QImage StretchToClient(const QImage& picture) {
    const int w = Core.MainClientWidth, h = Core.MainClientHeight;
    if (picture.isNull() || w <= 0 || h <= 0) return picture;
    if (picture.width() == w && picture.height() == h) return picture;
    // Smooth rather than a plain pixel pick: the big pictures are shrunk by
    // up to half, and a plain pick would leave the textures grainy.
    return picture.scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

bool LoadTableBackground(bool design1) {
    bool result = true;
    if (design1) {
        QImage lilu;
        if (TryLibraryJpeg(QString::fromLatin1(DesignOnePicture),
                           QString::fromLatin1(GraphicsLibrary), lilu)) {
            Core.BackgroundJpeg = StretchToClient(lilu);
            return true;
        }
        CantFind(GraphicsLibrary);
        Core.PurpleDesign = false;
        Core.MenuDesign = 0;
        Core.TableDesign = 0;
        result = false;
    }

    // A damaged settings file may hold any number: quietly back to the
    // built-in texture, so that a name is always found and the next save
    // stores something sound.
    if (Core.BackgroundPicture < 0 || Core.BackgroundPicture > BackgroundTextures) {
        Core.BackgroundPicture = 2;
        Core.BackgroundColour = 0;
    } else if (Core.BackgroundColour < 0 || Core.BackgroundColour >= BackgroundColours) {
        if (Core.BackgroundPicture != 0) Core.BackgroundPicture = 2;
        Core.BackgroundColour = 0;
    }
    if (Core.BackgroundPicture == 0) return result;

    QImage jpeg;
    bool loaded = false;
    if (!IsBuiltInBackground(Core.BackgroundPicture, Core.BackgroundColour)) {
        const QString name =
            BackgroundPictureName(Core.BackgroundPicture, Core.BackgroundColour, Core.WindowSize);
        loaded = TryLibraryJpeg(name, QString::fromLatin1(BackgroundLibrary), jpeg);
        if (!loaded) {
            CantFind(BackgroundLibrary);
            Core.BackgroundPicture = 2;
            Core.BackgroundColour = 0;
            result = false;
        }
    }
    if (!loaded) {
        const QString name = BackgroundPictureName(2, 0, Core.WindowSize);
        try {
            loaded = LoadJpegFromModule(name, QString(), jpeg) && !jpeg.isNull();
        } catch (const std::exception& e) {
            // The program always carries it; keep what was shown before.
            qCWarning(lcBackgrounds) << e.what();
        }
        if (!loaded) return false;
    }
    Core.BackgroundJpeg = Core.WindowSize == 1 ? jpeg : StretchToClient(jpeg);
    return result;
}
