#pragma once
// Logical units to device pixels: one uniform scale, every value rounded to the
// nearest pixel, halves upwards as the platform rounds, held inside the int
// range. The logical coordinates of the program's pictures are small: their
// device units are looked up in a table filled once per scale, the same values
// the arithmetic gives, without its conversions on every point.

namespace morvant::qtdraw {

class DeviceMapping {
public:
    DeviceMapping() { useTable(); }

    // The logical-to-device scale in use (1 until set).
    double scale() const { return scale_; }
    void setScale(double scale) {
        scale_ = scale;
        useTable();
    }

    // The nearest pixel of v x scale.
    int toDevice(int v) const {
        const unsigned index = static_cast<unsigned>(v) - static_cast<unsigned>(kTableFirst);
        if (index < kTableSize) return table_[index];
        return computeDevice(v);
    }

    static constexpr int kTableFirst = -512;
    static constexpr unsigned kTableSize = 2048;

private:
    int toDeviceRounded(int v) const;
    void useTable();
    int computeDevice(int v) const {
        if (scale_ == 1.0) return v;
        // floor(r) without a library call
        const double r = v * scale_ + 0.5;
        if (!(r > -2147483648.0 && r < 2147483647.0)) return toDeviceRounded(v);
        const int i = static_cast<int>(r);
        return r < i ? i - 1 : i;
    }

    double scale_ = 1.0;
    // computeDevice(kTableFirst + i) for the current scale: a copy of the
    // table the mappings of that scale share, so that another mapping filling
    // a shared table for its own scale never changes this one's.
    int table_[kTableSize];
};

}  // namespace morvant::qtdraw
