// Text across the Java boundary: UTF-16 from Java to the game's UTF-8 and back, with the cases
// JNI's own modified UTF-8 gets wrong (NUL, characters outside the basic plane) and broken input.
#include <gtest/gtest.h>

#include "host/jni/java_text.h"

using host::jni::utf16FromUtf8;
using host::jni::utf8FromUtf16;

TEST(JavaText, ValidTextCrossesBothWaysUnchanged) {
    struct Case {
        std::u16string java;
        std::string game;
    };
    const Case cases[] = {
        {u"", ""},
        {u"Tumbleroot : BlackStrip", "Tumbleroot : BlackStrip"},
        {u"caf\u00e9", "caf\xC3\xA9"},
        {u"\u20AC", "\xE2\x82\xAC"},
        {u"\U0001F438 frog", "\xF0\x9F\x90\xB8 frog"},          // a surrogate pair, one 4-byte sequence
        {std::u16string(u"a\0b", 3), std::string("a\0b", 3)},   // NUL is one plain byte, not C0 80
        {u"\uFFFF\U0010FFFF", "\xEF\xBF\xBF\xF4\x8F\xBF\xBF"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(utf8FromUtf16(c.java), c.game);
        EXPECT_EQ(utf16FromUtf8(c.game), c.java);
    }
}

TEST(JavaText, BrokenInputBecomesReplacementCharacters) {
    const std::string replacement = "\xEF\xBF\xBD";
    EXPECT_EQ(utf8FromUtf16(std::u16string{0xD83D, u'x'}), replacement + "x");             // high surrogate alone
    EXPECT_EQ(utf8FromUtf16(std::u16string{u'x', 0xDC38}), "x" + replacement);             // low surrogate alone
    EXPECT_EQ(utf8FromUtf16(std::u16string{0xDC38, 0xD83D}), replacement + replacement);   // pair in the wrong order

    struct Case {
        std::string game;
        std::u16string java;
    };
    const Case cases[] = {
        {"\xC0\x80", u"\uFFFD\uFFFD"},                                           // modified UTF-8's NUL is not UTF-8
        {"\xED\xA0\xBD\xED\xB0\xB8", u"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"},   // surrogates written as bytes
        {"\xF0\x9F", u"\uFFFD\uFFFD"},                                           // cut short
        {"a\xFF"
         "b",
         u"a\uFFFDb"},
        {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},   // beyond U+10FFFF
        {"\xE2\x28\xA1", u"\uFFFD(\uFFFD"},                  // a continuation byte missing
    };
    for (const Case& c : cases) EXPECT_EQ(utf16FromUtf8(c.game), c.java) << c.game;
}
