/*
 * Turns a node's running-action count into a busy flag, so overlapping marks hold until the last
 * delay ends.
 */
#include "kit/busy_mark.h"

#include "engine/actions.h"

namespace kit {

bool isBusy(const eng::Node& mark) { return mark.getNumberOfRunningActions() > 0; }

void markBusy(eng::Node& mark, double seconds) { mark.runAction(eng::act::delay(seconds)); }

void markLeaving(eng::Node& mark) { mark.runAction(eng::act::repeatForever(eng::act::delay(1.0))); }

}   // namespace kit
