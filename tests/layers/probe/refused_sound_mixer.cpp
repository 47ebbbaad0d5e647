// Game code (a layer standing on the engine core only) including "engine/sound/sound_mixer.h".
#include "engine/sound/sound_mixer.h"
