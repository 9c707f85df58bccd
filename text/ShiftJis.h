#pragma once
// The program's texts are Shift-JIS (code page 932) bytes. Source files hold them
// as UTF-8; these conversions convert as glibc's iconv ("CP932") does, through
// tables taken once from it (text/tools/make_cp932_tables.cpp), so that they
// convert the same on a C library without CP932.

#include <string>
#include <string_view>

namespace morvant {

// UTF-8 to CP932 bytes. Characters without a CP932 form become '?', and so
// does a byte that does not start a valid UTF-8 sequence, which then skips as
// many bytes as its lead byte announces (one to four). The tag characters
// U+E0000..U+E007F are dropped.
std::string toSjis(std::string_view utf8);

// CP932 bytes to UTF-8; a byte or pair that does not convert becomes U+FFFD
// and skips one byte.
std::string sjisToUtf8(std::string_view sjis);

}  // namespace morvant
