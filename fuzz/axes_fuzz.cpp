// The axis frame with any ranges and axis kinds: every viewport must end in
// drawn axes or a scale error code (1 to 5), never a crash or a hang (run with
// -timeout, as scripts/fuzz does).
//
// Input, little-endian, missing bytes read as zero:
//   0  xMin, xMax, yMin, yMax, xDivisions, yDivisions   six doubles, any bits
//  48  xKind, yKind                                     int8 each
//  50  geometry: 0 the program's two-panel frame, 1 its one-panel frame, 2.. free
//  51  flags: bit 0 printing, bit 1 captions from the input
//  52  printScaleX, printScaleY                         uint16 each, / 100
//  56  free geometry: left, bottom (int16, held to +-4000), width, height
//      (uint16 % 2001), frame layout (int8)
//  65  captions: x caption up to the first zero byte, then the y caption

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

#include "CountingSurface.h"
#include "FuzzCheck.h"
#include "axes/AxisFrame.h"
#include "graph/GraphFrame.h"
#include "graph/GraphKind.h"
#include "text/ShiftJis.h"

using namespace morvant;

namespace {

class Reader {
public:
    Reader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    template <typename T>
    T at(std::size_t offset) const {
        unsigned char bytes[sizeof(T)] = {};
        for (std::size_t i = 0; i < sizeof(T); ++i)
            if (offset + i < size_) bytes[i] = data_[offset + i];
        T value;
        std::memcpy(&value, bytes, sizeof(T));
        return value;
    }
    std::string tail(std::size_t offset) const {
        return offset < size_ ? std::string(reinterpret_cast<const char*>(data_ + offset), size_ - offset)
                              : std::string();
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
};

void setCaption(char (&caption)[40], const std::string& text) {
    const std::size_t n = text.size() < sizeof caption - 1 ? text.size() : sizeof caption - 1;
    std::memcpy(caption, text.data(), n);
    caption[n] = '\0';
}

bool drawsAxis(int kind) { return kind >= 0 && kind <= 5; }
bool widens(int kind) { return kind == 1 || kind == 2 || kind == 3 || kind == 4; }

// A drawn axis has a finite, non-empty range; the automatic kinds widened it
// outward, so it still holds the range asked for: exactly on the linear kinds
// (a value at the end of the range must not fall outside the frame, however
// few units in the last place a step is), to within rounding of the decades
// on the logarithmic one.
void checkDrawnRange(int kind, double min0, double max0, double min, double max) {
    if (!drawsAxis(kind)) return;
    FUZZ_CHECK(std::isfinite(min) && std::isfinite(max) && max > min);
    if (!widens(kind)) {
        FUZZ_CHECK(std::memcmp(&min, &min0, sizeof min) == 0 && std::memcmp(&max, &max0, sizeof max) == 0);
        return;
    }
    if (kind != 3) {
        FUZZ_CHECK(min <= min0 && max >= max0);
        return;
    }
    const double slack = 1e-9;
    FUZZ_CHECK(min <= min0 + slack * min0);
    FUZZ_CHECK(max >= max0 - slack * max0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Reader in(data, size);
    PlotViewport v{};
    PlotViewport other{};
    v.xMin = in.at<double>(0);
    v.xMax = in.at<double>(8);
    v.yMin = in.at<double>(16);
    v.yMax = in.at<double>(24);
    v.xDivisions = in.at<double>(32);
    v.yDivisions = in.at<double>(40);
    v.xKind = static_cast<AxisKind>(in.at<std::int8_t>(48));
    v.yKind = static_cast<AxisKind>(in.at<std::int8_t>(49));
    const int geometry = in.at<std::uint8_t>(50);
    const int flags = in.at<std::uint8_t>(51);
    if (geometry <= 1) {
        setFrameGeometry(static_cast<FrameLayout>(geometry), v, other);
    } else {
        v.left = in.at<std::int16_t>(56) % 4001;
        v.bottom = in.at<std::int16_t>(58) % 4001;
        v.width = in.at<std::uint16_t>(60) % 2001;
        v.height = in.at<std::uint16_t>(62) % 2001;
        v.frameLayout = static_cast<FrameLayout>(in.at<std::int8_t>(64));
    }
    if ((flags & 2) != 0) {
        const std::string captions = in.tail(65);
        const std::size_t split = captions.find('\0');
        setCaption(v.xCaption, captions.substr(0, split));
        setCaption(v.yCaption, split == std::string::npos ? std::string() : captions.substr(split + 1));
    } else {
        setCaption(v.xCaption, toSjis(kGainPanel.xCaptionUtf8));
        setCaption(v.yCaption, toSjis(kGainPanel.yCaptionUtf8));
    }

    fuzz::CountingSurface surface;
    DrawContext dc{.surface = surface, .palette = classicPalette()};
    dc.printing = (flags & 1) != 0;
    if (dc.printing) {
        dc.printScaleX = in.at<std::uint16_t>(52) / 100.0;
        dc.printScaleY = in.at<std::uint16_t>(54) / 100.0;
    }

    const PlotViewport before = v;
    const int code = drawAxes(dc, v, ' ', ' ');

    FUZZ_CHECK(code >= kAxesDrawn && code <= kNoYRange);
    FUZZ_CHECK(surface.balanced());
    const bool noX = before.xMin == 0.0 && before.xMax == 0.0;
    const bool noY = before.yMin == 0.0 && before.yMax == 0.0;
    FUZZ_CHECK((code == kNoXRange) == noX);
    FUZZ_CHECK((code == kNoYRange) == (!noX && noY));
    if (code == kNoXRange || code == kNoYRange) FUZZ_CHECK(surface.drawn() == 0);
    if (code == kAxesDrawn) {
        checkDrawnRange(static_cast<int>(before.xKind), before.xMin, before.xMax, v.xMin, v.xMax);
        checkDrawnRange(static_cast<int>(before.yKind), before.yMin, before.yMax, v.yMin, v.yMax);
        // Something is drawn for an axis across a plot area of some extent. (On
        // one of no extent a patterned line is its first dot, which is a gap.)
        if ((drawsAxis(static_cast<int>(before.xKind)) && v.height > 0) ||
            (drawsAxis(static_cast<int>(before.yKind)) && v.width > 0))
            FUZZ_CHECK(surface.drawn() > 0);
    }
    return 0;
}
