// Copies left by saves killed inside their commit: only the temporary names
// of the program's own files go, in the folders where those files live.
#include "game/StaleCopies.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "support/TempFolder.h"

namespace {

// A file of a few bytes last changed `ageSeconds` ago.
void MakeFile(const QString& path, int ageSeconds = 7200) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write("whole\r\n");
    f.flush(); // else the close would stamp the time again
    ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-ageSeconds),
                              QFileDevice::FileModificationTime));
}

std::string Cleaned(QStringList paths) {
    for (QString& p : paths)
        p = QDir::cleanPath(p);
    paths.sort();
    return paths.join('\n').toStdString();
}

} // namespace

TEST(StaleCopies, OnlyTheTemporaryCopiesOfOurOwnFilesGo) {
    TempProgramFolder tmp;
    QTemporaryDir temp, outside;
    ASSERT_TRUE(temp.isValid() && outside.isValid());
    const QString program = tmp.Program(), shared = tmp.Shared(), midi = temp.path() + "/";

    const QStringList stale = {
        program + "Zorvak.ini.AbCdEf",
        program + "Zorvak.clb.QWERTY",
        program + "Zorvak.net.zxcvbn",
        program + "History/Zorvak_I0001.hst.AbCdEf",
        program + "History/Zorvak_I9999.hst.XyZabc",
        program + "GIFGame/.recording-AbCdEf",
        shared + "QivNewsQiv.ini.AbCdEf",
        shared + "QivChatQiv.ini.aBcDeF",
        shared + "QivRadio.ini.ABCDEF",
        shared + "QivRadio.ser.abcdef",
        midi + "temp32_25.mid.AbCdEf",
    };
    const QStringList keep = {
        program + "Zorvak.ini",
        program + "Zorvak.clb",
        program + "Zorvak.net",
        program + "Zorvak.ini.bak",
        program + "Zorvak.ini.AbCdE",
        program + "Zorvak.ini.AbCdEfG",
        program + "Zorvak.ini.AbC1Ef",
        program + "Zorvak.ini.AbCdEf.txt",
        program + "Zorvak.ini.AbCdE-",
        program + "zorvak.ini.AbCdEf",
        program + "Zorvak.iniAbCdEf",
        program + "xZorvak.ini.AbCdEf",
        program + "Other.ini.AbCdEf",
        program + "Zorvak_I0001.hst.AbCdEf", // not where history files live
        program + "QivRadio.ini.AbCdEf",     // nor the shared state
        program + "History/Zorvak_I0001.hst",
        program + "History/Zorvak_I001.hst.AbCdEf",
        program + "History/Zorvak_I00001.hst.AbCdEf",
        program + "History/Zorvak.ini.AbCdEf",
        program + "GIFGame/game.gif",
        program + "GIFGame/.recording-AbCdE",
        program + "GIFGame/recording-AbCdEf",
        shared + "QivRadio.rad.AbCdEf",
        shared + "Zorvak.ini.AbCdEf",
        shared + "Other/QivRadio.ini.AbCdEf",
        midi + "temp32_25.mid",
        midi + "song.mid.AbCdEf",
        outside.path() + "/victim",
    };
    for (const QString& p : stale + keep)
        MakeFile(p);
    // A copy this young may be a save going on in another run.
    const QString young = program + "Zorvak.ini.YoUnGg";
    MakeFile(young, 5);
    // A folder with a copy's name, and a link with one that leads out.
    ASSERT_TRUE(QDir().mkpath(program + "Zorvak.clb.FoLdEr"));
    const QString link = program + "Zorvak.net.LiNkEd";
    ASSERT_TRUE(QFile::link(outside.path() + "/victim", link));

    EXPECT_EQ(Cleaned(RemoveStaleSaveCopies(program, shared, midi, 60)), Cleaned(stale));
    for (const QString& p : stale)
        EXPECT_FALSE(QFileInfo::exists(p)) << p.toStdString();
    for (const QString& p : keep + QStringList{young, program + "Zorvak.clb.FoLdEr"})
        EXPECT_TRUE(QFileInfo::exists(p)) << p.toStdString();
    EXPECT_TRUE(QFileInfo(link).isSymLink());

    // A history folder that is a link is not entered.
    const QString away = outside.path() + "/Zorvak_I0002.hst.AbCdEf";
    MakeFile(away);
    ASSERT_TRUE(QDir(program + "History").removeRecursively());
    ASSERT_TRUE(QFile::link(outside.path(), program + "History"));
    EXPECT_TRUE(RemoveStaleSaveCopies(program, shared, midi, 60).isEmpty());
    EXPECT_TRUE(QFileInfo::exists(away));
}
