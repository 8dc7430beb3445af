// The saved inputs of the history files' fuzz target.
#include <QFileInfo>
#include <QTemporaryDir>

#include "../../fuzz/HistoryFuzzOne.h"
#include "support/CorpusReplay.h"

// The replay chooses folders of its own. It must not ask for the program
// folder first: with none chosen yet, that would create the user's real one,
// so the place it defaults to is pointed at a folder the test watches.
TEST(HistoryCorpus, ReplayTheSavedFuzzInputs) {
    QTemporaryDir data;
    ASSERT_TRUE(data.isValid());
    const bool hadXdg = qEnvironmentVariableIsSet("XDG_DATA_HOME");
    const QByteArray xdg = qgetenv("XDG_DATA_HOME");
    const QByteArray chosen = qgetenv("ZORVAK_FOLDER");
    qputenv("XDG_DATA_HOME", QFile::encodeName(data.path()));
    qunsetenv("ZORVAK_FOLDER");
    const HistoryState history = History;
    ReplayCorpus("history", HistoryFuzzOne);
    Dialogs::SetProvider(nullptr);
    History = history;
    EXPECT_FALSE(QFileInfo::exists(data.path() + QStringLiteral("/Qiv")));
    if (hadXdg)
        qputenv("XDG_DATA_HOME", xdg);
    else
        qunsetenv("XDG_DATA_HOME");
    if (!chosen.isEmpty()) qputenv("ZORVAK_FOLDER", chosen);
}
