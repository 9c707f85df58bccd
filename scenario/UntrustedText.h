#pragma once
// Outside text inside a message: quoted, with every byte that could disturb a
// terminal or a log line made visible.

#include <string>
#include <string_view>

namespace morvant {

// Longer texts are cut here in a message, with "..." after the cut.
inline constexpr std::size_t kMaxQuotedBytes = 60;

// `text` in double quotes. Control characters (below 0x20, 0x7F, and the C1
// controls U+0080..U+009F) and bytes that are not part of valid UTF-8 show as
// \xNN; '"' and '\' are escaped with '\'. Valid UTF-8 (Japanese too) stays as it
// is. At most kMaxQuotedBytes of `text` are shown, never half a character.
std::string quoteUntrusted(std::string_view text);

}  // namespace morvant
