#pragma once
// Numbers written and read in the C locale, whatever locale the process runs
// in (Qt sets the user's, where the decimal point may be a comma): the same
// digits and the same reading everywhere, always with a '.'. The one place
// the program builds a C locale.

#include <cstddef>
#include <locale.h>

namespace morvant {

// The process's one handle on the C locale (built on first use, never freed).
locale_t cLocaleHandle();

// snprintf and strtod as in the C locale.
int formatInCLocale(char* buffer, std::size_t size, const char* format, ...) __attribute__((format(printf, 3, 4)));
double strtodInCLocale(const char* text, char** end);

}  // namespace morvant
