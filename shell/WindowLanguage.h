#pragma once
// The language the window speaks. The locale picks it at start-up as gettext
// reads the locale; the user's own choice (探索 > 表示言語 / Language) is kept
// in the program's settings and wins from then on.

#include <functional>
#include <optional>

#include "text/Language.h"

namespace morvant {

// Reads one environment variable: its value, or null when it is unset.
using EnvironmentLookup = std::function<const char*(const char*)>;

// The language of the locale the variables name, looked up as gettext does:
// LC_ALL, else LC_MESSAGES, else LANG picks the locale; LANGUAGE (a list of
// languages, the first one counting) goes before them unless that locale is
// the C one. Japanese for a "ja" language, English for any other. No locale
// at all, or the C and POSIX ones, stay Japanese: the program has always
// spoken Japanese, and a session or script without a locale keeps what it
// always got.
Language localeLanguage(const EnvironmentLookup& variable);

// The language the user last chose in the window, if ever.
std::optional<Language> rememberedLanguage();
void rememberLanguage(Language language);

// What the window starts in: the remembered choice, else the process's locale.
Language startupLanguage();

}  // namespace morvant
