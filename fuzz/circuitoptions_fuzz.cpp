// The renderer's circuit options with any values, applied one after another as
// a command line would: a refused value changes nothing and gets one line
// naming its option; an accepted one leaves a circuit that can be drawn and
// saved exactly.
//
// Input: option values separated by '\n'; the first byte of each picks the
// option (its value modulo 4: --set, --feedback, --sweep, --scenario), the rest
// is the value.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "scenario/CircuitFields.h"
#include "scenario/CircuitOptions.h"
#include "scenario/ScenarioFile.h"

using namespace morvant;

namespace {

bool applyScenario(std::string_view value, Circuit& c, std::string& error) {
    return applyScenarioOption("fuzz.json", value, c, error);
}

struct Option {
    const char* name;
    bool (*apply)(std::string_view, Circuit&, std::string&);
};
constexpr Option kOptions[] = {
    {"--set", applySetOption},
    {"--feedback", applyFeedbackOption},
    {"--sweep", applySweepOption},
    {"--scenario", applyScenario},
};

void applyOne(std::string_view piece, Circuit& circuit) {
    if (piece.empty()) return;
    const Option& option = kOptions[static_cast<unsigned char>(piece.front()) % 4];
    const Circuit before = circuit;
    std::string error;
    if (!option.apply(piece.substr(1), circuit, error)) {
        FUZZ_CHECK(circuit == before);
        FUZZ_CHECK(error.rfind(option.name, 0) == 0);
        for (char c : error) FUZZ_CHECK(static_cast<unsigned char>(c) >= 0x20);
        return;
    }
    FUZZ_CHECK(error.empty());
    FUZZ_CHECK(checkCircuit(circuit).empty());
    const ScenarioRead back = readScenario(writeScenario(circuit));
    FUZZ_CHECK(back.ok);
    FUZZ_CHECK(back.circuit == circuit);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    Circuit circuit = designCircuit();
    while (!input.empty()) {
        std::size_t end = input.find('\n');
        applyOne(input.substr(0, end), circuit);
        if (end == std::string_view::npos) break;
        input.remove_prefix(end + 1);
    }
    return 0;
}
