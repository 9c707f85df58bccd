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
};

// Parses the arguments (without the program name). On a bad option or value
// returns nothing and sets `error` to one line naming the problem, with any
// text from the command line escaped.
std::optional<RenderCommandLine> parseRenderCommandLine(const std::vector<std::string>& args, std::string& error);

// The --help text and the --version line.
std::string renderHelpText();
std::string renderVersionText();

// The output file for one analysis: the pattern with {analysis} replaced by the
// analysis's name, or inside the folder the pattern names (a name ending in '/',
// or an existing folder when several analyses are drawn), named after the
// analysis with the format's extension.
std::string outputPathFor(const RenderCommandLine& line, Analysis analysis);

}  // namespace morvant
