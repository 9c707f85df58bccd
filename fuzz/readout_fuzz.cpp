// The renderer's --readout FREQ and --annotate on every graph: the value is
// read by the number entry the option uses, and an accepted frequency is drawn
// as the readout, with the annotations, over a pass of the analysis the first
// byte picks. Nothing may crash or hang; every pen, brush and font selected is
// put back; the readout's numbers are the model's at exactly that frequency.
//
// Input: one byte (modulo the number of analyses: the analysis; bit 2: the
// annotations), then the option's value.

#include <cmath>
#include <cstdint>
#include <string>

#include "CountingSurface.h"
#include "FuzzCheck.h"
#include "pass/PaintPass.h"
#include "pass/TeachingMarks.h"
#include "text/SiNumber.h"

using namespace morvant;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string value(reinterpret_cast<const char*>(data + 1), size - 1);
    const NumberEntry entry = parseSiNumber(value);
    if (!entry.ok() || !(entry.value > 0.0)) return 0;  // the option refuses it with one line
    FUZZ_CHECK(std::isfinite(entry.value));

    const Circuit circuit = designCircuit();
    PassChoices choices;
    choices.analysis = allAnalyses()[data[0] % allAnalyses().size()].analysis;
    CurveState state;
    DrawnCurves drawn;
    PassExtras extras;
    extras.bandwidthAnnotations = (data[0] & 4) != 0;
    extras.readoutHz = entry.value;
    extras.readoutDrawn = &drawn;
    fuzz::CountingSurface surface;
    PassOwner owner{choices, state, nullptr, collectDrawnCurves(circuit, drawn), &extras};
    paintAnalysis(surface, owner, circuit);
    FUZZ_CHECK(surface.balanced());

    const Readout readout = readoutOnDrawnTurns(circuit, entry.value, drawn);
    for (int i = 0; i < kCurveCount; ++i) {
        const Complex a = closedLoopGain(circuit, circuit.curves[i].ratio, entry.value);
        FUZZ_CHECK(readout.curves[i].response == a || !(std::isfinite(real(a)) && std::isfinite(imag(a))));
    }
    FUZZ_CHECK(readoutRows(readout).size() == static_cast<std::size_t>(kCurveCount));
    return 0;
}
