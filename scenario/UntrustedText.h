#pragma once
// Outside text inside a message, with every byte that could disturb a
// terminal or a log line made visible: quoted and cut, or whole.

#include <string>
#include <string_view>

namespace morvant {

// Longer texts are cut here in a message, with "..." after the cut.
inline constexpr std::size_t kMaxQuotedBytes = 60;

// `text` in double quotes. Control characters (C0, DEL, C1), line and
// paragraph separators, bidirectional controls and bytes that are not part of
// well-formed UTF-8 show as \xNN, one per byte; '"' and '\' are escaped with
// '\'. Other UTF-8 (Japanese too) stays as it is. At most kMaxQuotedBytes of
// `text` are shown, never half a character.
std::string quoteUntrusted(std::string_view text);

// Untrusted bytes (a file name, an option's value) fit for a one-line message,
// unquoted and whole: the same characters as quoteUntrusted shows stay as they
// are; the others and backslashes become \xnn, one per byte.
std::string escapedForMessage(std::string_view bytes);

}  // namespace morvant
