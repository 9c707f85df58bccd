// Scenario files with any bytes: readScenario never fails silently, and a file
// it accepts describes a circuit that writes and reads back unchanged.
//
// Input: the file's bytes.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "scenario/CircuitFields.h"
#include "scenario/ScenarioFile.h"

using namespace morvant;

namespace {

bool isOneLine(const std::string& s) {
    for (char c : s)
        if (static_cast<unsigned char>(c) < 0x20) return false;
    return !s.empty();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const ScenarioRead read = readScenario(bytes);
    if (!read.ok) {
        FUZZ_CHECK(isOneLine(read.error.english));
        FUZZ_CHECK(!read.error.japanese.empty());
        return 0;
    }
    FUZZ_CHECK(checkCircuit(read.circuit).empty());
    const std::string written = writeScenario(read.circuit);
    const ScenarioRead again = readScenario(written);
    FUZZ_CHECK(again.ok);
    FUZZ_CHECK(again.circuit == read.circuit);
    FUZZ_CHECK(writeScenario(again.circuit) == written);
    return 0;
}
