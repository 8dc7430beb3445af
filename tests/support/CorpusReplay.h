#pragma once
// Replays the saved inputs of a fuzz target (fuzz/corpus/<name>) through the
// same check the target runs, so that every input the fuzzer once found
// interesting keeps passing as the code changes.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdint>
#include <gtest/gtest.h>

template <typename One> void ReplayCorpus(const char* name, One one) {
    QDir dir(QStringLiteral(ZORVAK_SOURCE_DIR "/fuzz/corpus/") + QLatin1String(name));
    const auto files = dir.entryInfoList(QDir::Files);
    ASSERT_FALSE(files.isEmpty()) << "no saved inputs in " << dir.path().toStdString();
    for (const QFileInfo& fi : files) {
        QFile f(fi.filePath());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray b = f.readAll();
        SCOPED_TRACE(fi.fileName().toStdString());
        one(reinterpret_cast<const uint8_t*>(b.constData()), size_t(b.size()));
    }
}
