#pragma once
// The renderer's output formats in one table: the name --format takes, the
// extensions that name each, and what a name must look like to hold it. The
// command line checks names against it and the renderer picks the format of
// a file from it, so the two cannot disagree.

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "app/Render.h"

namespace morvant {

struct RenderFormatInfo {
    RenderFormat format;
    std::string_view name;       // as --format spells it
    std::string_view extension;  // of the files written in it (a folder of several analyses)
    std::string_view alias;      // another extension that names it ("" for none); never a --format value
    bool picture;                // a picture: its file carries its own extension or none
    bool binary;                 // bytes a terminal must not get
};

// Every format, in the order the help lists them.
std::span<const RenderFormatInfo> renderFormats();
const RenderFormatInfo& renderFormatInfo(RenderFormat format);

// The format --format NAME names; nothing for an unknown name.
std::optional<RenderFormat> renderFormatNamed(std::string_view name);
// The format a file extension (lower case, without the dot) names: a
// format's name or its alias ("jsonl" for a draw list).
std::optional<RenderFormat> renderFormatOfExtension(std::string_view extension);

// The extension of the last component of `path`, lower-cased and without the
// dot; "" when it has none. A hidden file's leading dot starts no extension:
// ".png" is a name, so it gets the default format like any name without one.
std::string extensionOfPath(const std::string& path);
// The format the extension of `path` names; nothing when it names none.
std::optional<RenderFormat> renderFormatOfPath(const std::string& path);

// Whether a file named with extension `ext` may hold `format`: pictures only
// under their own extension (or none), the text formats under any name that
// names no other format, and the CSV tables also under .csv.
bool renderFormatFitsExtension(RenderFormat format, std::string_view ext);

}  // namespace morvant
