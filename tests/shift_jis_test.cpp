// The Shift-JIS converter against glibc's iconv ("CP932"), which it was made
// from: every code point, every byte and pair, and every short run of bytes
// from the classes UTF-8 and CP932 tell apart, converted alike. The reference
// below is how the program converted through iconv, unconvertible input and all.

#include "text/ShiftJis.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <cerrno>
#include <string>
#include <string_view>
#include <vector>

namespace morvant {
namespace {

using namespace std::literals;

class IconvReference {
public:
    IconvReference(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~IconvReference() { iconv_close(cd_); }
    IconvReference(const IconvReference&) = delete;
    IconvReference& operator=(const IconvReference&) = delete;

    bool works() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

    // As much as converts; an unconvertible sequence gives `replacement` and
    // skips `skipBytes(rest)` bytes.
    template <typename Skip>
    std::string run(std::string_view input, std::string_view replacement, Skip skipBytes) {
        std::string out;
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

std::string iconvToSjis(std::string_view utf8) {
    static IconvReference reference("CP932", "UTF-8");
    return reference.run(utf8, "?", utf8SequenceLength);
}

std::string iconvSjisToUtf8(std::string_view sjis) {
    static IconvReference reference("UTF-8", "CP932");
    return reference.run(sjis, "\xEF\xBF\xBD", [](std::string_view) { return size_t{1}; });
}

std::string utf8Of(char32_t c) {
    std::string s;
    if (c < 0x80) {
        s += static_cast<char>(c);
    } else if (c < 0x800) {
        s += static_cast<char>(0xC0 | (c >> 6));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        s += static_cast<char>(0xE0 | (c >> 12));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | (c >> 18));
        s += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (c & 0x3F));
    }
    return s;
}

std::string hex(std::string_view bytes) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string s;
    for (char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        s += kHex[b >> 4];
        s += kHex[b & 15];
        s += ' ';
    }
    return s;
}

// Every string of `length` bytes from `alphabet`.
std::vector<std::string> strings(std::string_view alphabet, int length) {
    std::vector<std::string> all = {""};
    for (int i = 0; i < length; ++i) {
        std::vector<std::string> longer;
        for (const std::string& s : all)
            for (char c : alphabet) longer.push_back(s + c);
        all = std::move(longer);
    }
    return all;
}

std::string everyByte() {
    std::string bytes;
    for (int b = 0; b < 256; ++b) bytes += static_cast<char>(b);
    return bytes;
}

TEST(ShiftJis, KnownCharactersConvertBothWays) {
    struct Case {
        const char* name;
        std::string_view utf8, sjis;
    };
    const Case cases[] = {
        {"ASCII with the backslash and tilde as themselves", "a\\~", "a\\~"},
        {"katakana", "ア", "\x83\x41"},
        {"half-width katakana in one byte", "ｱ", "\xB1"},
        {"kanji", "周波数", "\x8E\xFC\x94\x67\x90\x94"},
        {"the full-width tilde of Windows", "～", "\x81\x60"},
        {"an NEC circled digit", "①", "\x87\x40"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(toSjis(c.utf8), c.sjis);
        EXPECT_EQ(sjisToUtf8(c.sjis), c.utf8);
    }
    EXPECT_EQ(toSjis("a\xE2\x82\xAC" "b"), "a?b");             // the euro sign has no form
    EXPECT_EQ(toSjis("\xE3\x81" "ab"), "?b");                  // a cut sequence skips what its lead announced
    EXPECT_EQ(sjisToUtf8("\x83" "A\x83"), "\xE3\x82\xA2\xEF\xBF\xBD");  // a lead byte at the end
}

TEST(ShiftJis, EveryCodePointConvertsAsIconvDoes) {
    if (!IconvReference("CP932", "UTF-8").works()) GTEST_SKIP() << "this C library's iconv has no CP932";
    // The conversion of a character does not depend on its neighbours, so a
    // block converts as one string; a block that differs is shown character by character.
    for (char32_t block = 0; block <= 0x10FFFF; block += 0x100) {
        if (block >= 0xD800 && block <= 0xDFFF) continue;
        std::string text;
        for (char32_t c = block; c < block + 0x100; ++c) text += utf8Of(c);
        if (toSjis(text) == iconvToSjis(text)) continue;
        for (char32_t c = block; c < block + 0x100; ++c)
            ASSERT_EQ(hex(toSjis(utf8Of(c))), hex(iconvToSjis(utf8Of(c)))) << "U+" << std::hex << std::uppercase << static_cast<unsigned>(c);
    }
}

TEST(ShiftJis, EveryByteAndPairConvertsAsIconvDoes) {
    if (!IconvReference("UTF-8", "CP932").works()) GTEST_SKIP() << "this C library's iconv has no CP932";
    const std::string bytes = everyByte();
    for (const std::string& s : strings(bytes, 1)) ASSERT_EQ(hex(sjisToUtf8(s)), hex(iconvSjisToUtf8(s))) << hex(s);
    for (const std::string& s : strings(bytes, 2)) ASSERT_EQ(hex(sjisToUtf8(s)), hex(iconvSjisToUtf8(s))) << hex(s);
    // Three bytes from each class: ASCII, lead bytes (both ranges and their
    // edges), half-width katakana, trail-only bytes, and the unused ones.
    const std::string_view classes = "\x00\x3F\x40\x7E\x7F\x80\x81\x9F\xA0\xA1\xDF\xE0\xEF\xF0\xF9\xFA\xFC\xFD\xFF"sv;
    for (const std::string& s : strings(classes, 3))
        ASSERT_EQ(hex(sjisToUtf8(s)), hex(iconvSjisToUtf8(s))) << hex(s);
    for (const std::string& s : strings(bytes, 2)) {
        const std::string text = "\x83" + s + "A";
        ASSERT_EQ(hex(sjisToUtf8(text)), hex(iconvSjisToUtf8(text))) << hex(text);
    }
}

TEST(ShiftJis, BrokenUtf8ConvertsAsIconvDoes) {
    if (!IconvReference("CP932", "UTF-8").works()) GTEST_SKIP() << "this C library's iconv has no CP932";
    const std::string bytes = everyByte();
    for (const std::string& s : strings(bytes, 1)) ASSERT_EQ(hex(toSjis(s)), hex(iconvToSjis(s))) << hex(s);
    for (const std::string& s : strings(bytes, 2)) ASSERT_EQ(hex(toSjis(s)), hex(iconvToSjis(s))) << hex(s);
    // Up to four bytes from each class: ASCII, continuation bytes (the edges
    // that make a sequence overlong, a surrogate or beyond U+10FFFF), the
    // leads of two, three and four bytes and the bytes that lead nothing.
    const std::string classes = "A\x80\x8F\x90\x9F\xA0\xBF\xC0\xC1\xC2\xDF\xE0\xE3\xED\xEF\xF0\xF4\xF5\xF8\xFF";
    for (int length = 3; length <= 4; ++length)
        for (const std::string& s : strings(classes, length)) {
            ASSERT_EQ(hex(toSjis(s)), hex(iconvToSjis(s))) << hex(s);
            const std::string text = "a" + s + "\xE3\x81\x82";  // before あ
            ASSERT_EQ(hex(toSjis(text)), hex(iconvToSjis(text))) << hex(text);
        }
}

}  // namespace
}  // namespace morvant
