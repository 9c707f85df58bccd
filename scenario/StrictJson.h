#pragma once
// A JSON document read strictly, for files people write by hand: besides what
// the JSON grammar refuses (broken or cut-short text, bytes that are not UTF-8
// inside strings, a NUL byte, text after the document, numbers beyond the range
// of doubles), it finds a key written twice in one object (also when spelt
// differently, as "C\u0063" and "Cc") and refuses nesting deeper than
// kMaxJsonDepth. A UTF-8 byte-order mark before the document is skipped.

#include <nlohmann/json.hpp>

#include <cstddef>
#include <string>
#include <string_view>

namespace morvant {

// Objects and arrays inside each other; deeper documents are refused before a
// reader walks them.
inline constexpr std::size_t kMaxJsonDepth = 1024;

struct StrictJson {
    bool ok = false;
    nlohmann::json value;       // the document when ok
    bool cutShort = false;      // the text ends inside the document
    std::size_t byte = 0;       // where the fault was found, counted from 1
    std::string reason;         // the fault in a few English words, one line, no outside bytes
    bool duplicateKey = false;  // the document reads, but some object has a key twice
};

StrictJson parseStrictJson(std::string_view text);

}  // namespace morvant
