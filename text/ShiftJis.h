#pragma once
// The program's texts are Shift-JIS (code page 932) bytes. Source files hold them
// as UTF-8; these conversions use glibc's iconv ("CP932").

#include <string>
#include <string_view>

namespace morvant {

// UTF-8 to CP932 bytes. Characters without a CP932 form become '?'.
std::string toSjis(std::string_view utf8);

// CP932 bytes to UTF-8; a byte or pair that does not convert becomes U+FFFD.
std::string sjisToUtf8(std::string_view sjis);

}  // namespace morvant
