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
#include <unistd.h>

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
#include "app/RenderCommandLine.h"

namespace morvant {
namespace {


std::optional<RenderFormat> formatNamed(const std::string& name) {
    if (name == "png") return RenderFormat::Png;
    if (name == "svg") return RenderFormat::Svg;
    if (name == "pdf") return RenderFormat::Pdf;
    if (name == "drawlist") return RenderFormat::DrawList;
    if (name == "csv") return RenderFormat::Csv;
    if (name == "comparison") return RenderFormat::Comparison;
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

    void paint(Surface& surface, SweepPointObserver observer = {}, const PassExtras* extras = nullptr) {
        PassOwner owner{choices, state, &window, std::move(observer), extras};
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
    std::optional<RenderCommandLine> line = parseRenderCommandLine(args, error);
    if (!line) return std::nullopt;
    return line->options;
}

RenderFormat effectiveFormat(const RenderOptions& options) {
    if (options.format) return *options.format;
    return formatOfPath(options.output).value_or(RenderFormat::Png);
}

std::string renderDrawList(const RenderOptions& options) {
    Program program(options);
    RecordingSurface surface;
    program.window.setRecorder(&surface);
    program.paint(surface, {}, &options.extras);
    return drawListText(surface.ops());
}

std::string renderCsv(const RenderOptions& options) {
    Program program(options);
    std::vector<std::string> rows;
    RecordingSurface surface;
    program.paint(surface, [&rows](const SweepPoint& p) { rows.push_back(csvRow(p)); }, &options.extras);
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
        program.paint(surface, {}, &options.extras);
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
        program.paint(surface, {}, &options.extras);
    }
    return bytes;
}

bool renderPdf(const RenderOptions& options, const QByteArray& nativePath, std::string& error) {
    Program program(options);
    PassOwner owner{program.choices, program.state, &program.window, {}, &options.extras};
    return printToPdf(nativePath, kPrinterDpi, owner, kScreenDpi, error);
}

namespace {

bool isBinary(RenderFormat format) { return format == RenderFormat::Png || format == RenderFormat::Pdf; }

bool renderOne(const RenderOptions& options, std::string& error) {
    RenderFormat format = effectiveFormat(options);
    bool toStdout = options.output.empty() || options.output == "-";
    if (toStdout && isBinary(format) && isatty(STDOUT_FILENO)) {
        error = std::string("will not write a ") + (format == RenderFormat::Png ? "PNG picture" : "PDF page") +
                " to the terminal: give -o FILE or redirect standard output";
        return false;
    }
    switch (format) {
        case RenderFormat::DrawList: return writeOutput(options.output, QByteArray::fromStdString(renderDrawList(options)), error);
        case RenderFormat::Csv: return writeOutput(options.output, QByteArray::fromStdString(renderCsv(options)), error);
        case RenderFormat::Comparison:
            return writeOutput(options.output, QByteArray::fromStdString(renderComparison(options)), error);
        case RenderFormat::Png: return writeOutput(options.output, renderPng(options), error);
        case RenderFormat::Svg: return writeOutput(options.output, renderSvg(options), error);
        case RenderFormat::Pdf:
            if (toStdout) {
                error = "--format pdf needs an output file (-o FILE)";
                return false;
            }
            return renderPdf(options, QByteArray::fromStdString(options.output), error);
    }
    return false;
}

}  // namespace

int runRender(const std::vector<std::string>& args) {
    std::string error;
    std::optional<RenderCommandLine> line = parseRenderCommandLine(args, error);
    if (!line) {
        std::cerr << "morvant-render: " << error << "; try 'morvant-render --help'\n";
        return 2;
    }
    if (line->action == RenderCommandLine::Action::Help) {
        std::cout << renderHelpText();
        return 0;
    }
    if (line->action == RenderCommandLine::Action::Version) {
        std::cout << renderVersionText();
        return 0;
    }
    std::string notice;
    if (!loadMeasuredOption(line->options, error, notice)) {
        std::cerr << "morvant-render: " << error << "\n";
        return 2;
    }
    if (!notice.empty()) std::cerr << "morvant-render: " << notice << "\n";
    const bool toStdout = line->outputPattern.empty() || line->outputPattern == "-";
    // Scale messages must not mix with a picture on standard output.
    if (toStdout) scaleErrorStream = stderr;
    for (Analysis analysis : line->analyses) {
        RenderOptions options = line->options;
        options.analysis = analysis;
        options.output = outputPathFor(*line, analysis);
        if (!renderOne(options, error)) {
            std::cerr << "morvant-render: " << error << "\n";
            return 2;
        }
    }
    return 0;
}

}  // namespace morvant
