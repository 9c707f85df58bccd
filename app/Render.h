#pragma once
// morvant-render: draws the picture the window shows, without a window, and
// writes it as PNG, SVG, PDF (the print path), a draw list or the sweep table.

#include <QByteArray>
#include <QString>
#include <optional>
#include <string>
#include <vector>

#include "model/Circuit.h"
#include "pass/Analyses.h"
#include "pass/PassExtras.h"
#include "scenario/CircuitFields.h"
#include "text/Language.h"

namespace morvant {

// The feedback ratio a measurement is compared with unless --compare-feedback
// says otherwise: the classic family's 1 % curve, the one a lab course builds.
inline constexpr double kDefaultCompareFeedbackPercent = 1.0;

enum class RenderFormat { Png, Svg, Pdf, DrawList, Csv, Summary, Cir, Comparison };

// The curves' colours: the classic ones, or six that every eye tells apart.
enum class RenderPalette { Classic, Accessible };

struct RenderOptions {
    Analysis analysis = Analysis::GainPhase;
    double magnification = 1.5;
    double printMagnification = 1.2;
    std::optional<RenderFormat> format;  // absent: from the output's extension, else PNG
    std::string output;                  // "" or "-": standard output
    bool annotate = false;               // --annotate: the bandwidth annotations drawn into the picture
    bool asymptotes = false;             // --asymptotes: the straight-line gain and phase of each curve
    bool lecture = false;                // --lecture: 講義モード's large texts and thick curves
    double readoutHz = 0.0;              // --readout FREQ: > 0 draws the readout at FREQ [Hz]
    double scale = 1.0;                  // PNG device pixels per picture pixel (--scale)
    RenderPalette palette = RenderPalette::Classic;
    Language language = Language::Japanese;  // --language: of the picture's texts
    // What every format draws from: the design's circuit unless --scenario,
    // --set, --feedback or --sweep changed it.
    Circuit circuit;
    bool verify = false;       // --verify: the check against ngspice instead of a picture
    bool withSpiceMarks = false;  // --spice-marks: the simulator's points over the curves
    SpiceMarks spiceMarks;     // what --spice-marks draws, filled in by runRender's check
    std::string measuredFile;            // --measured FILE as given (bytes); "" for none
    double compareFeedbackPercent = kDefaultCompareFeedbackPercent;  // --compare-feedback
    PassExtras extras;                   // drawn over the picture: the measurement once read
    double squareWaveHz = 100.0;         // --square-frequency, else the circuit's: of --analysis square [Hz]
};

// The square wave's frequencies --square-frequency accepts [Hz] are the
// circuit's (kMinSquareWaveHz, kMaxSquareWaveHz in scenario/CircuitFields.h).

// Magnifications the renderer accepts: beyond these the picture is absurdly
// small or large.
inline constexpr double kMinRenderMagnification = 0.1;
inline constexpr double kMaxRenderMagnification = 8.0;

// Scales --scale accepts. The magnification times the scale stays within
// kMaxRenderMagnification, so a crisp picture is never bigger than the largest
// plain one (5120 x 3840).
inline constexpr double kMinRenderScale = 1.0;
inline constexpr double kMaxRenderScale = 4.0;

// The resolution a PNG is tagged with: the renderer's 96 dpi screen times the
// scale, so that viewers honouring it show every scale at the same physical size.
int pngDotsPerMeter(double scale);

// Parses the command line (without the program name). On a bad option or value
// returns nothing and sets `error` to one line naming the problem.
std::optional<RenderOptions> parseRenderOptions(const std::vector<std::string>& args, std::string& error);

RenderFormat effectiveFormat(const RenderOptions& options);

// The analysis's name as the command line spells it.
std::string_view analysisName(Analysis analysis);

// The outputs. Each first runs the start-up drawing (gain and phase) on a
// scratch surface, as the window does, then the chosen analysis.
std::string renderDrawList(const RenderOptions& options);
std::string renderCsv(const RenderOptions& options);
// One CSV row per shown curve: the annotations (teaching/Summary.h).
std::string renderSummary(const RenderOptions& options);
// The model's circuit of the picture as a SPICE netlist (--format cir).
std::string renderNetlist(const RenderOptions& options);
// --verify: writes the table to `out` and returns the exit status (0 agrees,
// 1 disagrees, 2 bad input or the simulator failed; then one line on `err`).
// With a time-domain analysis (--analysis square) the square wave at
// squareWaveHz is checked too, its rows after the AC table; the status is the
// worse of the two.
int runVerify(const RenderOptions& options, std::string& out, std::string& err);
// The measurement (options.extras.measured) against the model at the compared
// feedback ratio: comparisonCsv's table.
std::string renderComparison(const RenderOptions& options);
// Reads --measured into options.extras.measured (nothing to do without it).
// False on a refused file, with `error` one line naming the option and the
// reason; `notice` gets the file's one-line notice (lines skipped, points
// outside the sweep), empty when there is none.
bool loadMeasuredOption(RenderOptions& options, std::string& error, std::string& notice);
// --analysis square with --measured: reads the file as an oscilloscope trace
// and compares it with the steady-state square-wave answer at
// --compare-feedback and --square-frequency. False on a refused file, with
// `error` one line; `figures` one line: edge delay, amplitude, RMS difference.
// The trace and its comparison go into options.extras.scopeTrace, drawn over the picture.
bool compareScopeTraceOption(RenderOptions& options, std::string& error, std::string& figures);
QByteArray renderPng(const RenderOptions& options);
QByteArray renderSvg(const RenderOptions& options);
// Prints one page through the print path into a PDF and saves it to the file
// named by the bytes `nativePath`; false on failure, with `error` one line.
bool renderPdf(const RenderOptions& options, const QByteArray& nativePath, std::string& error);

// Writes `data` to the file named by the bytes `path` (through the safe
// writer), or to standard output for "" or "-"; false with `error` one line.
bool writeRenderOutput(const std::string& path, const QByteArray& data, std::string& error);

// The whole tool: returns the process exit status (0, or 2 on any error).
int runRender(const std::vector<std::string>& args);

}  // namespace morvant
