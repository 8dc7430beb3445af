#include "../../fuzz/ReplyParsersFuzzOne.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

TEST(ReplyParsers, ReplayTheSavedFuzzInputs) {
    QDir dir(QStringLiteral(ZORVAK_SOURCE_DIR "/fuzz/corpus/replies"));
    const auto files = dir.entryInfoList(QDir::Files);
    ASSERT_FALSE(files.isEmpty());
    for (const QFileInfo& fi : files) {
        QFile f(fi.filePath());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray b = f.readAll();
        SCOPED_TRACE(fi.fileName().toStdString());
        ReplyParsersFuzzOne(reinterpret_cast<const uint8_t*>(b.constData()), size_t(b.size()));
    }
}
