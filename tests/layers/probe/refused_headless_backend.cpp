// Game code (a layer standing on the engine core only) including "engine/headless/harness.h".
#include "engine/headless/harness.h"
