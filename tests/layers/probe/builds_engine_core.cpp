// Game code (a layer standing on the engine core only) including "engine/engine.h".
#include "engine/engine.h"
