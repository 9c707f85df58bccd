/*
 * Japanese is returned unchanged. English binary-searches the key-sorted table and falls back to
 * the Japanese key when the table lacks it.
 */
#include "text/Catalogue.h"

#include <algorithm>
#include <iterator>

namespace morvant {
namespace {

// kCoreCatalogue, sorted by key: generated from i18n/core/en.po.
#include "CoreCatalogue.inc"

}  // namespace

std::span<const CatalogueEntry> catalogueEntries() { return kCoreCatalogue; }

std::string_view translate(std::string_view japanese, Language language) {
    if (language == Language::Japanese) return japanese;
    const auto* end = std::end(kCoreCatalogue);
    // lower_bound needs the table sorted by the same byte-wise string_view order. A hit whose key
    // differs means the text is missing, which gives the fallback.
    const auto* found = std::lower_bound(std::begin(kCoreCatalogue), end, japanese,
                                         [](const CatalogueEntry& e, std::string_view key) { return e.japanese < key; });
    return found != end && found->japanese == japanese ? found->english : japanese;
}

}  // namespace morvant
