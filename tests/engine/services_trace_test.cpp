// The written forms of the event log, the log line and the random source.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/files.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/trace.h"
#include "tests/engine/services_support.h"

namespace {
using namespace eng;

// Empty text still gives a pair of quotes, so an empty value stays visible in a trace line.
TEST(TraceFormat, QuotedEscapesQuotesBackslashesAndLineBreaks) {
    EXPECT_EQ(trace::quoted(""), "\"\"");
    EXPECT_EQ(trace::quoted("MAIN SCRREN.mp3"), "\"MAIN SCRREN.mp3\"");
    EXPECT_EQ(trace::quoted("say \"hi\""), "\"say \\\"hi\\\"\"");
    EXPECT_EQ(trace::quoted("a\\b"), "\"a\\\\b\"");
    // The line break becomes a backslash and an n, which keeps one event on one line.
    EXPECT_EQ(trace::quoted("two\nlines"), "\"two\\nlines\"");
}

TEST(TraceFormat, RealsAreShortestRoundTrip) {
    struct Case {
        double value;
        const char* written;
    };
    // The field is a double, so 0.91f arrives as about 0.910000026 and is still expected as
    // "0.91", whereas 1.0 / 3.0 needs sixteen digits. Negative zero loses its sign, and 1e-5 is
    // written without an exponent.
    const Case cases[] = {
        {1.0, "1"},
        {0.5, "0.5"},
        {0.91f, "0.91"},
        {0.1, "0.1"},
        {-2.25, "-2.25"},
        {0.0, "0"},
        {-0.0, "0"},
        {1e-5, "0.00001"},
        {123456789.0, "123456789"},
        {1.0 / 3.0, "0.3333333333333333"},
    };
    for (const auto& c : cases) EXPECT_EQ(trace::real(c.value), c.written) << c.value;

    // 16777217 is 2^24 + 1, which a float cannot hold, so the value tested is already a
    // neighbouring one. Each text must read back as exactly the same float.
    for (float f : {0.91f, 0.1f, 1.0f / 3.0f, 0.5f, 1e-7f, 16777217.0f}) {
        const std::string s = trace::realf(f);
        EXPECT_EQ(std::strtof(s.c_str(), nullptr), f) << s;
        EXPECT_EQ(s.find('e'), std::string::npos) << s;
    }
    EXPECT_EQ(trace::realf(0.91f), "0.91");
    // NaN is unequal to itself, so it cannot go through the read-back loop and is checked by its
    // text.
    EXPECT_EQ(trace::realf(std::numeric_limits<float>::quiet_NaN()), "nan");
}

TEST(TraceFormat, Fixed3DropsTrailingZeros) {
    struct Case {
        double value;
        const char* written;
    };
    // Rounding to three decimals comes before the zeros are dropped: 0.9996 becomes 1.000 and then
    // "1", and -0.0004 becomes -0.000 and then "0", without a sign.
    const Case cases[] = {
        {3.0, "3"},
        {1.5, "1.5"},
        {-0.25, "-0.25"},
        {0.1234, "0.123"},
        {0.9996, "1"},
        {-0.0004, "0"},
        {373.0, "373"},
        {1e6, "1000000"},
        {-12.3456, "-12.346"},
        // A node flung far away is written in full, never cut short.
        {1e20, "100000000000000000000"},
        {-1e22, "-10000000000000000000000"},
    };
    for (const auto& c : cases) EXPECT_EQ(trace::fixed3(c.value), c.written) << c.value;
    // 1e300 has 301 digits before the point. Both the length and the value read back are checked,
    // so a fixed-size buffer that cut the text would show.
    const std::string huge = trace::fixed3(1e300);
    EXPECT_EQ(huge.size(), 301u);
    EXPECT_EQ(std::strtod(huge.c_str(), nullptr), 1e300);
    EXPECT_EQ(trace::boolean(true), "true");
    EXPECT_EQ(trace::boolean(false), "false");
}

TEST(TraceEmit, KindAloneOrWithDetailsAndLogLines) {
    svctest::CaptureSink sink;
    trace::emit("store", "flush");
    trace::emit("dispatch", "off");
    // Without details the line is the bare kind, with no trailing space.
    trace::emit("effect");
    // A log line travels through the same trace under the kind "log", with its message quoted and
    // escaped.
    logLine("audio", "sound \"x\" missing");
    ASSERT_EQ(sink.lines().size(), 4u);
    EXPECT_EQ(sink.lines()[0], "store flush");
    EXPECT_EQ(sink.lines()[1], "dispatch off");
    EXPECT_EQ(sink.lines()[2], "effect");
    EXPECT_EQ(sink.lines()[3], "log audio \"sound \\\"x\\\" missing\"");
}

TEST(RandomSourceTest, SeededStreamsRepeatAndInjectedValuesComeFirst) {
    RandomSource a(7), b(7), c(8);
    std::vector<std::uint32_t> first;
    for (int i = 0; i < 8; ++i) first.push_back(a.next());
    bool differs = false;
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(b.next(), first[static_cast<std::size_t>(i)]);
        // Single draws of two seeds may coincide, so one difference among the eight is enough.
        differs |= c.next() != first[static_cast<std::size_t>(i)];
    }
    EXPECT_TRUE(differs);

    // Injected values are returned first and do not use up the seeded stream.
    RandomSource d(7);
    d.inject({5, 0xFFFFFFFFu});
    EXPECT_EQ(d.next(), 5u);
    EXPECT_EQ(d.next(), 0xFFFFFFFFu);
    // The stream starts at first[0]. Had the two injected values used it up, the first draw here
    // would be first[2].
    for (std::size_t i = 0; i < first.size(); ++i) EXPECT_EQ(d.next(), first[i]);

    // Reseeding drops what was injected and starts the stream again.
    d.inject({42});
    // The 42 is still queued at this point; if reseeding kept it, the next draw would return it.
    d.reseed(7);
    EXPECT_EQ(d.next(), first[0]);
}

// Some generators, xorshift among them, stay at zero forever once their state is zero. One set bit
// in four draws rules that out.
TEST(RandomSourceTest, ZeroSeedStillProducesAStream) {
    RandomSource z(0);
    std::uint32_t ored = 0;
    for (int i = 0; i < 4; ++i) ored |= z.next();
    EXPECT_NE(ored, 0u);
}

TEST(FileLookup, ResourceFolderAbsolutePathsAndRegularFilesOnly) {
    svctest::ScratchDir dir;
    svctest::writeFile(dir.file("a b.png"), "x");
    std::filesystem::create_directory(dir.file("folder"));

    FileUtils files;
    files.setResourceDir(dir.path() + "/");
    EXPECT_EQ(files.fullPath("a b.png"), dir.file("a b.png"));
    // An absolute path comes back unchanged instead of being put behind the resource folder.
    EXPECT_EQ(files.fullPath("/etc/hostname"), "/etc/hostname");
    EXPECT_TRUE(files.exists("a b.png"));
    EXPECT_TRUE(files.exists(dir.file("a b.png")));
    EXPECT_FALSE(files.exists("folder"));
    EXPECT_FALSE(files.exists("missing.png"));
    // An empty name would otherwise resolve to the resource folder itself.
    EXPECT_FALSE(files.exists(""));
    using namespace std::string_literals;
    // The s suffix keeps the bytes after the NUL. As a plain C string the name would end at "a
    // b.png", which exists.
    EXPECT_FALSE(files.exists("a b.png\0.txt"s)) << "a NUL ends no name early";
    EXPECT_FALSE(files.readBytes("a b.png\0"s).has_value());
    EXPECT_EQ(files.readText("a b.png").value_or(""), "x");
    EXPECT_FALSE(files.readBytes("missing.png").has_value());
}

}   // namespace
