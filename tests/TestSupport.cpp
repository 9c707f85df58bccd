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

std::vector<std::string> DrawingTest::drawListLines() const {
    std::vector<std::string> out;
    out.reserve(surface.ops().size());
    for (const DrawOp& op : surface.ops()) out.push_back(drawOpLine(op));
    return out;
}

std::vector<std::string> DrawingTest::linesWith(std::initializer_list<std::string_view> fragments) const {
    std::vector<std::string> found;
    for (const std::string& line : drawListLines()) {
        bool all = true;
        for (std::string_view f : fragments) all = all && line.find(f) != std::string::npos;
        if (all) found.push_back(line);
    }
    return found;
}

bool DrawingTest::hasLine(std::string_view exactLine) const {
    for (const std::string& line : drawListLines())
        if (line == exactLine) return true;
    return false;
}

size_t DrawingTest::countOp(std::string_view op) const {
    std::string key = "{\"op\":\"" + std::string(op) + "\"";
    return linesWith({key}).size();
}

void DrawingTest::paint() { paintWindow(surface); }

void DrawingTest::print(double scaleX, double scaleY) {
    WindowState& ws = mainWindowState;
    PassOwner owner{ws.choices, ws.pass, ws.window, {}, &ws.extras};
    printAnalysis(surface, scaleX, scaleY, owner, ws.circuit);
}

}  // namespace morvant::testing
