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

namespace morvant::testing {

void DrawingTest::SetUp() {
    ProgramStateTest::SetUp();
    displayState.dc = &surface;
    displayState.mainWindow = &window;
}

std::vector<std::string> DrawingTest::linesWith(std::initializer_list<std::string_view> fragments) const {
    std::vector<std::string> found;
    for (const std::string& line : surface.lines()) {
        bool all = true;
        for (std::string_view f : fragments) all = all && line.find(f) != std::string::npos;
        if (all) found.push_back(line);
    }
    return found;
}

bool DrawingTest::hasLine(std::string_view exactLine) const {
    for (const std::string& line : surface.lines())
        if (line == exactLine) return true;
    return false;
}

size_t DrawingTest::countOp(std::string_view op) const {
    std::string key = "{\"op\":\"" + std::string(op) + "\"";
    return linesWith({key}).size();
}

}  // namespace morvant::testing
