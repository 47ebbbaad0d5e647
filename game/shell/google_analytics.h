// The analytics wrapper: hands the tracking identifier and the names of the screens shown to the
// host's analytics class. Debug lines go to the platform log under the tag "GoogleAnalyticsJni".
#pragma once

#include <string>

class GoogleAnalytics {
public:
    GoogleAnalytics() = delete;
    static void setTrackerWithTrackingId(const std::string& trackingId);
    static void sendScreen(const std::string& screenName);
};
