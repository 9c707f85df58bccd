#include "text/ShiftJis.h"

#include <iconv.h>

#include <cerrno>

namespace morvant {
namespace {

class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Converter() {
        if (cd_ != reinterpret_cast<iconv_t>(-1)) iconv_close(cd_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Converts as much as possible; on an unconvertible sequence appends
    // `replacement` and skips `skipBytes(input)` bytes.
    template <typename Skip>
    std::string run(std::string_view input, std::string_view replacement, Skip skipBytes) {
        std::string out;
        if (cd_ == reinterpret_cast<iconv_t>(-1)) return std::string(input);
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        char* in = const_cast<char*>(input.data());
        size_t inLeft = input.size();
        char buffer[256];
        while (inLeft > 0) {
            char* outPtr = buffer;
            size_t outLeft = sizeof buffer;
            size_t rc = iconv(cd_, &in, &inLeft, &outPtr, &outLeft);
            out.append(buffer, static_cast<size_t>(outPtr - buffer));
            if (rc == static_cast<size_t>(-1) && errno != E2BIG) {
                out.append(replacement);
                size_t skip = skipBytes(std::string_view(in, inLeft));
                in += skip;
                inLeft -= skip;
                iconv(cd_, nullptr, nullptr, nullptr, nullptr);
            }
        }
        return out;
    }

private:
    iconv_t cd_;
};

size_t utf8SequenceLength(std::string_view s) {
    unsigned char lead = static_cast<unsigned char>(s[0]);
    size_t n = lead < 0x80 ? 1 : lead < 0xe0 ? 2 : lead < 0xf0 ? 3 : 4;
    return n < s.size() ? n : s.size();
}

}  // namespace

std::string toSjis(std::string_view utf8) {
    static thread_local Converter converter("CP932", "UTF-8");
    return converter.run(utf8, "?", utf8SequenceLength);
}

std::string sjisToUtf8(std::string_view sjis) {
    static thread_local Converter converter("UTF-8", "CP932");
    return converter.run(sjis, "\xEF\xBF\xBD", [](std::string_view) { return size_t{1}; });
}

}  // namespace morvant
