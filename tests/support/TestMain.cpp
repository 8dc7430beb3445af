// Shared main() of every test program: Qt runs offscreen unless a display is
// chosen, and one application object lives for the whole run.
#include "platform/Application.h"

#include <QLoggingCategory>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QLoggingCategory::setFilterRules(QStringLiteral("qt.svg.warning=false"));
    testing::InitGoogleTest(&argc, argv);
    ZorvakApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
