/*
 * Numbers are formatted and parsed against one C locale, built on first use. formatInCLocale
 * switches only the calling thread to it around vsnprintf and then switches back. strtodInCLocale
 * passes it straight to strtod_l, so neither result depends on the process locale.
 */
#include "text/CLocale.h"

#include <stdlib.h>

#include <cstdarg>
#include <cstdio>

namespace morvant {

locale_t cLocaleHandle() {
    // A function-local static is built once, even with several threads, and never freed, so every
    // caller shares one handle.
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return c;
}

int formatInCLocale(char* buffer, std::size_t size, const char* format, ...) {
    va_list args;
    va_start(args, format);
    // Only this thread's locale changes, and only for this call.
    const locale_t previous = uselocale(cLocaleHandle());
    const int length = std::vsnprintf(buffer, size, format, args);
    uselocale(previous);
    va_end(args);
    return length;
}

double strtodInCLocale(const char* text, char** end) { return strtod_l(text, end, cLocaleHandle()); }

}  // namespace morvant
