// The bridge to the host: which host methods the game's operations reach, failed lookups, the
// logging host's trace lines, and the view-scale callback.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/trace.h"
#include "shell/android_jni.h"
#include "shell/demo_class.h"
#include "shell/google_analytics.h"
#include "shell/logging_host.h"
#include "tests/support/game_run.h"

namespace {

using gametest::GameRun;
using shell::HostClass;

// Collects trace lines for tests that run without an engine.
class TraceCollector : public eng::TraceSink {
public:
    // Construction makes this object the trace sink and destruction leaves no sink at all, not the
    // previous one. Collectors must therefore not be nested, and one should not be created while
    // an engine run needs its own sink.
    TraceCollector() { eng::trace::setSink(this); }
    ~TraceCollector() override { eng::trace::setSink(nullptr); }
    // The view is copied into a string of its own, so the collected line stays valid after the
    // call returns.
    void traceLine(std::string_view line) override { lines.emplace_back(line); }
    std::vector<std::string> lines;
};

TEST(HostBridge, EachOperationCallsItsHostMethodWithoutArguments) {
    struct Case {
        const char* name;
        std::function<void()> call;
        HostClass role;
        const char* method;
    };
    // For the popup, the flag chooses between two host methods and is not passed on, which is why
    // both rows still expect a signature without parameters.
    const std::vector<Case> cases = {
        {"hide more", demoClass::VexPromotion_HideMoreButton, HostClass::MainActivity, "hideMore"},
        {"show more", demoClass::VexPromotion_ShowMoreButton, HostClass::MainActivity, "showMore"},
        {"popup on", [] { demoClass::VexPromotion_ShowHomeScreenPopup(true); }, HostClass::MainActivity,
         "mainScreenTrue"},
        {"popup off", [] { demoClass::VexPromotion_ShowHomeScreenPopup(false); }, HostClass::MainActivity,
         "mainScreenFalse"},
        {"full ad", demoClass::ShowFullScreenAd, HostClass::AdActivity, "showInterstitialAd"},
        {"more click", [] { demoClass::MoreAppBTNOnClickListener(true); }, HostClass::MainActivity,
         "MoreAppBTNOnClickListenerF"},
        {"back", demoClass::getInstance, HostClass::MainActivity, "getInstance"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new recording host for each row takes over as the current host when it is built, so
        // the count of one call below belongs to this row alone.
        test_support::RecordingHost host;
        c.call();
        ASSERT_EQ(host.calls().size(), 1u);
        const test_support::HostCall& call = host.calls()[0];
        EXPECT_EQ(call.classPath, shell::hostClassPath(c.role));
        EXPECT_EQ(call.method, c.method);
        EXPECT_EQ(call.signature, "()V");
        EXPECT_FALSE(call.text.has_value());
    }

    // These three operations are accepted but reach no host method, whatever the argument.
    test_support::RecordingHost host;
    demoClass::My_LanguageCodeIs(4);
    demoClass::Initialize_AdmobBanner();
    demoClass::LoadVexPromotion();
    EXPECT_TRUE(host.calls().empty());
}

TEST(HostBridge, AnalyticsPassesTheTextAndLogsAFailedLookup) {
    TraceCollector trace;
    test_support::RecordingHost host;
    GoogleAnalytics::sendScreen("Tumbleroot : BlackStrip");
    ASSERT_EQ(host.calls().size(), 1u);
    EXPECT_EQ(host.calls()[0].classPath, shell::hostClassPath(HostClass::Analytics));
    EXPECT_EQ(host.calls()[0].signature, "(Ljava/lang/String;)V");
    EXPECT_EQ(host.calls()[0].text, std::optional<std::string>("Tumbleroot : BlackStrip"));
    EXPECT_EQ(trace.lines, (std::vector<std::string>{R"(log GoogleAnalyticsJni "called")"}));

    // Emptied so that the positions checked below count from the first failing call.
    trace.lines.clear();
    // Both lookups fail by method name from here on. The calls must still return normally and
    // report the failure in the trace. The messages are checked at positions 2 and 4 because other
    // trace lines stand before each of them.
    host.failLookup("sendScreen");
    host.failLookup("setTrackerWithTrackingId");
    GoogleAnalytics::sendScreen("x");
    GoogleAnalytics::setTrackerWithTrackingId("UA-1");
    ASSERT_EQ(trace.lines.size(), 5u);
    EXPECT_EQ(trace.lines[2], R"(log GoogleAnalyticsJni "Failed to find static method of sendScreen")");
    EXPECT_EQ(trace.lines[4], R"(log GoogleAnalyticsJni "Failed to find static method of setTrackerWithTrackingId")");
}

TEST(HostBridge, NoHostMeansEveryCallIsSkipped) {
    // With no host set, callHost reports false. The two wrappers after it return nothing, so for
    // them the test is that they come back without a host to call.
    shell::setHost(nullptr);
    EXPECT_FALSE(shell::callHost(HostClass::MainActivity, "hideMore", shell::kVoidSignature));
    demoClass::getInstance();
    GoogleAnalytics::sendScreen("x");
}

TEST(LoggingHost, WritesOneHostLinePerCallAndALogLineWhenTheMethodIsMissing) {
    TraceCollector trace;
    // The list names the methods this host treats as missing, so showMore fails its lookup while
    // hideMore and sendScreen succeed.
    shell::LoggingHost host({"showMore"});
    shell::setHost(&host);
    demoClass::VexPromotion_HideMoreButton();
    GoogleAnalytics::sendScreen("Say \"hi\"");
    demoClass::VexPromotion_ShowMoreButton();
    // The host is a local object that was registered by pointer, so it is unregistered before it
    // goes out of scope.
    shell::setHost(nullptr);

    const std::string main = shell::hostClassPath(HostClass::MainActivity);
    const std::string analytics = shell::hostClassPath(HostClass::Analytics);
    // One line for hideMore, two around sendScreen, and two for showMore, whose host line is
    // written even though the method is missing and is then followed by the failure.
    ASSERT_EQ(trace.lines.size(), 5u);
    EXPECT_EQ(trace.lines[0], "host " + main + " hideMore ()V");
    EXPECT_EQ(trace.lines[2], "host " + analytics + R"( sendScreen (Ljava/lang/String;)V "Say \"hi\"")");
    EXPECT_EQ(trace.lines[3], "host " + main + " showMore ()V");
    // rfind with start position 0 can match only at the beginning, so this tests a prefix and
    // leaves the rest of the message open.
    EXPECT_EQ(trace.lines[4].rfind("log JNI \"Failed to find static method", 0), 0u) << trace.lines[4];
}

// --- the view-scale callback --------------------------------------------------------------------

TEST(ScaleMyView, SqueezesARunningSceneWhoseScaleDiffers) {
    GameRun run;
    run.harness.frames(1);   // the splash runs, at its normal scale
    ASSERT_NE(run.scene(), nullptr);
    // The argument 91 is raised by one, giving 92 pixels and the logged scale 0.92, while the
    // scene and the store both receive 0.91.
    AndroidJNI::ScaleMyView("91");
    EXPECT_FLOAT_EQ(ScalePixels, 92.0f);
    EXPECT_TRUE(IsScaleWithAnimation);
    // The anchor's height follows Ad_Gravity_Bottom: the launch stores false, which gives 0 here,
    // and the next test sets it to true and gets 1.
    EXPECT_EQ(run.scene()->getAnchorPoint(), (eng::Vec2{0.5f, 0.0f}));
    EXPECT_FLOAT_EQ(run.scene()->getScaleY(), 0.91f);
    EXPECT_FLOAT_EQ(eng::store().getFloat("Scale_Ratio"), 0.91f);
    EXPECT_TRUE(run.harness.hasLine(R"(log main "Scale : 0.920000")"));
    EXPECT_TRUE(run.harness.hasLine(R"(log main "91 View Scale")"));
    EXPECT_EQ(run.host.count("taskbarRemoveCallback"), 0u);
}

TEST(ScaleMyView, AnEqualScaleOnlyMovesTheAnchor) {
    GameRun run;
    run.harness.frames(1);
    ASSERT_NE(run.scene(), nullptr);
    // Set after the launch, because the launch itself writes this key as false. The log is cleared
    // afterwards so that this write is not counted among the "store set" lines at the end.
    eng::store().setBool("Ad_Gravity_Bottom", true);
    run.harness.clearLines();
    // 99 plus one is 100, a scale of 1.0, which the splash already has; so the scale and the
    // stored ratio stay as they were.
    AndroidJNI::ScaleMyView("99");
    EXPECT_EQ(run.scene()->getAnchorPoint(), (eng::Vec2{0.5f, 1.0f}));
    EXPECT_FLOAT_EQ(run.scene()->getScaleY(), 1.0f);
    EXPECT_FLOAT_EQ(eng::store().getFloat("Scale_Ratio"), 1.0f);
    EXPECT_EQ(run.linesWith("store set").size(), 0u);
}

TEST(ScaleMyView, ReadsTheLeadingIntegerAndCountsTextWithoutOneAsZero) {
    struct Case {
        const char* text;
        float pixels;
    };
    // The expected value is the parsed integer plus one. Leading white space and a sign are
    // accepted and parsing stops at the first other character: "1e99" reads 1 and gives 2, "0x10"
    // reads 0 and gives 1. A number outside the int range, such as 2147483648, counts as 0 and
    // gives 1. The largest int must give 2147483648, so the one cannot be added in int arithmetic.
    const Case cases[] = {
        {"abc", 1},
        {"", 1},
        {"-", 1},
        {" ", 1},
        {"px99", 1},
        {"99999999999999999999", 1},
        {"-99999999999", 1},
        {"2147483648", 1},
        {"99.0", 100},
        {" 99", 100},
        {"99px", 100},
        {"\t\n 91", 92},
        {"1e99", 2},
        {"12abc", 13},
        {"0x10", 1},
        {"-5", -4},
        {"+7", 8},
        {"- 5", 1},
        {"2147483647", 2147483648.0f},
        {"-2147483648", -2147483647.0f},
    };
    GameRun run;
    run.harness.frames(1);
    for (const Case& c : cases) {
        AndroidJNI::ScaleMyView(c.text);
        EXPECT_FLOAT_EQ(ScalePixels, c.pixels) << '"' << c.text << '"';
    }
    EXPECT_TRUE(run.harness.hasLine(R"(log main "0 View Scale")"));
    EXPECT_TRUE(run.harness.hasLine(R"(log main "ScaleMyView: \"px99\" has no integer in int range, taken as 0")"));
    // Text after a valid leading integer is dropped without a message; the warning is kept for
    // text that yields no usable integer.
    EXPECT_FALSE(run.harness.hasLine(R"(ScaleMyView: \"99px\")"));
}

TEST(ScaleMyView, WithoutARunningSceneTheHostIsToldInstead) {
    // No game is launched here, so the globals are put back by hand and there is no running scene
    // to squeeze. The pixel value is still set, 50 plus one, before the host is told.
    shell::resetGlobals();
    test_support::RecordingHost host;
    AndroidJNI::ScaleMyView("50");
    EXPECT_FLOAT_EQ(ScalePixels, 51.0f);
    ASSERT_EQ(host.methods(), (std::vector<std::string>{"taskbarRemoveCallback"}));
    EXPECT_EQ(host.calls()[0].classPath, shell::hostClassPath(HostClass::Bridge));
    EXPECT_EQ(host.calls()[0].signature, "()V");
}

}   // namespace
