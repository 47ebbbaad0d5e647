// Text across the Java boundary. Java strings are UTF-16; the game's texts are UTF-8. JNI's own
// "UTF" functions use Java's modified UTF-8 (a NUL written as two bytes, a character outside the
// basic plane as two three-byte surrogates), which is not UTF-8, so the bridge reads and writes
// the UTF-16 code units itself and converts them here. Nothing here holds a JNI type.
//
// Both directions accept any input: an unpaired surrogate from Java, or bytes that are not UTF-8
// from the game, become U+FFFD; a NUL is an ordinary character and survives both ways.
#pragma once

#include <string>
#include <string_view>

namespace host::jni {

std::string utf8FromUtf16(std::u16string_view text);
std::u16string utf16FromUtf8(std::string_view text);

}   // namespace host::jni
