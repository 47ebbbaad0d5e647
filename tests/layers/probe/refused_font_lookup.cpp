// Game code (a layer standing on the engine core only) including "engine/fonts/fonts.h".
#include "engine/fonts/fonts.h"
