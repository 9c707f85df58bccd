#include "TestSupport.h"

#include "draw/PlotViewport.h"
#include "draw/ShiftJis.h"
#include "graph/GraphDescriptor.h"
#include "model/Amplifier.h"
#include "plot/BodeCurves.h"
#include "plot/Response.h"
#include "shell/DisplayState.h"

namespace morvant::testing {

void resetProgramState() {
    displayState = DisplayState{};
    initColourSlots();
    graphDescriptor = GraphDescriptor{};
    singleViewport = PlotViewport{};
    upperViewport = PlotViewport{};
    lowerViewport = PlotViewport{};
    sweepState = SweepState{};
    unwrapState = UnwrapState{};
    amplifierDerived = AmplifierDerived{};
    feedbackRatio = 0.0;
    complexFrequency = Complex{};
    lastResponse = Complex{};
    sweepPointObserver = nullptr;
}

std::string sjis(const char* utf8) { return toSjis(utf8); }

}  // namespace morvant::testing
