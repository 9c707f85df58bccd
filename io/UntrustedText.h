#pragma once
// Outside text inside a message, with every byte that could disturb a
// terminal or a log line made visible: quoted and cut, or whole.

#include <string>
#include <string_view>

namespace morvant {

// Longer texts are cut here in a message, with "..." after the cut.
inline constexpr std::size_t kMaxQuotedBytes = 60;

// How a message shows outside text: bare and whole (a file name, an option's
// value, which the message puts between its own quotes), or in double quotes
// and cut after kMaxQuotedBytes, never inside a character, with "..." after
// the cut.
enum class UntrustedForm { Bare, Quoted };

// The one escaper of outside text. Control characters (C0, DEL, C1), line and
// paragraph separators, bidirectional controls, bytes that are not part of
// well-formed UTF-8, the backslash and, in the quoted form, the double quote
// show as \xnn (lower-case hex), one per byte. Other UTF-8 (Japanese too)
// stays as it is.
std::string escapeUntrusted(std::string_view text, UntrustedForm form);

// The two forms by name.
inline std::string quoteUntrusted(std::string_view text) { return escapeUntrusted(text, UntrustedForm::Quoted); }
inline std::string escapedForMessage(std::string_view bytes) { return escapeUntrusted(bytes, UntrustedForm::Bare); }

}  // namespace morvant
