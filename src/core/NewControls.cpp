/*
 * Creates a control, gives it its name and starting properties and returns the pointer. The image
 * gets its bounds here, the button only its height, so placing the button is left to the caller.
 */
#include "core/NewControls.h"

#include "core/ImageControl.h"

ImageControl* NewOpaqueImage(QWidget* parent, const QString& name, int left, int top, int width,
                             int height) {
    auto* c = new ImageControl(parent, name);
    c->SetTransparent(false);
    c->SetBounds(left, top, width, height);
    return c;
}

TQivCardsButton* NewSkinButton(QWidget* parent, const QString& name, THeightSB height) {
    auto* b = new TQivCardsButton(parent);
    b->setObjectName(name);
    b->SetHeightSB(height);
    return b;
}
