#pragma once
// Making the controls every window makes the same way: the window keeps
// its own names, places and heights.
#include "core/SkinButton.h"

#include <QString>

class ImageControl;
class QWidget;

// An image control at the given bounds that paints every pixel of its
// picture (nothing of what lies under it shows through).
ImageControl* NewOpaqueImage(QWidget* parent, const QString& name, int left, int top, int width,
                             int height);

// A skinned button named for its control, at one of the skin heights.
TQivCardsButton* NewSkinButton(QWidget* parent, const QString& name, THeightSB height = D30);
