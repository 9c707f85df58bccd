#pragma once
// The one writer of numbers into the CSV tables (the sweep, the summary, the
// comparison): every double with 17 significant digits, so a spreadsheet or
// a script reads back the same double; locale-independent ('.' always);
// "nan", "inf" and "-inf" for the values that are not finite.

#include <string>

namespace morvant {

void appendCsvNumber(std::string& out, double value);
std::string csvNumber(double value);

}  // namespace morvant
