// Game code (a layer standing on the engine core only) including "engine/sdl/sdl_render.h".
#include "engine/sdl/sdl_render.h"
