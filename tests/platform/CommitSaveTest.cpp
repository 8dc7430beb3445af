// A whole-file save over an old file: the new file is in place once the save
// reports success, and the old one stays as it was when the disk refuses a
// byte, whether the refused bytes were still in the file's buffer or not.
#include "platform/Folders.h"
#include "support/RefusedWrites.h"
#include "support/TempFolder.h"

#include <QDir>
#include <QSaveFile>
#include <gtest/gtest.h>
#include <string>

namespace {

bool Save(const QString& path, const std::string& bytes) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    if (file.write(bytes.data(), qint64(bytes.size())) != qint64(bytes.size())) {
        file.cancelWriting();
        file.commit();
        return false;
    }
    return Folders::CommitSave(file);
}

TEST(CommitSave, AFullDiskLeavesTheOldFileAndNoCopy) {
    TempProgramFolder folder;
    const QString path = folder.Program() + QStringLiteral("kept.txt");
    // Less than the file's buffer holds, and more.
    for (const size_t size : {size_t(40), size_t(200 * 1024)}) {
        SCOPED_TRACE(size);
        const std::string bytes(size, 'n');
        folder.Write(QStringLiteral("kept.txt"), "the old file\r\n");
        {
            RefusedWrites refused(Refusal::FullDisk, folder.Program());
            ASSERT_TRUE(refused.Holds());
            EXPECT_FALSE(Save(path, bytes));
        }
        EXPECT_EQ(folder.Read(QStringLiteral("kept.txt")), "the old file\r\n");
        EXPECT_EQ(folder.Entries(), QStringList{QStringLiteral("kept.txt")});
        // With room again the save goes through.
        EXPECT_TRUE(Save(path, bytes));
        EXPECT_EQ(folder.Read(QStringLiteral("kept.txt")), bytes);
    }
}

} // namespace
