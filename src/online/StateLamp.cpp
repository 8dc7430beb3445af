/*
 * Draws the state lamp, as a picture on any canvas or as a control, with each of the three
 * pictures loaded at most once and shared by both uses.
 */
#include "online/StateLamp.h"

#include <QLoggingCategory>
#include <exception>

#include "core/Canvas.h"
#include "core/Resources.h"

Q_LOGGING_CATEGORY(lcLamp, "zorvak.online.lamp")

QString LampPictureName(int level) {
    switch (level) {
    case 2:
        return QStringLiteral("LampY24");
    case 3:
        return QStringLiteral("LampG24");
    default:
        return QStringLiteral("LampR24");
    }
}

QImage LampPicture(int level) {
    // Three small pictures asked for on every keystroke of a form: keep them.
    static QImage cache[3];
    static bool tried[3] = {false, false, false};
    // Level 2 maps to slot 1, level 3 to slot 2 and anything else to slot 0.
    const int i = (level == 2 || level == 3) ? level - 1 : 0;
    if (!tried[i]) {
        // Set before loading, so a picture that is missing or throws is not looked for again.
        tried[i] = true;
        try {
            if (!LoadPngFromModule(LampPictureName(level), QString(), cache[i]))
                cache[i] = QImage();
        } catch (const std::exception& e) {
            qCWarning(lcLamp) << e.what();
            cache[i] = QImage();
        }
    }
    return cache[i];
}

void DrawStateLamp(TCanvas& canvas, int x, int y, int level) {
    const QImage lamp = LampPicture(level);
    if (!lamp.isNull()) canvas.Draw(x, y, lamp);
}

TStateLamp::TStateLamp(QWidget* parent, const QString& name) : ImageControl(parent, name) {
    SetBounds(0, 0, StateLampSize, StateLampSize);
    SetLevel(1);
}

void TStateLamp::SetLevel(int level) {
    level_ = (level == 2 || level == 3) ? level : 1;
    // Removes the previous lamp; the new one is drawn over an empty picture.
    Clear();
    TCanvas canvas(&Picture());
    DrawStateLamp(canvas, 0, 0, level_);
    update();
}
