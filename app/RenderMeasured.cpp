// --measured and --compare-feedback: a lab measurement drawn over the picture,
// and its comparison with the model as a table.

#include "app/Render.h"
#include "measurement/Comparison.h"
#include "measurement/MeasurementFile.h"
#include "measurement/ScopeTrace.h"
#include "measurement/TraceComparison.h"
#include "pass/ScopeTraceMarks.h"
#include "model/PoleZero.h"
#include "model/SquareWave.h"
#include "text/DoubleChars.h"
#include "io/UntrustedText.h"

namespace morvant {
namespace {

// Compares the measured points with the model at the compared ratio. Both the notice and the CSV
// go through here, so they always describe the same comparison. loadMeasuredOption must have
// filled the marks first.
Comparison renderedComparison(const RenderOptions& options) {
    const MeasuredMarks& marks = options.extras.measured;
    // The circuit the picture draws: --set, --scenario and --sweep change it.
    return compareWithModel(options.circuit, marks.comparedRatio, marks.points);
}

// Four significant digits in general format: 0.000123456 gives "0.0001235" and 12345.6 gives
// "1.235e+04". The string is built from the buffer up to r.ptr, so no terminator is needed.
std::string shortest(double value) {
    char buffer[40];
    const auto r = toChars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 4);
    return std::string(buffer, r.ptr);
}

}  // namespace

// Returns false, with the message in `error`, only when the trace cannot be loaded. A trace the
// model cannot be compared with still succeeds, with a line in `figures` saying so.
bool compareScopeTraceOption(RenderOptions& options, std::string& error, std::string& figures) {
    figures.clear();
    const ScopeTrace trace = loadScopeTrace(options.measuredFile);
    const std::string name = escapedForMessage(options.measuredFile);
    if (!trace.ok()) {
        error = "--measured '" + name + "': " + trace.message.english;
        return false;
    }
    // The option is in percent: 1 % becomes a ratio of 0.01.
    const double ratio = options.compareFeedbackPercent / 100.0;
    const TraceComparison cmp = compareScopeTrace(trace.samples, options.circuit, ratio, options.squareWaveHz);
    // The picture draws the trace with the comparison made here once.
    ScopeTraceMarks& marks = options.extras.scopeTrace;
    marks.samples = trace.samples;
    marks.comparedRatio = ratio;
    marks.comparison = cmp;
    // Only the last path component is shown: "lab/run1.csv" gives "run1.csv", and a name with no
    // '/' is kept whole.
    const size_t slash = options.measuredFile.rfind('/');
    marks.nameUtf8 = escapedForMessage(slash == std::string::npos ? options.measuredFile
                                                                   : options.measuredFile.substr(slash + 1));
    std::string notice = scopeNoticeLine(trace.report);
    // The report's notice, when there is one, is joined to the figures by "; ".
    figures = "--measured '" + name + "': " + (notice.empty() ? "" : notice + "; ");
    if (!cmp.valid) {
        figures += "oscilloscope trace: no comparison (the model has no steady state here)";
        return true;
    }
    figures += "oscilloscope trace against the steady state at " + shortest(options.compareFeedbackPercent) +
               " % feedback: input edge at " + shortest(cmp.delayS) + " s, input amplitude " +
               shortest(cmp.amplitudeV) + " V, RMS difference " + shortest(cmp.rmsDifferenceV) + " V";
    return true;
}

bool loadMeasuredOption(RenderOptions& options, std::string& error, std::string& notice) {
    notice.clear();
    // Without --measured there is nothing to load, and that is not an error.
    if (options.measuredFile.empty()) return true;
    // The name as the command line gave it: bytes, whatever the locale. Points
    // outside the sweep drawn (--sweep, --scenario), not the design's.
    const MeasurementFile file = loadMeasurementFile(options.measuredFile, options.circuit.sweep);
    const std::string name = escapedForMessage(options.measuredFile);
    if (!file.ok()) {
        error = "--measured '" + name + "': " + file.message.english;
        return false;
    }
    const std::string line = measurementNoticeLine(file.report);
    if (!line.empty()) notice = "--measured '" + name + "': " + line;
    MeasuredMarks& marks = options.extras.measured;
    marks.points = file.points;
    marks.comparedRatio = options.compareFeedbackPercent / 100.0;
    const size_t slash = options.measuredFile.rfind('/');
    marks.nameUtf8 = escapedForMessage(slash == std::string::npos ? options.measuredFile
                                                                   : options.measuredFile.substr(slash + 1));
    // Only after the marks are set, because renderedComparison reads them. The "--measured" prefix
    // is added only when no notice came before; otherwise the two are joined by "; ".
    if (effectiveFormat(options) == RenderFormat::Comparison) {
        const std::string left = comparisonNoticeLine(renderedComparison(options));
        if (!left.empty()) notice += (notice.empty() ? "--measured '" + name + "': " : "; ") + left;
    }
    return true;
}

// Relies on loadMeasuredOption having filled the measured marks.
std::string renderComparison(const RenderOptions& options) { return comparisonCsv(renderedComparison(options)); }

}  // namespace morvant
