#pragma once
// How the synthetic oscilloscope sample docs/scope-sample.csv was made
// (measurement/tools/make_scope_sample.cpp writes it): what a reader of the
// sample needs to compare it with the model.

#include <cstdint>

namespace morvant {

inline constexpr std::uint64_t kScopeSampleSeed = 20261213;
inline constexpr double kScopeSampleRatio = 0.01;        // feedback ratio
inline constexpr double kScopeSampleHz = 100.0;          // square-wave frequency
inline constexpr double kScopeSampleAmplitudeV = 0.1;    // input amplitude
inline constexpr double kScopeSampleStartS = -5e-3;      // first sample's time
inline constexpr double kScopeSampleIntervalS = 20e-6;
inline constexpr int kScopeSampleCount = 1000;           // two periods
inline constexpr double kScopeSampleEdgeDelayS = 0.37e-3; // input's rising edge after the scope's t = 0
inline constexpr double kScopeSampleNoiseV = 5e-3;       // standard deviation

}  // namespace morvant
