#pragma once
// The main window's background picture: the design-1 picture of the
// graphics library or one of the table textures (ten textures in seven
// colours, one of them built in), stretched once to the window's client
// size so that everything painting it copies it unscaled.
#include <QImage>
#include <QString>

inline constexpr const char* BackgroundLibrary = "QivBackG03.dll";
inline constexpr const char* DesignOnePicture = "BGLilu";
inline constexpr int BackgroundTextures = 10; // textures 1..10
inline constexpr int BackgroundColours = 7;   // colours 0..6

// The colour code of a colour 0..6 ("Gr", "Re", "Or", "Ye", "B1", "B2",
// "Fi"); empty for any other number.
QString BackgroundColourCode(int colour);
// True for the texture that is built into the program (texture 2, colour 0).
bool IsBuiltInBackground(int texture, int colour);
// The resource name of a texture in a colour for a window size: "Fon05Re",
// "Fon10FiB", "FonG", "FonGB" ...; empty when the texture or colour is out
// of range.
QString BackgroundPictureName(int texture, int colour, int windowSize);

// Loads Core.BackgroundJpeg: the design-1 picture when `design1`, else (or when
// the graphics library is missing) the texture of the settings. A missing
// library, or one that lacks the picture, gives the "Can`t find the file"
// message, resets the settings to what was loaded instead and returns false.
bool LoadTableBackground(bool design1);

// `picture` stretched to the main window's client size.
QImage StretchToClient(const QImage& picture);
