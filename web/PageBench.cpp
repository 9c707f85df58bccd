/*
 * Times the drawing pass inside the page. One untimed paint onto a discarding surface uses the
 * choices as constructed and fills `state`. Then `runs` timed paints of the chosen analysis go
 * onto one recording surface, cleared before each, and the mean is returned.
 */
#include "web/PageBench.h"

#include <algorithm>
#include <chrono>

#include "draw/DiscardingSurface.h"
#include "draw/HeadlessLink.h"
#include "draw/RecordingSurface.h"
#include "pass/PaintPass.h"

namespace morvant {

double recordingPassMilliseconds(Analysis analysis, int runs) {
    // A zero or negative count becomes one run, so the division at the end never divides by zero.
    runs = std::max(runs, 1);
    // A window that neither beeps nor flashes, as the native benchmark's.
    HeadlessLink quietWindow({960, 720}, nullptr);
    PassChoices choices;
    CurveState state;
    {
        DiscardingSurface scratch;
        PassOwner owner{choices, state, &quietWindow, {}};
        paintAnalysis(scratch, owner);
    }
    choices.analysis = analysis;
    RecordingSurface surface;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < runs; ++i) {
        surface.clear();
        PassOwner owner{choices, state, &quietWindow, {}};
        paintAnalysis(surface, owner);
    }
    // Only the loop is timed; the warm-up paint and the surface's construction stay outside it.
    const std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - start;
    return spent.count() / runs;
}

}  // namespace morvant
