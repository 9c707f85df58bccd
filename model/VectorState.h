#pragma once
// Library code that uses 256-bit AVX instructions may return with the upper
// halves of the vector registers still in use (Qt's application start-up does,
// for one). On many x86 processors every plain SSE instruction after that pays
// for merging with those halves, and the double arithmetic of a drawing pass,
// libm's included, runs several times slower. One `vzeroupper` at the start of
// a pass clears them; it changes no value the program holds.

namespace morvant {

inline void clearUpperVectorState() {
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
    static const bool hasAvx = __builtin_cpu_supports("avx");
    if (hasAvx) asm volatile("vzeroupper");
#endif
}

}  // namespace morvant
