#include "app/Render.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSvgGenerator>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "axes/NumberFormat.h"
#include "axes/ScaleErrors.h"
#include "draw/PlotViewport.h"
#include "draw/QtOutput.h"
#include "draw/QtSurface.h"
#include "draw/DiscardingSurface.h"
#include "draw/DrawListJson.h"
#include "draw/HeadlessWindow.h"
#include "draw/RecordingSurface.h"
#include "pass/PaintPass.h"
#include "shell/SafeSave.h"
#include "app/PdfOutput.h"

namespace morvant {
namespace {

bool parseMagnification(const std::string& text, double& value) {
    if (text.empty()) return false;
    char* end = nullptr;
    value = strtodInCLocale(text.c_str(), &end);
    return end != nullptr && *end == '\0' && std::isfinite(value) && value >= kMinRenderMagnification &&
           value <= kMaxRenderMagnification;
}

std::optional<RenderFormat> formatNamed(const std::string& name) {
    if (name == "png") return RenderFormat::Png;
    if (name == "svg") return RenderFormat::Svg;
    if (name == "pdf") return RenderFormat::Pdf;
    if (name == "drawlist") return RenderFormat::DrawList;
    if (name == "csv") return RenderFormat::Csv;
    return std::nullopt;
}

std::optional<RenderFormat> formatOfPath(const std::string& path) {
    size_t dot = path.rfind('.');
    size_t slash = path.rfind('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return std::nullopt;
    std::string ext = path.substr(dot + 1);
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (ext == "drawlist" || ext == "jsonl") return RenderFormat::DrawList;
    return formatNamed(ext);
}

// A window stand-in of the size the picture has.
ClientSize pictureSize(double magnification) {
    return {saturateLogical(640 * magnification), saturateLogical(480 * magnification)};
}

// The renderer's screen is a 96 dot-per-inch one, its printer 600.
constexpr int kScreenDpi = 96;
constexpr int kPrinterDpi = 600;

// What the window holds when a user has chosen the analysis: the choices, and
// the state its start-up drawing (gain and phase) left for the next.
struct Program {
    explicit Program(const RenderOptions& options) : window(pictureSize(options.magnification), nullptr) {
        choices.displayMagnification = options.magnification;
        choices.printMagnification = options.printMagnification;
        DiscardingSurface scratch;  // only the state it leaves matters
        paint(scratch);
        choices.analysis = options.analysis;
    }
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    void paint(Surface& surface, SweepPointObserver observer = {}) {
        PassOwner owner{choices, state, &window, std::move(observer)};
        paintAnalysis(surface, owner, designCircuit());
    }

    WindowChoices choices;
    PassState state;
    HeadlessWindow window;  // the signal recorded only on the draw list
};

std::string csvRow(const SweepPoint& p) {
    GainPhase converted = convertResponse(p.response);
    double plotted = p.graphId == 46 ? converted.phaseDeg : p.plottedPhase;
    char row[512];
    formatInCLocale(row, sizeof row, "%.17g,%d,%.17g,%.17g,%.17g,%.17g,%.17g,%.17g", p.beta, p.index,
                  p.frequency, p.response.re, p.response.im, converted.gainDb, converted.phaseDeg, plotted);
    return row;
}

bool writeOutput(const std::string& path, const QByteArray& data, std::string& error) {
    if (path.empty() || path == "-") {
        const size_t size = static_cast<size_t>(data.size());
        if (std::fwrite(data.constData(), 1, size, stdout) != size || std::fflush(stdout) != 0) {
            error = "cannot write to standard output";
            return false;
        }
        return true;
    }
    // The name as the command line gave it: bytes, whatever the locale.
    return writeFileSafely(QByteArray::fromStdString(path), data, error);
}

}  // namespace

std::string_view analysisName(Analysis analysis) { return analysisInfo(analysis).name; }

std::optional<RenderOptions> parseRenderOptions(const std::vector<std::string>& args, std::string& error) {
    RenderOptions options;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::optional<std::string> value;
        size_t eq = name.find('=');
        if (name.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = name.substr(eq + 1);
            name = name.substr(0, eq);
        }
        bool known = name == "--analysis" || name == "--magnification" || name == "--print-magnification" ||
                     name == "--format" || name == "-o";
        if (!known) {
            error = "unknown option '" + escapedForMessage(args[i]) + "'";
            return std::nullopt;
        }
        if (!value) {
            if (i + 1 >= args.size()) {
                error = "option " + name + " needs a value";
                return std::nullopt;
            }
            value = args[++i];
        }
        if (name == "--analysis") {
            std::optional<Analysis> found = analysisNamed(*value);
            if (!found) {
                error = "--analysis must be gain-phase, gain, phase or locus, not '" + escapedForMessage(*value) + "'";
                return std::nullopt;
            }
            options.analysis = *found;
        } else if (name == "--magnification" || name == "--print-magnification") {
            double& target = name == "--magnification" ? options.magnification : options.printMagnification;
            if (!parseMagnification(*value, target)) {
                char range[64];
                formatInCLocale(range, sizeof range, "%g to %g", kMinRenderMagnification, kMaxRenderMagnification);
                error = name + " must be a number from " + range + ", not '" + escapedForMessage(*value) + "'";
                return std::nullopt;
            }
        } else if (name == "--format") {
            options.format = formatNamed(*value);
            if (!options.format) {
                error = "--format must be png, svg, pdf, drawlist or csv, not '" + escapedForMessage(*value) + "'";
                return std::nullopt;
            }
        } else {
            options.output = *value;
        }
    }
    return options;
}

RenderFormat effectiveFormat(const RenderOptions& options) {
    if (options.format) return *options.format;
    return formatOfPath(options.output).value_or(RenderFormat::Png);
}

std::string renderDrawList(const RenderOptions& options) {
    Program program(options);
    RecordingSurface surface;
    program.window.setRecorder(&surface);
    program.paint(surface);
    return drawListText(surface.ops());
}

std::string renderCsv(const RenderOptions& options) {
    Program program(options);
    std::vector<std::string> rows;
    RecordingSurface surface;
    program.paint(surface, [&rows](const SweepPoint& p) { rows.push_back(csvRow(p)); });
    std::string out = "beta,index,frequency_hz,re,im,gain_db,raw_phase_deg,phase_deg\n";
    for (const std::string& row : rows) out += row + "\n";
    return out;
}

QByteArray renderPng(const RenderOptions& options) {
    Program program(options);
    QImage image = newCanvas(options.magnification);
    {
        QPainter painter(&image);
        QtSurface surface(painter);
        program.paint(surface);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    writeCompactPng(image, buffer);
    return bytes;
}

QByteArray renderSvg(const RenderOptions& options) {
    Program program(options);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator generator;
    setUpSvgGenerator(generator, buffer, options.magnification);
    {
        QPainter painter(&generator);
        painter.fillRect(QRect(0, 0, pictureSize(options.magnification).width,
                               pictureSize(options.magnification).height),
                         Qt::white);
        QtSurface surface(painter);
        program.paint(surface);
    }
    return bytes;
}

bool renderPdf(const RenderOptions& options, const QByteArray& nativePath, std::string& error) {
    Program program(options);
    PassOwner owner{program.choices, program.state, &program.window, {}};
    return printToPdf(nativePath, kPrinterDpi, owner, kScreenDpi, error);
}

int runRender(const std::vector<std::string>& args) {
    std::string error;
    std::optional<RenderOptions> options = parseRenderOptions(args, error);
    if (!options) {
        std::cerr << "morvant-render: " << error << "\n";
        return 2;
    }
    RenderFormat format = effectiveFormat(*options);
    bool toStdout = options->output.empty() || options->output == "-";
    // Scale messages must not mix with a picture on standard output.
    if (toStdout) scaleErrorStream = stderr;
    bool ok = true;
    switch (format) {
        case RenderFormat::DrawList: ok = writeOutput(options->output, QByteArray::fromStdString(renderDrawList(*options)), error); break;
        case RenderFormat::Csv: ok = writeOutput(options->output, QByteArray::fromStdString(renderCsv(*options)), error); break;
        case RenderFormat::Png: ok = writeOutput(options->output, renderPng(*options), error); break;
        case RenderFormat::Svg: ok = writeOutput(options->output, renderSvg(*options), error); break;
        case RenderFormat::Pdf:
            if (toStdout) {
                error = "--format pdf needs an output file (-o FILE)";
                ok = false;
            } else {
                ok = renderPdf(*options, QByteArray::fromStdString(options->output), error);
            }
            break;
    }
    if (!ok) {
        std::cerr << "morvant-render: " << error << "\n";
        return 2;
    }
    return 0;
}

}  // namespace morvant
