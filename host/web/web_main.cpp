#include "game/game_screens.h"
int main() { return game::createApplication() ? 0 : 1; }
