// The renderer's --scale, --palette and --language values, any bytes: an
// accepted scale is one the canvas can hold (1 to 4, at most 8 with the
// magnification), an accepted palette or language is one of its two names,
// and a refusal is one printable line naming its option.
//
// Input: the first byte picks the option (even: --scale; odd: --palette when
// its second bit is clear, --language when set) and, for --scale, the
// magnification (0.1 to 8 in steps of 0.1, from its value); the rest is the value.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "app/RenderLook.h"

using namespace morvant;

namespace {

void checkRefusal(const std::string& error, std::string_view option) {
    FUZZ_CHECK(error.rfind(option, 0) == 0);
    for (char c : error) FUZZ_CHECK(static_cast<unsigned char>(c) >= 0x20 && c != 0x7f);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string_view value(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::string error;
    if (data[0] % 2 == 0) {
        const double magnification = 0.1 * (1 + (data[0] / 2) % 80);
        const std::optional<double> scale = parseRenderScale(value, magnification, error);
        if (!scale) {
            checkRefusal(error, "--scale");
            return 0;
        }
        FUZZ_CHECK(error.empty());
        FUZZ_CHECK(std::isfinite(*scale) && *scale >= kMinRenderScale && *scale <= kMaxRenderScale);
        FUZZ_CHECK(magnification * *scale <= kMaxRenderMagnification);
    } else if ((data[0] & 2) != 0) {
        const std::optional<Language> language = parseRenderLanguage(value, error);
        if (!language) {
            checkRefusal(error, "--language");
            return 0;
        }
        FUZZ_CHECK(value == (*language == Language::English ? "en" : "ja"));
    } else {
        const std::optional<RenderPalette> palette = parseRenderPalette(value, error);
        if (!palette) {
            checkRefusal(error, "--palette");
            return 0;
        }
        FUZZ_CHECK(value == (*palette == RenderPalette::Accessible ? "accessible" : "classic"));
    }
    return 0;
}
