// The netlists from any circuit values: either spiceInputProblem refuses them
// with a one-line message, or both netlists are well formed, every value is
// written as a plain number that reads back as the same double, and the
// analysis stays within the point count asked for.
//
// Input, little-endian, missing bytes read as zero:
//   0  the eight amplifier constants, in AmplifierConstants order   doubles, any bits
//  64  the six feedback ratios                                      doubles, any bits
// 112  freqMin, freqMax                                             doubles, any bits
// 128  pointCount                                                   int32
// 132  shown curves                                                 bit i for curve i

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "spice/Netlist.h"
#include "text/DoubleChars.h"

using namespace morvant;

namespace {

struct Reader {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t at = 0;
    template <typename T>
    T next() {
        T value{};
        unsigned char bytes[sizeof(T)] = {};
        for (std::size_t i = 0; i < sizeof(T) && at < size; ++i) bytes[i] = data[at++];
        std::memcpy(&value, bytes, sizeof(T));
        return value;
    }
};

Circuit circuitFrom(const std::uint8_t* data, std::size_t size) {
    Reader in{data, size};
    Circuit c;
    AmplifierConstants& k = c.amplifier;
    for (double* field : {&k.couplingCapacitance, &k.drainResistor, &k.transconductance, &k.drainResistance,
                          &k.gateResistor, &k.drainSourceCapacitance, &k.gateSourceCapacitance,
                          &k.gateDrainCapacitance})
        *field = in.next<double>();
    for (FeedbackCurve& curve : c.curves) curve.ratio = in.next<double>();
    c.sweep.freqMin = in.next<double>();
    c.sweep.freqMax = in.next<double>();
    c.sweep.pointCount = in.next<std::int32_t>();
    const std::uint8_t shown = in.next<std::uint8_t>();
    for (int i = 0; i < kCurveCount; ++i) c.curves[i].shown = (shown >> i) & 1;
    return c;
}

// Every line printable ASCII, no comma outside comments; the title first, ".end" last; every element's
// last word a plain number that reads back exactly.
void checkNetlist(const std::string& netlist, const Circuit& c) {
    FUZZ_CHECK(!netlist.empty() && netlist.back() == '\n');
    std::istringstream in(netlist);
    std::string line, last;
    std::getline(in, line);
    FUZZ_CHECK(line.rfind("Morvant: ", 0) == 0);
    std::size_t numbers = 0;
    while (std::getline(in, line)) {
        for (char ch : line) FUZZ_CHECK(ch >= ' ' && ch <= '~');
        last = line;
        if (line.empty() || line[0] == '*') continue;
        FUZZ_CHECK(line.find(',') == std::string::npos);  // no locale's decimal comma
        if (line[0] == '.' || line[0] == 'X' || line.rfind("VIN ", 0) == 0) continue;
        const std::string value = line.substr(line.rfind(' ') + 1);
        double read = 0.0;
        const auto r = fromChars(value.data(), value.data() + value.size(), read);
        FUZZ_CHECK(r.ec == std::errc() && r.ptr == value.data() + value.size());
        FUZZ_CHECK(spiceNumber(read) == value);
        ++numbers;
    }
    FUZZ_CHECK(last == ".end");
    FUZZ_CHECK(numbers >= 7 + shownCurves(c).size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Circuit c = circuitFrom(data, size);
    if (const auto problem = spiceInputProblem(c)) {
        FUZZ_CHECK(!problem->english.empty() && problem->english.find('\n') == std::string::npos);
        FUZZ_CHECK(!problem->japanese.empty());
        return 0;
    }
    // Bounded work for the simulator: about the sweep's points, at most one a decade.
    const AcSweep sweep = acSweepFor(c.sweep);
    FUZZ_CHECK(sweep.pointsPerDecade >= 1 && sweep.pointsPerDecade <= 1000000);
    const double decades = std::log10(c.sweep.freqMax) - std::log10(c.sweep.freqMin);
    FUZZ_CHECK(sweep.pointsPerDecade * decades <= c.sweep.pointCount + decades + 1.0);
    // Never a sweep ngspice cannot finish.
    FUZZ_CHECK(acSweepFinishes(sweep));
    checkNetlist(modelNetlist(c), c);
    checkNetlist(fullCircuitNetlist(c), c);
    return 0;
}
