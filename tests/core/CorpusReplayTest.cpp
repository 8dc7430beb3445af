// The saved inputs of the fuzz targets for the core's readers.
#include "support/CorpusReplay.h"
#include "../../fuzz/ClubFilesFuzzOne.h"
#include "../../fuzz/ConfigPageFuzzOne.h"
#include "../../fuzz/ResourceContentsFuzzOne.h"
#include "../../fuzz/SettingsFuzzOne.h"
#include "platform/Folders.h"

namespace {

// The checks work on the program's own state; the tests after these find it
// as it was.
class CorpusReplay : public ::testing::Test {
protected:
    void TearDown() override {
        Dialogs::SetProvider(nullptr);
        Core = core_;
        Club = club_;
        Folders::SetProgramFolder(folder_);
    }

private:
    CoreState core_ = Core;
    ClubState club_ = Club;
    QString folder_ = Folders::ProgramFolder();
};

TEST_F(CorpusReplay, SettingsFile) {
    ReplayCorpus("settings", SettingsFuzzOne);
}
TEST_F(CorpusReplay, ClubFiles) {
    ReplayCorpus("clubfiles", ClubFilesFuzzOne);
}
TEST_F(CorpusReplay, ResourceContents) {
    ReplayCorpus("resourcecontents", ResourceContentsFuzzOne);
}
TEST_F(CorpusReplay, ConfigurationPage) {
    ReplayCorpus("configpage", ConfigPageFuzzOne);
}

} // namespace
