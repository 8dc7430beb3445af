// The program's hints show their text as it stands: nicks, station names and
// playlist titles come from servers and may hold markup.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHelpEvent>
#include <QImage>
#include <QLabel>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QToolTip>

#include "game/StartUp.h"

namespace {

// The hint window Qt shows, if any.
QLabel* ShownHint() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->inherits("QTipLabel") && w->isVisible()) return qobject_cast<QLabel*>(w);
    return nullptr;
}

// What a label shows of its text, as plain text.
QString ShownText(const QLabel* label) {
    const bool rich = label->textFormat() == Qt::RichText ||
                      (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
    if (!rich) return label->text();
    QTextDocument doc;
    doc.setHtml(label->text());
    return doc.toPlainText();
}

TEST(HintText, ServerTextsInHintsShowLiterally) {
    ApplyHintSettings();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString picture = dir.filePath(QStringLiteral("face.png"));
    ASSERT_TRUE(QImage(16, 16, QImage::Format_RGB32).save(picture));

    QWidget form;
    form.setGeometry(100, 100, 200, 100);
    auto* panel = new QWidget(&form);
    panel->setGeometry(10, 10, 80, 40);
    form.show();
    const QString hints[] = {
        // the menu's status panel with the top row's nick
        QStringLiteral("Top Ten: <img src=\"%1\">").arg(picture),
        QStringLiteral("<b>Ivan</b>"),
        // the play button: performer and title
        QStringLiteral("<font color=red>Band</font>  :  <i>Song</i>"),
        QStringLiteral("Plain hint"),
    };
    for (const QString& hint : hints) {
        SCOPED_TRACE(hint.toStdString());
        QToolTip::hideText();
        panel->setToolTip(hint);
        QHelpEvent e(QEvent::ToolTip, QPoint(5, 5), panel->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(panel, &e);
        const QLabel* shown = ShownHint();
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(ShownText(shown).toStdString(), hint.toStdString());
    }
    QToolTip::hideText();
}

} // namespace
