// Compiles every public header of the core on its own.
#include "platform/core/core.h"
