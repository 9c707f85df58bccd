/*
 * Turns the text of `--scale`, `--palette` and `--language` into values. On bad input each returns
 * nothing and sets `error` to one line quoting the escaped input. The static_assert fails the
 * build if the limits change without the wording that spells them out.
 */
#include "app/RenderLook.h"

#include "io/UntrustedText.h"
#include "text/SiNumber.h"

namespace morvant {

static_assert(kMinRenderScale == 1.0 && kMaxRenderScale == 4.0 && kMaxRenderMagnification == 8.0,
              "the help and the messages name these limits");

std::optional<double> parseRenderScale(std::string_view text, double magnification, std::string& error) {
    const NumberEntry entry = parseSiNumber(text);
    const double scale = entry.value;
    // Rejects text `parseSiNumber` cannot read and values outside 1 to 4, e.g. 0.5.
    if (!entry.ok() || scale < kMinRenderScale || scale > kMaxRenderScale) {
        error = "--scale must be a number from 1 to 4, not '" + escapedForMessage(std::string(text)) + "'";
        return std::nullopt;
    }
    // The canvas is never larger than the largest plain picture (5120 x 3840).
    if (!(magnification * scale <= kMaxRenderMagnification)) {
        // The test is a negated `<=`, so a NaN product also lands here; e.g. magnification 4 with
        // `--scale` 2.5 gives 10.
        error = "--scale " + escapedForMessage(std::string(text)) +
                " is too large for this magnification: magnification times scale must be at most 8";
        return std::nullopt;
    }
    return scale;
}

std::optional<RenderPalette> parseRenderPalette(std::string_view text, std::string& error) {
    // Case-sensitive: "Classic" is refused.
    if (text == "classic") return RenderPalette::Classic;
    if (text == "accessible") return RenderPalette::Accessible;
    error = "--palette must be classic or accessible, not '" + escapedForMessage(std::string(text)) + "'";
    return std::nullopt;
}

std::optional<Language> parseRenderLanguage(std::string_view text, std::string& error) {
    // Only these two codes are accepted; "ja_JP" or "EN" is refused.
    if (text == "ja") return Language::Japanese;
    if (text == "en") return Language::English;
    error = "--language must be ja or en, not '" + escapedForMessage(std::string(text)) + "'";
    return std::nullopt;
}

}  // namespace morvant
