/*
 * Runs morvant-render from the parsed arguments to the written output. runRender parses the
 * command line and answers help, version and --verify at once. It then prepares the shared extras
 * (simulator marks, a scope trace or a measurement) in the options. For each requested analysis it
 * copies the options, sets that analysis and its output path, and passes them to renderOne.
 * renderOne picks the format and calls one render function, and each of those builds its own
 * Program from the options. Text and picture bytes go through writeRenderOutput, while a PDF is
 * written by the print path itself. The first failure stops the run with status 2.
 */
#include "app/Render.h"

#include <QBuffer>
#include <QFile>
#include <QPainter>
#include <QSvgGenerator>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <unistd.h>

#include "text/CsvNumber.h"
#include "axes/ScaleErrors.h"
#include "draw/PlotViewport.h"
#include "qtdraw/QtOutput.h"
#include "qtdraw/QtSurface.h"
#include "draw/DrawListJson.h"
#include "draw/RecordingSurface.h"
#include "teaching/Annotations.h"
#include "teaching/Summary.h"
#include "pass/PaintPass.h"
#include "pass/TeachingMarks.h"
#include "spice/Netlist.h"
#include "spice/SpiceCheck.h"
#include "shell/QtFiles.h"
#include "shell/PdfOutput.h"
#include "app/RenderCommandLine.h"
#include "app/RenderFormats.h"
#include "app/RenderPngs.h"
#include "app/RenderProgram.h"

namespace morvant {
namespace {

// One line of the CSV table, in the header's column order: beta and index, the frequency, the raw
// real and imaginary response, the gain in dB, the converted phase, and the phase as plotted. For
// a kind whose phaseRule is None the last two columns hold the same value; otherwise the last
// comes from the point's plottedPhase.
std::string csvRow(const SweepPoint& p) {
    GainPhase converted = convertResponse(p.response);
    double plotted = p.kind->phaseRule == PhaseRule::None ? converted.phaseDeg : p.plottedPhase;
    std::string row = csvNumber(p.beta) + ',' + std::to_string(p.index);
    for (double value : {p.frequency, p.response.re, p.response.im, converted.gainDb, converted.phaseDeg, plotted}) {
        row += ',';
        appendCsvNumber(row, value);
    }
    return row;
}

}  // namespace

bool writeRenderOutput(const std::string& path, const QByteArray& data, std::string& error) {
    // Empty and "-" both mean standard output. Both fwrite's count and fflush are checked, so a
    // short write is reported, and so is a buffered write that fails only when flushed (a full
    // device).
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

std::string_view analysisName(Analysis analysis) { return analysisInfo(analysis).name; }

// Keeps only the options; the analysis list and the output pattern that the full parse also yields
// are dropped.
std::optional<RenderOptions> parseRenderOptions(const std::vector<std::string>& args, std::string& error) {
    std::optional<RenderCommandLine> line = parseRenderCommandLine(args, error);
    if (!line) return std::nullopt;
    return line->options;
}

// An explicit --format wins. Otherwise the output's extension decides, and PNG is used when
// renderFormatOfPath gives nothing (standard output, or a name without a known extension), e.g.
// "plot.svg" gives Svg.
RenderFormat effectiveFormat(const RenderOptions& options) {
    if (options.format) return *options.format;
    return renderFormatOfPath(options.output).value_or(RenderFormat::Png);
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
    // The surface only absorbs the drawing. The callback receives each sweep point the paint
    // visits, and each point becomes one row, in the order visited.
    program.paint(surface, [&rows](const SweepPoint& p) { rows.push_back(csvRow(p)); });
    std::string out = "beta,index,frequency_hz,re,im,gain_db,raw_phase_deg,phase_deg\n";
    for (const std::string& row : rows) out += row + "\n";
    return out;
}

std::string renderSummary(const RenderOptions& options) {
    Program program(options);
    // Time-domain analyses summarise the square-wave response at the chosen square-wave frequency;
    // the others summarise the annotated curves.
    if (isTimeAnalysis(options.analysis))
        return squareWaveSummaryCsv(program.circuit, annotateCircuit(program.circuit), options.squareWaveHz);
    return summaryCsv(annotateCircuit(program.circuit));
}

// Dots per inch times the scale, divided by 0.0254 metres per inch. With kRenderScreenDpi at 96
// and scale 2: 192 / 0.0254 ≈ 7559.06, rounded to 7559.
int pngDotsPerMeter(double scale) { return static_cast<int>(std::lround(kRenderScreenDpi * scale / 0.0254)); }

std::string renderNetlist(const RenderOptions& options) { return modelNetlist(options.circuit); }

int runVerify(const RenderOptions& options, std::string& out, std::string& err) {
    const SpiceCheck check = checkAgainstSpice(options.circuit);
    const int status = verifyExitCode(check);
    // Status 2 means the check could not be made: no table is returned, only the reason for
    // standard error.
    if (status == 2) {
        err = check.message.english;
        return status;
    }
    out = verifyTable(check);
    if (!isTimeAnalysis(options.analysis)) return status;
    // The square wave too: the transient rows after the AC table.
    const TransientCheck transient = checkTransientAgainstSpice(options.circuit, options.squareWaveHz);
    const int transientStatus = verifyExitCode(transient);
    if (transientStatus == 2) {
        err = transient.message.english;
        return transientStatus;
    }
    out += transientVerifyTable(transient);
    // The statuses rank 0 < 1 < 2, so the larger one is the worse. An agreeing AC table (0) with a
    // disagreeing transient (1) gives 1.
    return std::max(status, transientStatus);
}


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
    // owner points into program, which lives until the print call has returned.
    PassOwner owner{program.choices, program.state, &program.window, program.withDrawnCurves({}), &program.extras};
    return printToPdf(nativePath, kRenderPrinterDpi, owner, kRenderScreenDpi, program.circuit, error, program.palette);
}

namespace {

// --spice-marks: runs the check once for all the pictures; false, with one
// line in `error`, when the simulator cannot give the points.
bool addSpiceMarks(RenderOptions& options, std::string& error) {
    const Circuit& circuit = options.circuit;
    const SpiceCheck check = checkAgainstSpice(circuit);
    // Only bad input or a simulator failure refuses; a circuit that disagrees with the simulator
    // still yields marks to draw.
    if (check.status == SpiceStatus::BadInput || check.status == SpiceStatus::SimulatorFailed) {
        error = "--spice-marks: " + check.message.english;
        return false;
    }
    options.spiceMarks = spiceMarksOf(circuit, check);
    return true;
}

bool renderOne(const RenderOptions& options, std::string& error) {
    RenderFormat format = effectiveFormat(options);
    bool toStdout = options.output.empty() || options.output == "-";
    // A binary format aimed at a terminal is refused before any rendering. Standard output
    // redirected to a file or a pipe is accepted.
    if (toStdout && renderFormatInfo(format).binary && isatty(STDOUT_FILENO)) {
        error = std::string("will not write a ") + (format == RenderFormat::Png ? "PNG picture" : "PDF page") +
                " to the terminal: give -o FILE or redirect standard output";
        return false;
    }
    switch (format) {
        case RenderFormat::DrawList: return writeRenderOutput(options.output, QByteArray::fromStdString(renderDrawList(options)), error);
        case RenderFormat::Csv: return writeRenderOutput(options.output, QByteArray::fromStdString(renderCsv(options)), error);
        case RenderFormat::Summary:
            return writeRenderOutput(options.output, QByteArray::fromStdString(renderSummary(options)), error);
        case RenderFormat::Cir: return writeRenderOutput(options.output, QByteArray::fromStdString(renderNetlist(options)), error);
        case RenderFormat::Comparison:
            return writeRenderOutput(options.output, QByteArray::fromStdString(renderComparison(options)), error);
        case RenderFormat::Png: return writeRenderOutput(options.output, renderPng(options), error);
        case RenderFormat::Svg: return writeRenderOutput(options.output, renderSvg(options), error);
        case RenderFormat::Pdf:
            // PDF has no standard-output path: the print path writes a named file itself, so there
            // are no bytes to send.
            if (toStdout) {
                error = "--format pdf needs an output file (-o FILE)";
                return false;
            }
            return renderPdf(options, QByteArray::fromStdString(options.output), error);
    }
    // Reached only for a value outside the enumerators.
    return false;
}

}  // namespace

int runRender(const std::vector<std::string>& args) {
    std::string error;
    // Every error below exits with 2. Help and version return 0, and --verify returns its own
    // status.
    std::optional<RenderCommandLine> line = parseRenderCommandLine(args, error);
    if (!line) {
        std::cerr << "morvant-render: " << error << "; try 'morvant-render --help'\n";
        return 2;
    }
    if (line->action == RenderCommandLine::Action::Help) {
        std::cout << renderHelpText(line->helpLanguage);
        return 0;
    }
    if (line->action == RenderCommandLine::Action::Version) {
        std::cout << renderVersionText();
        return 0;
    }
    // The table that was made is printed even when the status is 1 or 2. On 2 the reason follows
    // on standard error.
    if (line->options.verify) {
        std::string table;
        const int status = runVerify(line->options, table, error);
        std::cout << table << std::flush;
        if (status == 2) std::cerr << "morvant-render: " << error << "\n";
        return status;
    }
    // The simulator runs once here, before the loop. Its marks are stored in line->options, which
    // every analysis's copy inherits.
    if (line->options.withSpiceMarks && !addSpiceMarks(line->options, error)) {
        std::cerr << "morvant-render: " << error << "\n";
        return 2;
    }
    std::string notice;
    // --analysis square alone with --measured: the file is an oscilloscope
    // trace, compared with the steady state (the figures on standard error).
    if (line->analyses.size() == 1 && line->analyses.front() == Analysis::SquareWave &&
        !line->options.measuredFile.empty()) {
        if (!compareScopeTraceOption(line->options, error, notice)) {
            std::cerr << "morvant-render: " << error << "\n";
            return 2;
        }
        std::cerr << "morvant-render: " << notice << "\n";
        notice.clear();
        // The trace has been read and compared. Clearing the name keeps loadMeasuredOption from
        // reading the same file again as a frequency measurement, and clearing the notice keeps it
        // from being printed twice.
        line->options.measuredFile.clear();
    }
    if (!loadMeasuredOption(line->options, error, notice)) {
        std::cerr << "morvant-render: " << error << "\n";
        return 2;
    }
    if (!notice.empty()) std::cerr << "morvant-render: " << notice << "\n";
    const bool toStdout = line->outputPattern.empty() || line->outputPattern == "-";
    // Scale messages must not mix with a picture on standard output.
    if (toStdout) scaleErrorStream = stderr;
    // Several analyses that are all PNG are drawn in one call by the overlapped PNG path, instead
    // of going through the per-analysis loop.
    if (line->analyses.size() > 1 && allPng(*line)) {
        if (!renderPngsOverlapped(*line, error)) {
            std::cerr << "morvant-render: " << error << "\n";
            return 2;
        }
        return 0;
    }
    // Each analysis gets its own copy of the options, with its analysis and its output path. The
    // first failure ends the loop, and files already written stay in place.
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
