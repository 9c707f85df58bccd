#pragma once
// Shared test helpers: a fresh program state before every test.

#include <gtest/gtest.h>

#include <string>

namespace morvant::testing {

// Puts every process-wide record back to its start-up value (colour slots filled).
void resetProgramState();

// Shift-JIS bytes of a UTF-8 literal, for comparing with the program's texts.
std::string sjis(const char* utf8);

class ProgramStateTest : public ::testing::Test {
protected:
    void SetUp() override { resetProgramState(); }
};

}  // namespace morvant::testing

#include <string_view>
#include <vector>

#include "draw/RecordingSurface.h"

namespace morvant::testing {

// A fresh program drawing onto a recording surface, with a headless window
// that records the completion signal there too.
class DrawingTest : public ProgramStateTest {
protected:
    RecordingSurface surface;
    HeadlessWindow window{{960, 720}, &surface};

    void SetUp() override;
    // Draw-list lines containing every one of the fragments.
    std::vector<std::string> linesWith(std::initializer_list<std::string_view> fragments) const;
    bool hasLine(std::string_view exactLine) const;
    size_t countOp(std::string_view op) const;
};

}  // namespace morvant::testing
