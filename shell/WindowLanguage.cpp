/*
 * Picks the window's language from the environment the way gettext reads it, and keeps the user's
 * own choice under one settings key. startupLanguage prefers that remembered choice and only then
 * asks the process environment through getenv.
 */
#include "shell/WindowLanguage.h"

#include <QSettings>
#include <cstdlib>
#include <string_view>

namespace morvant {
namespace {

constexpr const char* kLanguageKey = "window/language";  // "ja" or "en"

std::string_view valueOf(const EnvironmentLookup& variable, const char* name) {
    const char* value = variable(name);
    return value == nullptr ? std::string_view() : std::string_view(value);
}

// "C", "POSIX" and their variants ("C.UTF-8") name no language.
bool isCLocale(std::string_view locale) {
    // Only the part before the codeset or modifier counts, so "C.UTF-8" is read as "C" and
    // "POSIX@x" as "POSIX".
    const std::string_view name = locale.substr(0, locale.find_first_of(".@"));
    return name.empty() || name == "C" || name == "POSIX";
}

Language languageOf(std::string_view locale) {
    // "ja", "ja_JP", "ja.UTF-8" and "ja@x" give Japanese; "jav" or "en_US" fall to English.
    return locale.starts_with("ja") && (locale.size() == 2 || locale[2] == '_' || locale[2] == '.' || locale[2] == '@')
               ? Language::Japanese
               : Language::English;
}

}  // namespace

Language localeLanguage(const EnvironmentLookup& variable) {
    std::string_view locale;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        locale = valueOf(variable, name);
        if (!locale.empty()) break;
    }
    // With no variable set, the loop leaves an empty view, which counts as C here. In that case
    // LANGUAGE is never read.
    if (isCLocale(locale)) return Language::Japanese;
    const std::string_view languages = valueOf(variable, "LANGUAGE");
    // Example: LANGUAGE="en:ja" with LANG=ja_JP.UTF-8 gives "en", so English. An unset or empty
    // LANGUAGE falls back to the locale.
    const std::string_view first = languages.substr(0, languages.find(':'));
    return languageOf(first.empty() ? locale : first);
}

std::optional<Language> rememberedLanguage() {
    const QString code = QSettings().value(kLanguageKey).toString();
    if (code == QLatin1String("ja")) return Language::Japanese;
    if (code == QLatin1String("en")) return Language::English;
    return std::nullopt;
}

void rememberLanguage(Language language) {
    QSettings().setValue(kLanguageKey, language == Language::English ? QStringLiteral("en") : QStringLiteral("ja"));
}

Language startupLanguage() {
    if (const std::optional<Language> remembered = rememberedLanguage()) return *remembered;
    return localeLanguage([](const char* name) { return std::getenv(name); });
}

}  // namespace morvant
