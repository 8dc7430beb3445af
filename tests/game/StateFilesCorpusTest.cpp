// The saved inputs of the fuzz targets for the shared folder's small files
// and the station list.
#include "../../fuzz/StateFilesFuzzOne.h"
#include "../../fuzz/StationListFuzzOne.h"
#include "support/CorpusReplay.h"

namespace {

// The checks work on the program's own state and folder; the tests after
// these find them as they were.
class SharedFilesCorpus : public ::testing::Test {
protected:
    void TearDown() override {
        Notices = notices_;
        Core = core_;
        Folders::SetProgramFolder(folder_);
    }

private:
    NoticesState notices_ = Notices;
    CoreState core_ = Core;
    QString folder_ = Folders::ProgramFolder();
};

TEST_F(SharedFilesCorpus, StateAndUserFiles) {
    ReplayCorpus("statefiles", StateFilesFuzzOne);
}
TEST_F(SharedFilesCorpus, StationList) {
    ReplayCorpus("stationlist", StationListFuzzOne);
}

} // namespace
