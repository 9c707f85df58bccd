/*
 * Writes the annotations as CSV text. summaryCsvRow writes beta and then nine annotated values in
 * the header's column order. The square-wave variant appends four edge figures per curve, computed
 * from that curve's gain polynomial at the square wave's frequency.
 */
#include "teaching/Summary.h"

#include <cmath>

#include "model/SquareWave.h"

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
        // A value that does not exist still gets its comma, leaving an empty field so every row
        // keeps ten columns.
        if (v->exists()) row += csvNumber(v->value);
    }
    return row;
}

std::string summaryCsv(const CircuitAnnotations& annotations) {
    std::string text = summaryCsvHeader() + "\n";
    for (const CurveAnnotation& c : annotations.curves) text += summaryCsvRow(c) + "\n";
    return text;
}

std::string squareWaveSummaryCsvHeader() {
    return summaryCsvHeader() + ",rise_time_s,predicted_rise_time_s,sag_fraction,predicted_sag_fraction";
}

std::string squareWaveSummaryCsv(const Circuit& circuit, const CircuitAnnotations& annotations, double squareHz) {
    // The amplifier is derived once, and each row rebuilds its gain polynomial from the
    // annotation's beta.
    const AmplifierDerived d = deriveAmplifier(circuit.amplifier);
    std::string text = squareWaveSummaryCsvHeader() + "\n";
    for (const CurveAnnotation& c : annotations.curves) {
        const EdgeFigures e = edgeFigures(gainPolynomial(circuit.amplifier, d, c.beta), squareHz);
        std::string row = summaryCsvRow(c);
        for (double v : {e.riseTimeS, e.predictedRiseTimeS, e.sagFraction, e.predictedSagFraction}) {
            row += ',';
            // Non-finite edge figures leave the field empty.
            if (std::isfinite(v)) row += csvNumber(v);
        }
        text += row + "\n";
    }
    return text;
}

}  // namespace morvant
