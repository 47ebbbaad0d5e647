// std::from_chars and std::to_chars for float and double, which the libc++ of Debian's emscripten
// (3.1.6) does not have yet; every C++ file of the browser build includes this first. The engine
// uses them so that numbers do not depend on a locale; musl, emscripten's C library, reads and
// writes numbers the same in every locale, so its strtod and snprintf do the work, behind the
// checks that give charconv's own rules. Reading: no leading blank or '+', no "0x" prefix (the "0"
// alone is read), an out-of-range value reported as such with the value left unchanged. Writing
// (fixed notation only, the one the engine writes): with a precision, as printf's %.*f; without,
// the fewest decimals that read back as the same value.
#pragma once

#ifdef __cplusplus
#include <cerrno>
#include <charconv>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

namespace tumbleroot_web_compat {

template <class Real>
std::from_chars_result readReal(const char* first, const char* last, Real& value) {
    const char* p = first;
    if (p != last && *p == '-') ++p;
    const bool number = p != last &&
                        ((*p >= '0' && *p <= '9') || *p == '.' || *p == 'i' || *p == 'I' || *p == 'n' || *p == 'N');
    if (!number) return {first, std::errc::invalid_argument};
    std::string text(first, last);
    if (p + 1 < last && p[0] == '0' && (p[1] == 'x' || p[1] == 'X'))
        text.resize(static_cast<std::size_t>(p + 1 - first));   // "0x..." reads as the "0"
    char* end = nullptr;
    errno = 0;
    const Real read = sizeof(Real) == sizeof(float) ? static_cast<Real>(std::strtof(text.c_str(), &end))
                                                    : static_cast<Real>(std::strtod(text.c_str(), &end));
    if (end == text.c_str()) return {first, std::errc::invalid_argument};
    const char* stop = first + (end - text.c_str());
    if (errno == ERANGE) return {stop, std::errc::result_out_of_range};
    value = read;
    return {stop, std::errc()};
}

template <class Real>
Real readBack(const char* text) {
    return sizeof(Real) == sizeof(float) ? static_cast<Real>(std::strtof(text, nullptr))
                                         : static_cast<Real>(std::strtod(text, nullptr));
}

template <class Real>
std::to_chars_result writeFixed(char* first, char* last, Real value, int precision) {
    char text[1200];
    int length = 0;
    if (precision >= 0) {
        length = std::snprintf(text, sizeof text, "%.*f", precision, static_cast<double>(value));
    } else {
        for (int decimals = 0; decimals <= 1100; ++decimals) {
            length = std::snprintf(text, sizeof text, "%.*f", decimals, static_cast<double>(value));
            if (length < 0 || length >= static_cast<int>(sizeof text) || readBack<Real>(text) == value) break;
        }
    }
    if (length < 0 || length >= static_cast<int>(sizeof text) || length > last - first)
        return {last, std::errc::value_too_large};
    std::memcpy(first, text, static_cast<std::size_t>(length));
    return {first + length, std::errc()};
}

}   // namespace tumbleroot_web_compat

namespace std {
inline from_chars_result from_chars(const char* first, const char* last, float& value) {
    return tumbleroot_web_compat::readReal(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, double& value) {
    return tumbleroot_web_compat::readReal(first, last, value);
}
inline to_chars_result to_chars(char* first, char* last, float value, chars_format) {
    return tumbleroot_web_compat::writeFixed(first, last, value, -1);
}
inline to_chars_result to_chars(char* first, char* last, double value, chars_format) {
    return tumbleroot_web_compat::writeFixed(first, last, value, -1);
}
inline to_chars_result to_chars(char* first, char* last, double value, chars_format, int precision) {
    return tumbleroot_web_compat::writeFixed(first, last, value, precision < 0 ? 6 : precision);
}
}   // namespace std
#endif
