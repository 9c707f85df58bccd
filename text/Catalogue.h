#pragma once
// The texts the pictures show, in every language. The key is the Japanese text
// as the classic picture writes it (UTF-8); the English comes from the
// translators' catalogue i18n/core/en.po, compiled into a table at build time.

#include <span>
#include <string_view>

#include "text/Language.h"

namespace morvant {

struct CatalogueEntry {
    std::string_view japanese;  // the key
    std::string_view english;
};

// `japanese` in `language`: itself for Japanese; for English the catalogue's
// text, or the key itself when the catalogue lacks it (the tests find those).
std::string_view translate(std::string_view japanese, Language language);

// Every entry, sorted by key.
std::span<const CatalogueEntry> catalogueEntries();

}  // namespace morvant
