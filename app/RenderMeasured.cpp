// --measured and --compare-feedback: a lab measurement drawn over the picture,
// and its comparison with the model as a table.

#include "app/Render.h"
#include "measurement/Comparison.h"
#include "measurement/MeasurementFile.h"
#include "io/UntrustedText.h"

namespace morvant {
namespace {

Comparison renderedComparison(const RenderOptions& options) {
    const MeasuredMarks& marks = options.extras.measured;
    // The circuit the picture draws: --set, --scenario and --sweep change it.
    return compareWithModel(options.circuit, marks.comparedRatio, marks.points);
}

}  // namespace

bool loadMeasuredOption(RenderOptions& options, std::string& error, std::string& notice) {
    notice.clear();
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
    if (effectiveFormat(options) == RenderFormat::Comparison) {
        const std::string left = comparisonNoticeLine(renderedComparison(options));
        if (!left.empty()) notice += (notice.empty() ? "--measured '" + name + "': " : "; ") + left;
    }
    return true;
}

std::string renderComparison(const RenderOptions& options) { return comparisonCsv(renderedComparison(options)); }

}  // namespace morvant
