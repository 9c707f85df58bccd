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
#include "draw/RecordingSurface.h"
#include "model/AnalysisDriver.h"
#include "plot/BodeCurves.h"
#include "plot/Response.h"
#include "shell/DisplayState.h"
#include "shell/PaintPass.h"
#include "shell/SafeSave.h"
#include "app/PdfOutput.h"
#include "app/RenderCommandLine.h"

namespace morvant {
namespace {

constexpr const char* kAnalysisNames[] = {"gain-phase", "gain", "phase", "locus"};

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

// A fresh program as the window starts it, with the start-up drawing (gain and
// phase) already run, so that state carried between drawings is as a user sees it.
void startProgram(const RenderOptions& options, HeadlessWindow& window) {
    displayState = DisplayState{};
    initColourSlots();
    displayState.mainWindow = &window;
    displayState.displayMagnification = options.magnification;
    displayState.printMagnification = options.printMagnification;
    DiscardingSurface scratch;  // only the state it leaves matters
    paintAnalysis(scratch);
    displayState.analysisIndex = options.analysisIndex;
}

std::vector<std::string>* csvRows = nullptr;

void appendCsvRow(const SweepPoint& p) {
    GainPhase converted = convertResponse(p.response);
    double plotted = p.graphId == 46 ? converted.phaseDeg : p.plottedPhase;
    char row[512];
    formatInCLocale(row, sizeof row, "%.17g,%d,%.17g,%.17g,%.17g,%.17g,%.17g,%.17g", feedbackRatio, p.index,
                  p.frequency, p.response.re, p.response.im, converted.gainDb, converted.phaseDeg, plotted);
    csvRows->emplace_back(row);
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

const char* analysisName(int analysisIndex) {
    return analysisIndex >= 1 && analysisIndex <= 4 ? kAnalysisNames[analysisIndex - 1] : "?";
}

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
    HeadlessWindow window(pictureSize(options.magnification), nullptr);
    startProgram(options, window);
    RecordingSurface surface;
    window.setRecorder(&surface);
    paintAnalysis(surface);
    return surface.text();
}

std::string renderCsv(const RenderOptions& options) {
    HeadlessWindow window(pictureSize(options.magnification), nullptr);
    startProgram(options, window);
    std::vector<std::string> rows;
    csvRows = &rows;
    sweepPointObserver = appendCsvRow;
    RecordingSurface surface;
    paintAnalysis(surface);
    sweepPointObserver = nullptr;
    csvRows = nullptr;
    std::string out = "beta,index,frequency_hz,re,im,gain_db,raw_phase_deg,phase_deg\n";
    for (const std::string& row : rows) out += row + "\n";
    return out;
}

QByteArray renderPng(const RenderOptions& options) {
    HeadlessWindow window(pictureSize(options.magnification), nullptr);
    startProgram(options, window);
    QImage image = newCanvas(options.magnification);
    {
        QPainter painter(&image);
        QtSurface surface(painter);
        paintAnalysis(surface);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    writeCompactPng(image, buffer);
    return bytes;
}

QByteArray renderSvg(const RenderOptions& options) {
    HeadlessWindow window(pictureSize(options.magnification), nullptr);
    startProgram(options, window);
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
        paintAnalysis(surface);
    }
    return bytes;
}

bool renderPdf(const RenderOptions& options, const QByteArray& nativePath, std::string& error) {
    HeadlessWindow window(pictureSize(options.magnification), nullptr);
    startProgram(options, window);
    // The renderer's screen is a 96 dot-per-inch one, its printer 600.
    displayState.screenDpiX = 96;
    displayState.screenDpiY = 96;
    return printToPdf(nativePath, 600, error);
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
    const bool toStdout = line->outputPattern.empty() || line->outputPattern == "-";
    // Scale messages must not mix with a picture on standard output.
    if (toStdout) scaleErrorStream = stderr;
    for (int analysis : line->analyses) {
        RenderOptions options = line->options;
        options.analysisIndex = analysis;
        options.output = outputPathFor(*line, analysis);
        if (!renderOne(options, error)) {
            std::cerr << "morvant-render: " << error << "\n";
            return 2;
        }
    }
    return 0;
}

}  // namespace morvant
