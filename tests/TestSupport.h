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
