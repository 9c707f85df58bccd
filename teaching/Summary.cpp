#include "teaching/Summary.h"

namespace morvant {

std::string summaryCsvHeader() {
    return "beta,midband_gain_db,midband_hz,lower_3db_hz,upper_3db_hz,bandwidth_hz,gain_bandwidth_hz,"
           "feedback_factor_db,predicted_lower_3db_hz,predicted_upper_3db_hz";
}

std::string summaryCsvRow(const CurveAnnotation& c) {
    std::string row = csvNumber(c.beta);
    for (const AnnotatedValue* v : {&c.midbandGainDb, &c.midbandHz, &c.lowerHz, &c.upperHz, &c.bandwidthHz,
                                    &c.gainBandwidthHz, &c.feedbackFactorDb, &c.predictedLowerHz,
                                    &c.predictedUpperHz}) {
        row += ',';
        if (v->exists()) row += csvNumber(v->value);
    }
    return row;
}

std::string summaryCsv(const CircuitAnnotations& annotations) {
    std::string text = summaryCsvHeader() + "\n";
    for (const CurveAnnotation& c : annotations.curves) text += summaryCsvRow(c) + "\n";
    return text;
}

}  // namespace morvant
