// Doubles to text and back against the C++ library's own std::to_chars and
// std::from_chars (which the browser build lacks): the same text, the same
// end and the same error for any input.
//
// Input: 8 bytes of a double (little-endian) and one byte of precision, then
// any text to read.

#include <charconv>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "FuzzCheck.h"
#include "text/DoubleChars.h"

using namespace morvant;

namespace {

// Both writers into buffers of `room` bytes: the same result, byte for byte.
template <typename Ours, typename Theirs>
void sameWriting(std::size_t room, Ours ours, Theirs theirs) {
    char a[400];
    char b[400];
    const std::to_chars_result x = ours(a, a + room);
    const std::to_chars_result y = theirs(b, b + room);
    FUZZ_CHECK(x.ec == y.ec);
    if (x.ec == std::errc()) FUZZ_CHECK(std::string_view(a, x.ptr) == std::string_view(b, y.ptr));
}

void checkWriting(double value, int precision) {
    for (const std::size_t room : {std::size_t(400), std::size_t(precision % 24)}) {
        sameWriting(room, [&](char* f, char* l) { return toChars(f, l, value); },
                    [&](char* f, char* l) { return std::to_chars(f, l, value); });
        sameWriting(room, [&](char* f, char* l) { return toCharsScientific(f, l, value); },
                    [&](char* f, char* l) { return std::to_chars(f, l, value, std::chars_format::scientific); });
        for (const std::chars_format format :
             {std::chars_format::fixed, std::chars_format::scientific, std::chars_format::general})
            sameWriting(room, [&](char* f, char* l) { return toChars(f, l, value, format, precision); },
                        [&](char* f, char* l) { return std::to_chars(f, l, value, format, precision); });
    }
}

void checkReading(std::string_view text) {
    double ours = 42.0;
    double theirs = 42.0;
    const std::from_chars_result x = fromChars(text.data(), text.data() + text.size(), ours);
    const std::from_chars_result y = std::from_chars(text.data(), text.data() + text.size(), theirs);
    FUZZ_CHECK(x.ec == y.ec);
    FUZZ_CHECK(x.ptr - text.data() == y.ptr - text.data());
    FUZZ_CHECK(std::memcmp(&ours, &theirs, sizeof ours) == 0 || (ours != ours && theirs != theirs));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size >= 9) {
        double value = 0.0;
        std::memcpy(&value, data, sizeof value);
        checkWriting(value, data[8] % 40);
    }
    checkReading(std::string_view(reinterpret_cast<const char*>(data), size));
    if (size > 9) checkReading(std::string_view(reinterpret_cast<const char*>(data) + 9, size - 9));
    return 0;
}
