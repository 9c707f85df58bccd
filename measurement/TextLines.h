#pragma once
// A measurement file's bytes as text and lines: the encoding (UTF-8, else
// Shift-JIS), whether it is text at all, lines ended by LF, CRLF or a lone CR,
// comments and blanks.

#include <optional>
#include <string>
#include <string_view>

namespace morvant::measurement_reading {

inline constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
inline constexpr char kDosEndOfFile = '\x1A';  // old editors still end text files with it

bool isValidUtf8(std::string_view text);

// The file as UTF-8: as it is when it is valid UTF-8, else read as Shift-JIS
// (code page 932, what Japanese spreadsheets save CSV in), else nothing. A
// byte-order mark promises UTF-8, so a file with one is not read as Shift-JIS.
std::optional<std::string> asUtf8(std::string_view text, bool markedUtf8, bool& fromShiftJis);

// NUL bytes or more than 5 % control characters: not a text file. A stray
// control character or two only spoil their own lines.
bool looksLikeText(std::string_view text);

// Splits off the next line (ended by LF, CRLF or a lone CR) and counts it.
class LineReader {
public:
    explicit LineReader(std::string_view text) : rest_(text) {}
    bool next(std::string_view& line);
    int number() const { return number_; }

private:
    std::string_view rest_;
    int number_ = 0;
};

char asciiLower(char c);
bool startsWithNoCase(std::string_view s, std::string_view lowerPrefix);
bool isBlank(char c);
std::string_view trimmed(std::string_view s);

// Removes `prefix` from the front of `s` when it starts with it.
bool consume(std::string_view& s, std::string_view prefix);

// The line without its comment and surrounding blanks; empty for blank and comment lines.
std::string_view contentOf(std::string_view line);

}  // namespace morvant::measurement_reading
