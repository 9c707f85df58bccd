// The annotations and the readout with any circuit: any constants, feedback
// ratios and sweep ends, finite or not. Nothing may crash or hang; a value
// exists exactly when it is finite, found corners lie inside the sweep on
// either side of the peak, and the readout is the model's own number.
//
// Input: up to 17 doubles (8 bytes each, little-endian) replacing, in order,
// the 8 amplifier constants, the 6 feedback ratios, freqMin, freqMax; then the
// readout's frequency. Missing ones keep the design's values; byte 136, when
// present, hides the curves whose bits are set.

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "FuzzCheck.h"
#include "teaching/Annotations.h"
#include "teaching/Explanation.h"
#include "teaching/Readout.h"
#include "teaching/Summary.h"

using namespace morvant;

namespace {

void checkCurve(const CurveAnnotation& a, const SweepRange& sweep) {
    for (const AnnotatedValue* v : {&a.midbandGainDb, &a.midbandHz, &a.lowerHz, &a.upperHz, &a.bandwidthHz,
                                    &a.gainBandwidthHz, &a.feedbackFactorDb, &a.predictedLowerHz,
                                    &a.predictedUpperHz})
        FUZZ_CHECK(v->exists() == std::isfinite(v->value));
    if (a.midbandHz.exists()) FUZZ_CHECK(a.midbandHz.value >= sweep.freqMin && a.midbandHz.value <= sweep.freqMax);
    if (a.lowerHz.exists()) {
        FUZZ_CHECK(a.lowerHz.value >= sweep.freqMin);
        FUZZ_CHECK(a.lowerHz.value <= a.midbandHz.value);
    }
    if (a.upperHz.exists()) {
        FUZZ_CHECK(a.upperHz.value <= sweep.freqMax);
        FUZZ_CHECK(a.upperHz.value >= a.midbandHz.value);
    }
    FUZZ_CHECK(a.bandwidthHz.exists() == (a.lowerHz.exists() && a.upperHz.exists()));
}

// The same number: the same bits, or both not a number. A NaN's sign and
// payload carry nothing (which operand's NaN an operation passes on is the
// compiler's choice of operand order), and no output shows them.
bool sameNumber(double a, double b) {
    return (std::isnan(a) && std::isnan(b)) || std::memcmp(&a, &b, sizeof a) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    double values[17];
    const std::size_t count = size / 8 < 17 ? size / 8 : 17;
    for (std::size_t i = 0; i < count; ++i) std::memcpy(&values[i], data + 8 * i, 8);

    Circuit circuit = designCircuit();
    AmplifierConstants& k = circuit.amplifier;
    double* constants[] = {&k.couplingCapacitance,   &k.drainResistor,          &k.transconductance,
                           &k.drainResistance,       &k.gateResistor,           &k.drainSourceCapacitance,
                           &k.gateSourceCapacitance, &k.gateDrainCapacitance};
    for (std::size_t i = 0; i < 8 && i < count; ++i) *constants[i] = values[i];
    for (std::size_t i = 8; i < 14 && i < count; ++i) circuit.curves[i - 8].ratio = values[i];
    if (count > 14) circuit.sweep.freqMin = values[14];
    if (count > 15) circuit.sweep.freqMax = values[15];
    const double hz = count > 16 ? values[16] : 1234.5;
    if (size > 136)
        for (int i = 0; i < kCurveCount; ++i) circuit.curves[static_cast<std::size_t>(i)].shown = !(data[136] >> i & 1);

    const CircuitAnnotations all = annotateCircuit(circuit);
    checkCurve(all.openLoop, circuit.sweep);
    for (const CurveAnnotation& a : all.curves) checkCurve(a, circuit.sweep);

    const std::string csv = summaryCsv(all);
    std::size_t lines = 0;
    for (char c : csv) lines += c == '\n';
    FUZZ_CHECK(lines == all.curves.size() + 1);
    FUZZ_CHECK(!explanationText(circuit, all).empty());

    const Readout r = readoutAt(circuit, hz);
    for (std::size_t i = 0; i < r.curves.size(); ++i) {
        if (!r.curves[i].shown) continue;
        const Complex model = closedLoopGain(circuit, circuit.curves[i].ratio, hz);
        FUZZ_CHECK(sameNumber(r.curves[i].response.re, model.re) && sameNumber(r.curves[i].response.im, model.im));
        const double moved = phaseNearReference(r.curves[i].value.phaseDeg, -200.0);
        if (std::isfinite(moved)) FUZZ_CHECK(std::fabs(moved + 200.0) <= 180.0);
    }
    return 0;
}
