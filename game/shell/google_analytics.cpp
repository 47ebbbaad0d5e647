/*
 * Passes one text per call to the host's analytics class; a failure is logged and not retried or
 * returned.
 */
#include "shell/google_analytics.h"

#include "engine/log.h"
#include "shell/host_interface.h"

namespace {
constexpr const char* kTag = "GoogleAnalyticsJni";
}

void GoogleAnalytics::setTrackerWithTrackingId(const std::string& trackingId) {
    // False also when no host is set, so this line can appear without any lookup.
    if (!shell::callHost(shell::HostClass::Analytics, "setTrackerWithTrackingId", shell::kTextSignature, trackingId))
        eng::logLine(kTag, "Failed to find static method of setTrackerWithTrackingId");
}

void GoogleAnalytics::sendScreen(const std::string& screenName) {
    eng::logLine(kTag, "called");
    if (!shell::callHost(shell::HostClass::Analytics, "sendScreen", shell::kTextSignature, screenName))
        eng::logLine(kTag, "Failed to find static method of sendScreen");
}
