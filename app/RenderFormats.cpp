/*
 * Keeps every output format in one constant table that all lookups scan in order. A path's format
 * comes from `extensionOfPath` and then `renderFormatOfExtension`, and `renderFormatFitsExtension`
 * uses the same lookup to judge a name. That way the names `--format` accepts and the extensions
 * files get cannot drift apart.
 */
#include "app/RenderFormats.h"

#include <array>
#include <cctype>

namespace morvant {
namespace {

// Fields per row: format, `--format` name, file extension, alias, picture, binary. Summary and
// Comparison write `.csv` files, yet "csv" is the Csv row's name, so a `.csv` path maps to Csv.
constexpr std::array<RenderFormatInfo, 8> kFormats{{
    {RenderFormat::Png, "png", "png", "", true, true},
    {RenderFormat::Svg, "svg", "svg", "", true, false},
    {RenderFormat::Pdf, "pdf", "pdf", "", true, true},
    {RenderFormat::DrawList, "drawlist", "drawlist", "jsonl", false, false},
    {RenderFormat::Csv, "csv", "csv", "", false, false},
    {RenderFormat::Summary, "summary", "csv", "", false, false},
    {RenderFormat::Cir, "cir", "cir", "", false, false},
    {RenderFormat::Comparison, "comparison", "csv", "", false, false},
}};

}  // namespace

std::span<const RenderFormatInfo> renderFormats() { return kFormats; }

const RenderFormatInfo& renderFormatInfo(RenderFormat format) {
    for (const RenderFormatInfo& info : kFormats)
        if (info.format == format) return info;
    // Falls back to the first (PNG) row when no row matches.
    return kFormats.front();  // every enumerator has its row
}

std::optional<RenderFormat> renderFormatNamed(std::string_view name) {
    for (const RenderFormatInfo& info : kFormats)
        if (info.name == name) return info.format;
    return std::nullopt;
}

std::optional<RenderFormat> renderFormatOfExtension(std::string_view extension) {
    // Without this, an empty extension would equal the empty alias of every row without one and
    // name PNG.
    if (extension.empty()) return std::nullopt;
    for (const RenderFormatInfo& info : kFormats)
        if (info.name == extension || info.alias == extension) return info.format;
    return std::nullopt;
}

std::string extensionOfPath(const std::string& path) {
    const size_t slash = path.rfind('/');
    const size_t dot = path.rfind('.');
    // No extension when the last dot lies in a folder name ("a.b/c") or ends the path ("c.").
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash) || dot + 1 == path.size()) return "";
    if (dot == (slash == std::string::npos ? 0 : slash + 1)) return "";  // a hidden file's name, not an extension
    std::string ext = path.substr(dot + 1);
    // Lower-cased byte by byte, through unsigned char as `tolower` requires, so "A.PNG" gives
    // "png".
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext;
}

std::optional<RenderFormat> renderFormatOfPath(const std::string& path) {
    return renderFormatOfExtension(extensionOfPath(path));
}

bool renderFormatFitsExtension(RenderFormat format, std::string_view ext) {
    if (ext.empty()) return true;
    const std::optional<RenderFormat> named = renderFormatOfExtension(ext);
    // Fits when the extension names no format or names `.csv`, so `.summary` is refused.
    if (format == RenderFormat::Comparison) return !named || *named == RenderFormat::Csv;  // a CSV table
    if (named) return *named == format || (format == RenderFormat::Summary && *named == RenderFormat::Csv);
    // An extension naming no format, such as `.txt`, fits text formats but no picture.
    return !renderFormatInfo(format).picture;
}

}  // namespace morvant
