#pragma once
// The values of the renderer's --scale, --palette and --language: how fine a
// PNG's pixels are, which colours the curves take and which language the texts. Plain text in, a value or one line of
// error out (any text from the command line escaped).

#include <optional>
#include <string>
#include <string_view>

#include "app/Render.h"

namespace morvant {

// --scale: a decimal number from kMinRenderScale to kMaxRenderScale (1 to 4)
// whose product with `magnification` is at most kMaxRenderMagnification (8).
std::optional<double> parseRenderScale(std::string_view text, double magnification, std::string& error);

// --palette: "classic" or "accessible", exactly.
std::optional<RenderPalette> parseRenderPalette(std::string_view text, std::string& error);

// --language: "ja" or "en", exactly.
std::optional<Language> parseRenderLanguage(std::string_view text, std::string& error);

}  // namespace morvant
