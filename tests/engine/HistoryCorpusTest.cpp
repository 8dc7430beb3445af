// The saved inputs of the history files' fuzz target.
#include "../../fuzz/HistoryFuzzOne.h"
#include "support/CorpusReplay.h"

TEST(HistoryCorpus, ReplayTheSavedFuzzInputs) {
    const QString folder = Folders::ProgramFolder();
    const HistoryState history = History;
    ReplayCorpus("history", HistoryFuzzOne);
    Dialogs::SetProvider(nullptr);
    History = history;
    Folders::SetProgramFolder(folder);
}
