/*
 * Defines Club and hands TStateReset a lambda restoring its defaults.
 */
#include "core/ClubState.h"
#include "platform/ProgramState.h"

ClubState Club;
namespace {
const TStateReset ClubReset([] { Club = ClubState{}; });
}
