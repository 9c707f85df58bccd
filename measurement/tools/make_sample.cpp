// Writes docs/measurement-sample.csv: a SYNTHETIC measurement of the classic
// circuit at 1 % feedback, for trying the measurement file and the comparison
// without a lab. Every number comes from a fixed seed, so the file is the same
// on every run (a test checks the committed file against this program).
//
//   morvant-measurement-sample FILE          # writes FILE
//   morvant-measurement-sample --check FILE  # exit 1 unless FILE is what it would write
//
// What it does: each of the eight component values is moved by a factor drawn
// uniformly within +-5 % (the tolerance); the circuit so changed is evaluated at
// 30 frequencies spaced evenly on a log scale from 0.1 Hz to 10 MHz (the sweep),
// written with 4 significant digits and the program's prefix letters; Gaussian
// noise with a standard deviation of 0.3 dB is added to the gain and of 2 degrees
// to the phase, which is then written within +-180 degrees as an oscilloscope
// reports it. The random numbers come from std::mt19937_64 (its sequence is fixed
// by the C++ standard) through the Box-Muller transform written out here, since
// the standard distributions may differ between libraries.

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>

#include "measurement/Comparison.h"
#include "model/Circuit.h"
#include "text/DoubleChars.h"

namespace {

using namespace morvant;

constexpr std::uint64_t kSeed = 20261212;
constexpr double kTolerance = 0.05;     // each component within +-5 %
constexpr double kGainNoiseDb = 0.3;    // standard deviation
constexpr double kPhaseNoiseDeg = 2.0;  // standard deviation
constexpr int kPoints = 30;
constexpr double kBeta = 0.01;

class Noise {
public:
    // In (0, 1]: never 0, so the logarithm below is finite.
    double uniform() { return (static_cast<double>(engine_() >> 11) + 1.0) * 0x1p-53; }
    double gaussian() {
        const double radius = std::sqrt(-2.0 * std::log(uniform()));
        return radius * std::cos(2.0 * 3.14159265358979323846 * uniform());
    }

private:
    std::mt19937_64 engine_{kSeed};
};

std::string general(double value, int digits) {
    std::array<char, 40> buffer{};
    const auto r =
        toChars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::general, digits);
    return std::string(buffer.data(), r.ptr);
}

std::string fixed(double value, int decimals) {
    std::array<char, 40> buffer{};
    const auto r =
        toChars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed, decimals);
    return std::string(buffer.data(), r.ptr);
}

// `hz` rounded to 4 significant digits, as text with a prefix letter ("1.887k")
// and as the double a reader of that text gets.
struct Frequency {
    std::string text;
    double hz;
};

Frequency roundedFrequency(double hz) {
    std::array<char, 40> buffer{};
    const auto r = toChars(buffer.data(), buffer.data() + buffer.size(), hz, std::chars_format::scientific, 3);
    const std::string scientific(buffer.data(), r.ptr);  // "1.887e+03"
    Frequency f;
    fromChars(scientific.data(), scientific.data() + scientific.size(), f.hz);
    const std::size_t e = scientific.find('e');
    const int exponent = std::stoi(scientific.substr(e + 1));
    const std::string digits = scientific.substr(0, 1) + scientific.substr(2, e - 2);  // "1887"
    const int group = exponent >= 0 ? exponent / 3 * 3 : -((-exponent + 2) / 3 * 3);
    const std::size_t whole = static_cast<std::size_t>(exponent - group + 1);
    std::string mantissa = digits.substr(0, whole) + "." + digits.substr(whole);
    while (mantissa.back() == '0') mantissa.pop_back();
    if (mantissa.back() == '.') mantissa.pop_back();
    const char* letter = group == -3 ? "m" : group == 0 ? "" : group == 3 ? "k" : group == 6 ? "M" : "?";
    f.text = mantissa + letter;
    return f;
}

double wrapped(double deg) {
    while (deg > 180.0) deg -= 360.0;
    while (deg <= -180.0) deg += 360.0;
    return deg;
}

std::string sample() {
    Noise noise;
    Circuit circuit = designCircuit();
    AmplifierConstants& k = circuit.amplifier;
    struct Part {
        const char* name;
        double* value;
        const char* unit;
    };
    const Part parts[] = {{"C_c", &k.couplingCapacitance, "F"},    {"R_D", &k.drainResistor, "ohm"},
                          {"gm", &k.transconductance, "S"},        {"r_d", &k.drainResistance, "ohm"},
                          {"R_G", &k.gateResistor, "ohm"},         {"C_ds", &k.drainSourceCapacitance, "F"},
                          {"C_gs", &k.gateSourceCapacitance, "F"}, {"C_gd", &k.gateDrainCapacitance, "F"}};
    std::string partsLine;
    for (const Part& p : parts) {
        *p.value = *p.value * (1.0 + kTolerance * (2.0 * noise.uniform() - 1.0));
        partsLine += std::string(partsLine.empty() ? "" : ", ") + p.name + " = " + general(*p.value, 4) + " " + p.unit;
    }

    std::string out;
    out += "# 合成データです（実測ではありません）。測定データの読込みと理論との比較を試すための見本です。\n";
    out += "# SYNTHETIC DATA, not a measurement: a sample for trying the measurement file and the comparison.\n";
    out += "# 回路: 標準の回路、帰還率 1 %。部品の値はそれぞれ ±5 % の範囲で一様に選んで変えてあります:\n";
    out += "# Circuit: the classic circuit at 1 % feedback, each component moved uniformly within +-5 %:\n";
    out += "#   " + partsLine + "\n";
    out += "# 雑音: 利得に標準偏差 0.3 dB、位相に標準偏差 2 度の正規分布の雑音を加えてあります。\n";
    out += "# Noise: Gaussian, standard deviation 0.3 dB on the gain and 2 degrees on the phase.\n";
    out +=
        "# 周波数: 0.1 Hz から 10 MHz まで対数で等間隔に 30 点（有効数字 4 桁）。位相は ±180 "
        "度の範囲で書いています。\n";
    out +=
        "# Frequencies: 30, evenly spaced on a log scale from 0.1 Hz to 10 MHz (4 significant digits); phase within "
        "+-180.\n";
    out += "# 作成 / made by: measurement/tools/make_sample.cpp, seed " + std::to_string(kSeed) + "\n";
    out += "周波数 [Hz], 利得 [dB], 位相 [deg]\n";
    for (int i = 0; i < kPoints; ++i) {
        const Frequency f = roundedFrequency(0.1 * std::pow(10.0, 8.0 * i / (kPoints - 1)));
        const GainPhase m = convertResponse(closedLoopGain(circuit, kBeta, f.hz));
        const double gain = m.gainDb + kGainNoiseDb * noise.gaussian();
        const double phase = wrapped(m.phaseDeg + kPhaseNoiseDeg * noise.gaussian());
        out += f.text + ", " + fixed(gain, 2) + ", " + fixed(phase, 1) + "\n";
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
