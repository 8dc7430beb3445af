#include "core/ClubState.h"

ClubState Club;
