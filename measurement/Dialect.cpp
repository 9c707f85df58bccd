/*
 * Guesses, in one pass over the non-empty content lines, the separator and whether commas are
 * decimal points. A "sep=" declaration on the first content line wins, and its line number is
 * recorded so the reader skips it. Otherwise each separator counts once per line containing it,
 * and the most frequent one is chosen if it is on at least half the lines; failing that, fields
 * are split at blanks. Semicolon files always use decimal commas, and tab files do when no
 * digit-adjacent '.' appears anywhere.
 */
#include "measurement/Dialect.h"

#include <algorithm>

#include "measurement/TextLines.h"

namespace morvant::measurement_reading {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// A '.' next to a digit: the file writes decimal points somewhere.
bool hasDecimalPoint(std::string_view s) {
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '.') continue;
        // "1." and ".5" count; a lone "." or "..." between letters does not.
        if ((i > 0 && isDigit(s[i - 1])) || (i + 1 < s.size() && isDigit(s[i + 1]))) return true;
    }
    return false;
}

// Excel's first line "sep=;" names the separator ("sep=" alone: a tab, trimmed away).
std::optional<Separator> declaredSeparator(std::string_view content) {
    if (!startsWithNoCase(content, "sep=")) return std::nullopt;
    const std::string_view mark = content.substr(4);
    if (mark.empty()) return Separator::Tab;
    if (mark == ";") return Separator::Semicolon;
    if (mark == ",") return Separator::Comma;
    return std::nullopt;
}

}  // namespace

Layout detectLayout(std::string_view text) {
    int lines = 0, tabs = 0, semicolons = 0, commas = 0;
    bool decimalPoint = false;
    std::optional<Separator> declared;
    Layout layout;
    LineReader reader(text);
    std::string_view line;
    while (reader.next(line)) {
        const std::string_view content = contentOf(line);
        if (content.empty()) continue;
        // Only before any counted line, so a later "sep=" line is counted as an ordinary line.
        if (lines == 0 && !declared && (declared = declaredSeparator(content))) {
            layout.declarationLine = reader.number();
            continue;
        }
        ++lines;
        tabs += content.find('\t') != std::string_view::npos;
        semicolons += content.find(';') != std::string_view::npos;
        commas += content.find(',') != std::string_view::npos;
        decimalPoint = decimalPoint || hasDecimalPoint(content);
    }
    // With 10 lines and 5 of them holding commas, 2 * 5 is not below 10, so comma is chosen. Ties
    // favour tab, then semicolon, then comma.
    const int best = std::max({tabs, semicolons, commas});
    if (declared)
        layout.separator = *declared;
    else if (best == 0 || 2 * best < lines)
        layout.separator = Separator::Blanks;
    else
        layout.separator = tabs == best ? Separator::Tab : semicolons == best ? Separator::Semicolon : Separator::Comma;
    layout.decimalComma =
        layout.separator == Separator::Semicolon || (layout.separator == Separator::Tab && !decimalPoint);
    return layout;
}

}  // namespace morvant::measurement_reading
