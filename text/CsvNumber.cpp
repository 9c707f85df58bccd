/*
 * Each double is written in general format with 17 significant digits into a stack buffer, and
 * exactly the written characters are appended; csvNumber returns the same text as a new string.
 */
#include "text/CsvNumber.h"

#include <charconv>

#include "text/DoubleChars.h"

namespace morvant {

void appendCsvNumber(std::string& out, double value) {
    char buffer[32];
    // Seventeen significant digits let any double read back to itself; 32 bytes hold the longest
    // form, such as -1.2345678901234567e-308 at 24 characters.
    const auto result = toChars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 17);
    out.append(buffer, result.ptr);
}

std::string csvNumber(double value) {
    std::string out;
    appendCsvNumber(out, value);
    return out;
}

}  // namespace morvant
