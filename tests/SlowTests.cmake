# The tests that take over a second in the sanitizer build get the label
# slow, so that ctest -LE slow is a quick loop. CTest reads this file after
# the discovered tests (each program's list is test_<area>_TESTS); a pattern
# matches the name ctest shows, Suite.Test.
set(_slow_tests
    # platform
    "^HttpClient\\.(TheReadTimeOutIsTheLongestPauseNotTheWholeReply|ALongDownloadReportsItsProgressAsItGoes|ThePolicyBoundsEveryRequestByItsKind)$"
    "^HttpAction\\.(RequestsInARowShareOneBudget|AModalLoopEndsTheStretchAndItsClicksAreActionsOfTheirOwn)$"
    "^MidiPlayerTest\\.(AutomaticOutputRunsNothingWhileNoSongPlays|RestartsStopsAndReopensWhileAnotherThreadRenders)$"
    "^SoundPlayer\\.PlaysWithoutADeviceAndNeverHangs$"
    "^StreamPlayerTest\\."
    "^SocketsTest\\.BytesThatComeWhileTheThreadIsBlockedKeepTheirPiecesAndMoments$"
    # sound
    "^SoundOnANullSink\\."
    "^SoundServerFaults\\."
    "^SoundFormats\\."
    "^MusicOnAHangingServer\\."
    "^RadioOnAFailingServer\\."
    # core
    "^BuiltCardLibraries\\."
    "^CorpusReplay\\."
    "^ProgramFolderLockTest\\.ACopyRunningOnThisMachineIsRefusedAndAKilledOneIsTakenOverSilently$"
    # engine
    "^HistoryCorpus\\."
    "^SearchSixCardTest\\.FastAgreesWithExhaustive$"
    "^WholeGameTest\\."
    # game
    "^AccountWiring\\."
    "^DamagedFiles\\."
    "^DamagedSettingsTest\\."
    "^EndOfGame\\.(ANewPlayersFirstGameIsFiledEverywhere|TheTwentyFifthGameClosesTheCycleWithItsWindows|AClosedAccountSeriesGoesToTheWorldTable|AStalledResultIsRepeatedOnYesAndItsClosedSeriesLandsOnce|AStalledSeriesWriteLandsOnceAndItsQivsWithIt|AStalledChargeStartsTheGameOrIsUndoneAtTheNextSignIn|AChargeThatCannotBeToldHoldsTheWindowOnlyForItsRequests|ASeriesWriteThatFailedIsNotToldByAnOlderRowOfTheSameScore)$"
    "^FreezeChain\\."
    "^GifRecorderTest\\.AtMost250FramesAreKept$"
    "^HostileRelayGameTest\\."
    "^MainWindowTest\\.(ExitToMenuGivesUpOnlyAClubSlot|TheOptionsWindowAndItsTabsFetchTheStationListOnceARun|EnterPressesTheFocusedButtonOnTheMenuAndAtTheTable)$"
    "^MenuScreenTest\\.ATickRepaintsOnlyWhatChangedAndShowsWhatAWholeRepaintShows$"
    "^MusicPlayerTest\\."
    "^StartUpRequests\\."
    "^Every/WindowFitTest\\."
    "^Every/TournamentTopTenRows\\."
    "^Every/WorldTopTenRows\\."
    # netplay
    "^HostileLanTest\\.AnHonestGameThroughAManglingLinkPlaysOnAndAgrees$"
    "^LanSessionTest\\.A(Bare)?LineEndingInOBeforeEveryStep"
    "^LanSessionTest\\.WritesApartStayApartWhileTheWindowIsBusy$"
    "^GluingPeer/LanGluedStepTest\\."
    "^PartPeer/LanPeerGapTest\\."
    "^LanPlayTest\\.ALineEndingInOAndTheStepWrittenApartAreTheLineAndTheStep$"
    "^LanPlayTest\\.ACloseWhile(TheLeavingBoxShowsQuitsOnceItIsAnswered|TheTableIsBusyAsksOnceItIsFree)$"
    "^Lobby_\\.ALostRelayWhileWaitingAtASeatLetsThePlayerLeaveOrSitAgain$"
    # online
    "^PendingWritesTest\\.(ASecondCopyOnTheFolderStoresNothingAndAKilledOneHoldsNothing|AnEntryThatReadsWholeIsKeptWhateverLiesAroundIt)$"
    "^LostWrites\\.OneReadDecidesAndNothingIsSentTwiceOnAGuess$"
)

foreach(_area platform core engine game online netplay options extras sound)
  foreach(_test IN LISTS test_${_area}_TESTS)
    foreach(_pattern IN LISTS _slow_tests)
      if(_test MATCHES "${_pattern}")
        set_tests_properties("${_test}" PROPERTIES LABELS "${_area};slow")
        break()
      endif()
    endforeach()
  endforeach()
endforeach()
