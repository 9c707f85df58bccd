#pragma once
// The renderer's command line: GNU-style options parsed by Qt's
// QCommandLineParser, with file names kept as the bytes they were given.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/Render.h"

namespace morvant {

struct RenderCommandLine {
    enum class Action { Render, Help, Version };
    Action action = Action::Render;
    RenderOptions options;            // options.analysis is the first of `analyses`
    std::vector<Analysis> analyses;   // in the order asked for, each once; at least one
    std::string outputPattern;   // -o as given: a file, a folder, or a name with {analysis}
    Language helpLanguage = Language::English;  // --help: --language when given, else the locale's
};

// Parses the arguments (without the program name). On a bad option or value
// returns nothing and sets `error` to one line naming the problem, with any
// text from the command line escaped.
std::optional<RenderCommandLine> parseRenderCommandLine(const std::vector<std::string>& args, std::string& error);

// The language the locale asks messages in, as gettext reads it: the first of
// LC_ALL, LC_MESSAGES and LANG that is set and not empty names the locale;
// unless that is C or POSIX, LANGUAGE (a colon-separated list) goes before
// it. Japanese for a name starting with "ja", English otherwise. Null or
// empty arguments are variables not set.
Language localeLanguage(const char* language, const char* lcAll, const char* lcMessages, const char* lang);

// The --help text in English or Japanese, and the --version line.
std::string renderHelpText(Language language = Language::English);
std::string renderVersionText();

// The output file for one analysis: the pattern with {analysis} replaced by the
// analysis's name, or inside the folder the pattern names (a name ending in '/',
// or an existing folder when several analyses are drawn), named after the
// analysis with the format's extension.
std::string outputPathFor(const RenderCommandLine& line, Analysis analysis);

}  // namespace morvant
