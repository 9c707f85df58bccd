// A measurement file of any bytes drawn over every analysis: the first byte
// picks the analysis and the compared feedback ratio, the next 16 bytes are the
// legend's file name, the rest is the file. Properties: it never crashes, every
// pen, brush and font is put back, and no more marks are drawn than the points
// allow (each point at most once a plot).

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "CountingSurface.h"
#include "FuzzCheck.h"
#include "draw/HeadlessLink.h"
#include "measurement/MeasurementFile.h"
#include "pass/PaintPass.h"

using namespace morvant;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const std::uint8_t choice = data[0];
    const std::size_t nameBytes = std::min<std::size_t>(16, size - 1);
    const std::string_view name(reinterpret_cast<const char*>(data + 1), nameBytes);
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1 + nameBytes), size - 1 - nameBytes);
    const MeasurementFile f = readMeasurement(bytes, SweepRange{});
    if (!f.ok()) return 0;

    static const double kRatios[] = {0.0, 0.01, 0.03, 0.1, 0.3, 1.0, 0.005, 0.5};
    PassExtras extras;
    extras.measured.points = f.points;
    extras.measured.comparedRatio = kRatios[(choice >> 2) & 7];
    extras.measured.nameUtf8 = std::string(name);

    PassChoices choices;
    choices.analysis = static_cast<Analysis>(choice & 3);
    CurveState state;
    HeadlessLink window({960, 720}, nullptr);
    fuzz::CountingSurface surface;
    PassOwner owner{choices, state, &window, {}, &extras};
    paintAnalysis(surface, owner);
    FUZZ_CHECK(surface.balanced());
    const int plots = choices.analysis == Analysis::GainPhase ? 2 : 1;
    FUZZ_CHECK(state.measuredMarksDrawn >= 0 &&
               state.measuredMarksDrawn <= plots * static_cast<int>(f.points.size()));
    return 0;
}
