/*
 * Defines Core and gives TStateReset a lambda restoring its defaults.
 */
#include "core/CoreState.h"
#include "platform/ProgramState.h"

CoreState Core;
namespace {
const TStateReset CoreReset([] { Core = CoreState{}; });
}
