// Game code (a layer standing on the engine core only) including "engine/runner/runner.h".
#include "engine/runner/runner.h"
