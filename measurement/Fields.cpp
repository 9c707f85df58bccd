/*
 * Splits a content line into trimmed, unquoted fields, either at runs of blanks or at each
 * occurrence of one separator character.
 */
#include "measurement/Fields.h"

#include "measurement/TextLines.h"

namespace morvant::measurement_reading {

namespace {

std::string_view unquoted(std::string_view field) {
    field = trimmed(field);
    // Quotes come off only when they stand at both ends, and the inside is trimmed again.
    if (field.size() >= 2 && field.front() == '"' && field.back() == '"')
        field = trimmed(field.substr(1, field.size() - 2));
    return field;
}

}  // namespace

bool splitFields(std::string_view content, Separator separator, std::vector<std::string_view>& fields) {
    fields.clear();
    // Tabs and blanks look alike in an editor: a line of a tab-separated file
    // aligned with blanks instead is split at the blanks.
    if (separator == Separator::Blanks ||
        (separator == Separator::Tab && content.find('\t') == std::string_view::npos)) {
        std::size_t i = 0;
        while (i < content.size()) {
            while (i < content.size() && isBlank(content[i])) ++i;
            const std::size_t start = i;
            while (i < content.size() && !isBlank(content[i])) ++i;
            // A run of blanks is one split, so blank splitting never yields empty fields.
            if (i > start) fields.push_back(unquoted(content.substr(start, i - start)));
        }
        return true;
    }
    const char mark = separator == Separator::Comma ? ',' : separator == Separator::Semicolon ? ';' : '\t';
    for (;;) {
        const std::size_t end = content.find(mark);
        // Each separator ends a field, so "1,,2" gives three fields with an empty middle one; the
        // caller tells that apart from a short line.
        fields.push_back(unquoted(content.substr(0, end)));
        if (end == std::string_view::npos) break;
        content.remove_prefix(end + 1);
    }
    while (!fields.empty() && fields.back().empty()) fields.pop_back();
    return false;
}

}  // namespace morvant::measurement_reading
