// Writes text/ShiftJisTables.inc, the tables text/ShiftJis.cpp converts with:
// code page 932 as glibc's iconv ("CP932") has it, taken once from iconv so
// that the program converts the same on a C library without CP932 (the
// browser build's). tests/shift_jis_test.cpp holds the converter to iconv.
//
//   morvant-cp932-tables FILE   # writes FILE
//
// What it asks iconv: every single byte and every pair of a lead byte with a
// trail byte from CP932 to UTF-32, and every code point (surrogates aside)
// from UTF-32 to CP932. The pairs go into one row of 16-bit code points per
// lead byte; the code points into runs of 16-bit CP932 codes (a byte below
// 0x100, a pair as lead * 256 + trail), a run going on over gaps of fewer
// than kLongestGap code points without a form, so the empty stretches of the
// code space take no room.

#include <iconv.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr std::uint16_t kNone = 0xFFFF;     // no character, no form
constexpr std::uint16_t kNothing = 0xFFFE;  // a form of no bytes (glibc drops the tag characters)
constexpr unsigned kFirstTrail = 0x40, kLastTrail = 0xFC;
constexpr char32_t kLongestGap = 8;

[[noreturn]] void fail(const std::string& why) {
    std::fprintf(stderr, "morvant-cp932-tables: %s\n", why.c_str());
    std::exit(1);
}

class Iconv {
public:
    Iconv(const char* to, const char* from) : cd_(iconv_open(to, from)) {
        if (cd_ == reinterpret_cast<iconv_t>(-1)) fail(std::string("iconv has no ") + from + " to " + to);
    }
    ~Iconv() { iconv_close(cd_); }
    Iconv(const Iconv&) = delete;
    Iconv& operator=(const Iconv&) = delete;

    // The whole of `input` converted, or nothing when any of it does not convert.
    bool convert(const std::string& input, std::string& output) {
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        char* in = const_cast<char*>(input.data());
        size_t inLeft = input.size();
        char buffer[64];
        char* out = buffer;
        size_t outLeft = sizeof buffer;
        if (iconv(cd_, &in, &inLeft, &out, &outLeft) == static_cast<size_t>(-1) || inLeft != 0) return false;
        output.assign(buffer, out);
        return true;
    }

private:
    iconv_t cd_;
};

std::string utf32(char32_t c) {
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i) s[static_cast<std::size_t>(i)] = static_cast<char>((c >> (8 * i)) & 0xFF);
    return s;
}

// The one character `bytes` decode to, or kNone.
std::uint16_t decoded(Iconv& toUtf32, const std::string& bytes) {
    std::string out;
    if (!toUtf32.convert(bytes, out)) return kNone;
    if (out.size() != 4) fail("a CP932 sequence gave more than one character");
    char32_t c = 0;
    for (int i = 3; i >= 0; --i) c = (c << 8) | static_cast<unsigned char>(out[static_cast<std::size_t>(i)]);
    if (c >= kNone) fail("a CP932 character beyond U+FFFE");
    return static_cast<std::uint16_t>(c);
}

void writeValues(std::ofstream& out, const std::vector<std::uint16_t>& values) {
    for (std::size_t i = 0; i < values.size(); ++i) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "0x%04X,", values[i]);
        out << (i % 12 == 0 ? "\n   " : "") << ' ' << hex;
    }
    out << '\n';
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) fail("usage: morvant-cp932-tables FILE");
    Iconv toUtf32("UTF-32LE", "CP932");
    Iconv fromUtf32("CP932", "UTF-32LE");

    std::vector<std::uint16_t> single(256);
    for (unsigned b = 0; b < 256; ++b) single[b] = decoded(toUtf32, std::string(1, static_cast<char>(b)));
    std::vector<std::uint16_t> leadRow(256, 0);
    std::vector<std::uint16_t> pairs;
    for (unsigned lead = 0; lead < 256; ++lead) {
        if (single[lead] != kNone) continue;  // a character alone, whatever follows
        std::vector<std::uint16_t> row;
        bool any = false;
        for (unsigned trail = kFirstTrail; trail <= kLastTrail; ++trail) {
            const std::uint16_t c = decoded(toUtf32, {static_cast<char>(lead), static_cast<char>(trail)});
            row.push_back(c);
            any = any || c != kNone;
        }
        if (!any) continue;
        for (unsigned trail = 0; trail < 256; ++trail)
            if ((trail < kFirstTrail || trail > kLastTrail) &&
                decoded(toUtf32, {static_cast<char>(lead), static_cast<char>(trail)}) != kNone)
                fail("a trail byte outside 0x40..0xFC");
        pairs.insert(pairs.end(), row.begin(), row.end());
        leadRow[lead] = static_cast<std::uint16_t>(pairs.size() / row.size());  // its row + 1
    }

    struct Run {
        char32_t first = 0;
        std::size_t offset = 0;
        std::vector<std::uint16_t> codes;
    };
    std::vector<Run> runs;
    std::vector<std::uint16_t> codes;
    char32_t lastWithForm = 0;
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF) continue;
        std::string out;
        if (!fromUtf32.convert(utf32(c), out)) continue;
        if (out.size() > 2) fail("a code point with a CP932 form of more than 2 bytes");
        const auto code = static_cast<std::uint16_t>(
            out.empty()       ? kNothing
            : out.size() == 1 ? static_cast<unsigned char>(out[0])
                              : static_cast<unsigned char>(out[0]) * 256u + static_cast<unsigned char>(out[1]));
        if (!out.empty() && code >= kNothing) fail("a CP932 form 0xFFFE or 0xFFFF");
        if (runs.empty() || c - lastWithForm > kLongestGap) {
            runs.push_back({c, codes.size(), {}});
        } else {
            for (char32_t gap = lastWithForm + 1; gap < c; ++gap) codes.push_back(kNone);
        }
        codes.push_back(code);
        lastWithForm = c;
    }

    std::ofstream out(argv[1], std::ios::binary);
    out << "// Generated by text/tools/make_cp932_tables.cpp from glibc's iconv \"CP932\"; do not edit.\n\n"
        << "// The character of each byte alone (U+FFFF: none).\n"
        << "constexpr std::uint16_t kSingleByte[256] = {";
    writeValues(out, single);
    out << "};\n\n// Each lead byte's row in kPairs plus one (0: not a lead byte).\n"
        << "constexpr std::uint16_t kLeadRow[256] = {";
    writeValues(out, leadRow);
    out << "};\n\n// The character of each lead byte with each trail byte 0x" << std::hex << kFirstTrail << "..0x"
        << kLastTrail << std::dec << " (U+FFFF: none).\n"
        << "constexpr unsigned kFirstTrail = 0x" << std::hex << kFirstTrail << ", kLastTrail = 0x" << kLastTrail
        << std::dec << ";\nconstexpr std::uint16_t kPairs[] = {";
    writeValues(out, pairs);
    out << "};\n\n// Runs of code points from `first` whose CP932 codes start at kCodes[offset]\n"
        << "// (0xFFFF: no form; 0xFFFE: a form of no bytes).\nconstexpr CodeRun kCodeRuns[] = {\n";
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const std::size_t end = i + 1 < runs.size() ? runs[i + 1].offset : codes.size();
        char line[80];
        std::snprintf(line, sizeof line, "    {0x%05X, %zu, %zu},\n", static_cast<unsigned>(runs[i].first),
                      end - runs[i].offset, runs[i].offset);
        out << line;
    }
    out << "};\nconstexpr std::uint16_t kCodes[] = {";
    writeValues(out, codes);
    out << "};\n";
    if (!out) fail(std::string("cannot write ") + argv[1]);
    std::printf("%zu lead bytes, %zu runs, %zu codes\n", pairs.size() / (kLastTrail - kFirstTrail + 1), runs.size(),
                codes.size());
    return 0;
}
