#include "core/CoreState.h"

CoreState Core;
