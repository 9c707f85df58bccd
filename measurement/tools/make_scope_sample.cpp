// Writes docs/scope-sample.csv: a SYNTHETIC oscilloscope capture of the classic
// circuit's output at 1 % feedback driven by a 100 Hz square wave, for trying
// the oscilloscope file reader without a lab. Every number comes from a fixed
// seed, so the file is the same on every run (a test checks the committed file
// against this program).
//
//   morvant-scope-sample FILE          # writes FILE
//   morvant-scope-sample --check FILE  # exit 1 unless FILE is what it would write
//
// What it does: the model's steady-state answer to a square wave of 0.1 V
// amplitude at 100 Hz (model/SquareWave.h) is sampled every 20 us over two
// periods from -5 ms to 15 ms, as a scope triggered near the input's rising edge
// records it; the input's rising edge sits kEdgeDelayS after the scope's t = 0
// (a trigger never lands exactly on it). Gaussian noise with a standard
// deviation of kNoiseV is added and the voltage written with 4 significant
// digits; the times are written with 6. The random numbers come from
// std::mt19937_64 (its sequence is fixed by the C++ standard) through the
// Box-Muller transform written out here, since the standard distributions may
// differ between libraries. The file starts with a block of settings lines as
// scopes write them.

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

#include "measurement/ScopeSample.h"
#include "model/Circuit.h"
#include "model/PoleZero.h"
#include "model/SquareWave.h"
#include "text/DoubleChars.h"

namespace {

using namespace morvant;

class Noise {
public:
    double uniform() { return (static_cast<double>(engine_() >> 11) + 1.0) * 0x1p-53; }
    double gaussian() {
        const double radius = std::sqrt(-2.0 * std::log(uniform()));
        return radius * std::cos(2.0 * 3.14159265358979323846 * uniform());
    }

private:
    std::mt19937_64 engine_{kScopeSampleSeed};
};

std::string general(double value, int digits) {
    std::array<char, 40> buffer{};
    const auto r = toChars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::scientific,
                           digits - 1);
    return std::string(buffer.data(), r.ptr);
}

std::string sample() {
    const Circuit circuit = designCircuit();
    const SquareWaveResponse response(
        gainPolynomial(circuit.amplifier, deriveAmplifier(circuit.amplifier), kScopeSampleRatio), kScopeSampleHz,
        kScopeSampleAmplitudeV);
    Noise noise;
    std::string out;
    out += "Model,SYNTHETIC (not a measurement; made by measurement/tools/make_scope_sample.cpp, seed " +
           std::to_string(kScopeSampleSeed) + ")\n";
    out += "Note,the classic circuit at 1 % feedback; 0.1 V 100 Hz square wave in; Gaussian noise 5 mV rms\n";
    out += "Sample Interval," + general(kScopeSampleIntervalS, 3) + "\n";
    out += "Record Length," + std::to_string(kScopeSampleCount) + "\n";
    out += "Time (s),CH2 (V)\n";
    for (int i = 0; i < kScopeSampleCount; ++i) {
        const double t = kScopeSampleStartS + i * kScopeSampleIntervalS;
        const double v = response.steady(t - kScopeSampleEdgeDelayS) + kScopeSampleNoiseV * noise.gaussian();
        out += general(t, 6) + "," + general(v, 4) + "\n";
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    const bool check = argc == 3 && std::string(argv[1]) == "--check";
    if (!(argc == 2 || check)) {
        std::fprintf(stderr, "usage: %s [--check] FILE\n", argv[0]);
        return 2;
    }
    const std::string path = argv[argc - 1];
    const std::string text = sample();
    if (check) {
        std::ifstream in(path, std::ios::binary);
        const std::string existing((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (existing == text) return 0;
        std::fprintf(stderr, "%s is not what %s writes; run it again to update the file\n", path.c_str(), argv[0]);
        return 1;
    }
    std::ofstream outFile(path, std::ios::binary | std::ios::trunc);
    outFile << text;
    outFile.close();
    return outFile ? 0 : 1;
}
