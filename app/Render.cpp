#include "app/Render.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSvgGenerator>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <future>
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
#include "bandwidth/Annotations.h"
#include "bandwidth/Summary.h"
#include "pass/PaintPass.h"
#include "pass/TeachingMarks.h"
#include "scenario/ChangedValues.h"
#include "spice/Netlist.h"
#include "spice/SpiceCheck.h"
#include "shell/QtFiles.h"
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
    if (name == "summary") return RenderFormat::Summary;
    if (name == "cir") return RenderFormat::Cir;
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

const Palette& paletteOf(const RenderOptions& options) {
    return options.palette == RenderPalette::Accessible ? accessiblePalette() : classicPalette();
}

// The window just after its start-up drawing, before the user's choice: the
// same for every analysis of one command line, so several pictures share it.
struct StartUp {
    explicit StartUp(const RenderOptions& options)
        : window(pictureSize(options.magnification), nullptr), palette(paletteOf(options)) {
        choices.displayMagnification = options.magnification;
        choices.printMagnification = options.printMagnification;
        DiscardingSurface scratch;  // only the state it leaves matters
        PassExtras startExtras;     // the explorations come after the first drawing
        startExtras.changedValuesNote = changedValuesNote(options.circuit);
        PassOwner owner{choices, state, &window, {}, &startExtras};
        paintAnalysis(scratch, owner, options.circuit, palette, 1.0);
    }
    WindowChoices choices;
    PassState state;
    HeadlessWindow window;
    const Palette& palette;
};

// What the window holds when a user has chosen the analysis: the choices, and
// the state its start-up drawing (gain and phase) left for the next.
struct Program {
    explicit Program(const RenderOptions& options) : Program(options, StartUp(options)) {}
    Program(const RenderOptions& options, const StartUp& startUp)
        : choices(startUp.choices), state(startUp.state), window(startUp.window), palette(startUp.palette) {
        circuit = options.circuit;
        extras.changedValuesNote = changedValuesNote(circuit);
        choices.analysis = options.analysis;
        extras.bandwidthAnnotations = options.annotate;
        extras.readoutHz = options.readoutHz;
        extras.readoutDrawn = &drawn;
        // The user turns explorations on after the window's first drawing.
        extras.spiceMarks = options.spiceMarks;
        extras.measured = options.extras.measured;
    }
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    void paint(Surface& surface, SweepPointObserver observer = {}, double devicePixelRatio = 1.0) {
        PassOwner owner{choices, state, &window, withDrawnCurves(std::move(observer)), &extras};
        paintAnalysis(surface, owner, circuit, palette, devicePixelRatio);
    }

    // The readout's phase follows the drawn curves: record them as the pass draws.
    SweepPointObserver withDrawnCurves(SweepPointObserver observer) {
        drawn.clear();
        if (extras.readoutHz <= 0.0) return observer;
        SweepPointObserver collect = collectDrawnCurves(circuit, drawn);
        if (!observer) return collect;
        return [collect, observer](const SweepPoint& p) {
            collect(p);
            observer(p);
        };
    }

    Circuit circuit = designCircuit();
    PassExtras extras;
    DrawnCurves drawn;

    WindowChoices choices;
    PassState state;
    HeadlessWindow window;  // the signal recorded only on the draw list
    const Palette& palette;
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

std::string renderSummary(const RenderOptions& options) {
    Program program(options);
    return summaryCsv(annotateCircuit(program.circuit));
}

int pngDotsPerMeter(double scale) { return static_cast<int>(std::lround(kScreenDpi * scale / 0.0254)); }

std::string renderNetlist(const RenderOptions& options) { return modelNetlist(options.circuit); }

int runVerify(const RenderOptions& options, std::string& out, std::string& err) {
    const SpiceCheck check = checkAgainstSpice(options.circuit);
    const int status = verifyExitCode(check);
    if (status == 2) err = check.message.english;
    else out = verifyTable(check);
    return status;
}

namespace {

// The picture of a PNG, drawn but not yet encoded.
QImage drawPngImage(const RenderOptions& options, const StartUp& startUp, QImage canvas = {}) {
    Program program(options, startUp);
    // The same layout on scale times as many pixels each way: the pass maps
    // onto trunc(640 m s) x trunc(480 m s) and draws lines and text there.
    QImage image = canvas.isNull() ? newCanvas(options.magnification * options.scale) : std::move(canvas);
    {
        QPainter painter(&image);
        QtSurface surface(painter);
        program.paint(surface, {}, options.scale);
    }
    // Tagged after drawing: the pass sees the screen's resolution (its fonts
    // and print scale depend on it), the file the resolution of its pixels.
    if (!image.isNull()) {
        image.setDotsPerMeterX(pngDotsPerMeter(options.scale));
        image.setDotsPerMeterY(pngDotsPerMeter(options.scale));
    }
    return image;
}

QByteArray encodePng(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    writeCompactPng(image, buffer);
    return bytes;
}

}  // namespace

QByteArray renderPng(const RenderOptions& options) { return encodePng(drawPngImage(options, StartUp(options))); }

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
    PassOwner owner{program.choices, program.state, &program.window, program.withDrawnCurves({}), &program.extras};
    return printToPdf(nativePath, kPrinterDpi, owner, kScreenDpi, program.circuit, error, program.palette);
}

namespace {

// --spice-marks: runs the check once for all the pictures; false, with one
// line in `error`, when the simulator cannot give the points.
bool addSpiceMarks(RenderOptions& options, std::string& error) {
    const Circuit& circuit = options.circuit;
    const SpiceCheck check = checkAgainstSpice(circuit);
    if (check.status == SpiceStatus::BadInput || check.status == SpiceStatus::SimulatorFailed) {
        error = "--spice-marks: " + check.message.english;
        return false;
    }
    options.spiceMarks = spiceMarksOf(circuit, check);
    return true;
}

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
        case RenderFormat::Summary:
            return writeOutput(options.output, QByteArray::fromStdString(renderSummary(options)), error);
        case RenderFormat::Cir: return writeOutput(options.output, QByteArray::fromStdString(renderNetlist(options)), error);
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

bool allPng(const RenderCommandLine& line) {
    for (Analysis analysis : line.analyses) {
        RenderOptions options = line.options;
        options.output = outputPathFor(line, analysis);
        if (effectiveFormat(options) != RenderFormat::Png) return false;
    }
    return true;
}

// Several PNGs from one process: each picture is drawn here, in turn (the pass
// and its fonts belong to this thread), while the one before is encoded and
// written on another core. The canvases of the later pictures are made on
// that core while the first is drawn (a fresh canvas costs the first touch of
// each of its pages). The first failure in the order asked for is the one
// reported.
bool renderPngsOverlapped(const RenderCommandLine& line, std::string& error) {
    const double canvasMagnification = line.options.magnification * line.options.scale;
    std::future<std::vector<QImage>> laterCanvases =
        std::async(std::launch::async, [count = line.analyses.size() - 1, canvasMagnification] {
            std::vector<QImage> canvases;
            for (size_t i = 0; i < count; ++i) canvases.push_back(newCanvas(canvasMagnification));
            return canvases;
        });
    std::vector<QImage> canvases;
    std::vector<std::future<std::string>> writes;
    const StartUp startUp(line.options);
    for (Analysis analysis : line.analyses) {
        RenderOptions options = line.options;
        options.analysis = analysis;
        options.output = outputPathFor(line, analysis);
        QImage canvas;
        if (!writes.empty()) {
            if (laterCanvases.valid()) canvases = laterCanvases.get();
            canvas = std::move(canvases[writes.size() - 1]);
        }
        writes.push_back(std::async(std::launch::async, [image = drawPngImage(options, startUp, std::move(canvas)),
                                                         path = options.output] {
            std::string failure;
            writeOutput(path, encodePng(image), failure);
            return failure;
        }));
    }
    for (std::future<std::string>& write : writes) {
        std::string failure = write.get();
        if (!failure.empty() && error.empty()) error = failure;
    }
    return error.empty();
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
    if (line->options.verify) {
        std::string table;
        const int status = runVerify(line->options, table, error);
        std::cout << table << std::flush;
        if (status == 2) std::cerr << "morvant-render: " << error << "\n";
        return status;
    }
    if (line->options.withSpiceMarks && !addSpiceMarks(line->options, error)) {
        std::cerr << "morvant-render: " << error << "\n";
        return 2;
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
    if (line->analyses.size() > 1 && allPng(*line)) {
        if (!renderPngsOverlapped(*line, error)) {
            std::cerr << "morvant-render: " << error << "\n";
            return 2;
        }
        return 0;
    }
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
