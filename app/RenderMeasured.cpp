// --measured and --compare-feedback: a lab measurement drawn over the picture,
// and its comparison with the model as a table.
#include <QFile>

#include "app/Render.h"
#include "measurement/Comparison.h"
#include "measurement/MeasurementFile.h"
#include "scenario/UntrustedText.h"

namespace morvant {
namespace {

Comparison renderedComparison(const RenderOptions& options) {
    const MeasuredMarks& marks = options.extras.measured;
    return compareWithModel(designCircuit(), marks.comparedRatio, marks.points);
}

}  // namespace

bool loadMeasuredOption(RenderOptions& options, std::string& error, std::string& notice) {
    notice.clear();
    if (options.measuredFile.empty()) return true;
    const Circuit circuit = designCircuit();
    // The name as the command line gave it: bytes, whatever the locale.
    const QString path = QFile::decodeName(QByteArray::fromStdString(options.measuredFile));
    const MeasurementFile file = loadMeasurementFile(path, circuit.sweep);
    const std::string name = escapedForMessage(options.measuredFile);
    if (!file.ok()) {
        error = "--measured '" + name + "': " + file.messageLine;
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
