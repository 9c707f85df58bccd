#include "TestSupport.h"

#include "text/ShiftJis.h"

namespace morvant::testing {

void resetProgramState() { mainWindowState = WindowState{}; }

std::string sjis(const char* utf8) { return toSjis(utf8); }

}  // namespace morvant::testing

namespace morvant::testing {

void DrawingTest::SetUp() {
    ProgramStateTest::SetUp();
    mainWindowState.window = &window;
}

void DrawingTest::paint() { paintWindow(surface); }

void DrawingTest::print(double scaleX, double scaleY) {
    WindowState& ws = mainWindowState;
    PassOwner owner{ws.choices, ws.pass, ws.window, {}, &ws.extras};
    printAnalysis(surface, scaleX, scaleY, owner, ws.circuit);
}

}  // namespace morvant::testing
