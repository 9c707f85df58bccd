/*
 * Maps each scenario key to a field of Circuit by trying, in turn, the amplifier table,
 * "feedback[i]", the sweep ends, the square wave and "axes." plus an AxisField name. The same
 * mapping is used to show a field's text and to set it. Typed text is read by parseSiNumber in the
 * field's unit and written only when it reads. Refusals come back as a Message in English and
 * Japanese, and ranges are left to checkCircuit. Feedback is shown and typed in percent but stored
 * as a ratio. Decade steps move the decimal exponent of the shortest digits instead of
 * multiplying.
 */
#include "scenario/FieldEntry.h"

#include <charconv>
#include <cmath>

#include "scenario/CircuitFields.h"
#include "text/DoubleChars.h"
#include "text/SiNumber.h"
#include "io/UntrustedText.h"

namespace morvant {
namespace {

constexpr std::string_view kFeedbackPrefix = "feedback[";
constexpr std::string_view kAxesPrefix = "axes.";

// The shortest text that reads back as the same double ("0.3", "-360", "1e-06").
std::string shortestText(double value) {
    char buffer[32];
    auto [end, status] = toChars(buffer, buffer + sizeof buffer, value);
    // The text is "nan" only when toChars fails.
    return status == std::errc() ? std::string(buffer, end) : std::string("nan");
}

// The curve of "feedback[2]", or -1.
int feedbackIndex(std::string_view key) {
    if (!key.starts_with(kFeedbackPrefix) || !key.ends_with(']')) return -1;
    // This takes the text between "feedback[" and the final ']': "2" for "feedback[2]", and empty
    // for "feedback[]", which from_chars then refuses.
    const std::string_view digits = key.substr(kFeedbackPrefix.size(), key.size() - kFeedbackPrefix.size() - 1);
    int index = -1;
    auto [end, status] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
    // from_chars reads a leading '-', so "-1" gets this far; the index >= 0 test turns it back
    // into -1.
    return status == std::errc() && end == digits.data() + digits.size() && index >= 0 && index < kCurveCount ? index
                                                                                                               : -1;
}

double* sweepEnd(Circuit& c, std::string_view key) {
    if (key == "sweep.freqMin") return &c.sweep.freqMin;
    if (key == "sweep.freqMax") return &c.sweep.freqMax;
    return nullptr;
}

double* squareWaveValue(Circuit& c, std::string_view key) {
    if (key == "squareWave.frequency") return &c.squareWave.frequencyHz;
    if (key == "squareWave.amplitude") return &c.squareWave.amplitudeV;
    return nullptr;
}

const AxisField* axisOf(std::string_view key) {
    // The prefix is removed before the lookup: "axes.gainMax" looks up "gainMax".
    return key.starts_with(kAxesPrefix) ? findAxisField(key.substr(kAxesPrefix.size())) : nullptr;
}

std::string_view trimmedBlanks(std::string_view s) {
    // These six are the C locale's whitespace characters.
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

// `value` times 10^decades, written as its shortest digits with the exponent
// moved and read back: 0.01 one decade up is 0.1, and one down from there 0.01
// again. Past the doubles' range (or not finite) the product as it comes: the
// checks refuse an infinity or a zero.
double shiftedByDecades(double value, int decades) {
    char digits[40];
    const auto [end, status] = toCharsScientific(digits, digits + sizeof digits, value);
    // If the conversion fails the text is empty, so no 'e' is found and the product below is
    // returned.
    const std::string_view text(digits, status == std::errc() ? std::size_t(end - digits) : 0);
    const std::size_t e = text.find('e');
    int exponent = 0;
    if (std::isfinite(value) && e != std::string_view::npos) {
        // The '+' of a positive exponent is skipped because from_chars for int does not accept a
        // leading '+'.
        const std::size_t first = e + 1 + (text.size() > e + 1 && text[e + 1] == '+' ? 1 : 0);
        const auto [read, readStatus] = std::from_chars(text.data() + first, text.data() + text.size(), exponent);
        if (readStatus == std::errc() && read == text.data() + text.size()) {
            // The digits before 'e' are kept and only the exponent changes: a mantissa of 1 with
            // exponent -2 and one decade up becomes "1e-1", which reads back as exactly 0.1.
            const std::string moved = std::string(text.substr(0, e)) + "e" + std::to_string(exponent + decades);
            double shifted = 0.0;
            const auto [stop, shiftStatus] = fromChars(moved.data(), moved.data() + moved.size(), shifted);
            // If the new exponent takes the value past the doubles' range, the read fails and the
            // multiplication below gives infinity or zero.
            if (shiftStatus == std::errc() && stop == moved.data() + moved.size()) return shifted;
        }
    }
    return value * std::pow(10.0, decades);
}

// A whole number of points: digits only, blanks around allowed.
bool readPointCount(std::string_view text, int& count) {
    const std::string_view s = trimmedBlanks(text);
    auto [end, status] = std::from_chars(s.data(), s.data() + s.size(), count);
    // An int too large for from_chars comes back out of range and is refused here. Blank text is
    // refused by the empty test.
    return !s.empty() && status == std::errc() && end == s.data() + s.size();
}

Message unreadable(std::string_view key, const NumberEntry& entry, EntryUnit unit) {
    // The English line is prefixed with the key so it can stand alone; the Japanese one sits
    // beside the field.
    return {.english = std::string(key) + ": " + numberEntryMessageEn(entry, unit),
            .japanese = numberEntryMessageJa(entry, unit)};
}

}  // namespace

std::string fieldText(const Circuit& c, std::string_view key) {
    if (const AmplifierField* f = findAmplifierField(key)) return formatSiNumber(c.amplifier.*f->member);
    // The shortest text of ratioToPercent: a ratio of 0.07 shows as "7", not "7.000000000000001".
    if (const int i = feedbackIndex(key); i >= 0) return shortestText(ratioToPercent(c.curves[size_t(i)].ratio));
    if (key == "sweep.pointCount") return std::to_string(c.sweep.pointCount);
    if (key == "sweep.freqMin") return formatSiNumber(c.sweep.freqMin);
    if (key == "sweep.freqMax") return formatSiNumber(c.sweep.freqMax);
    if (key == "squareWave.frequency") return formatSiNumber(c.squareWave.frequencyHz);
    if (key == "squareWave.amplitude") return formatSiNumber(c.squareWave.amplitudeV);
    if (const AxisField* a = axisOf(key)) return shortestText(c.axes.*a->member);
    return {};
}

std::optional<Message> setFieldFromText(Circuit& c, std::string_view key, std::string_view text) {
    // The point count is handled first because it is a whole number and not an SI entry.
    if (key == "sweep.pointCount") {
        int count = 0;
        if (!readPointCount(text, count)) {
            const std::string most = std::to_string(kMaxSweepPoints);
            return Message{.english = "sweep.pointCount: a whole number from 1 to " + most + " is required",
                           .japanese = "点数は 1〜" + most + " の整数で入力してください。"};
        }
        c.sweep.pointCount = count;
        return std::nullopt;
    }
    const AmplifierField* field = findAmplifierField(key);
    double* end = sweepEnd(c, key);
    double* square = squareWaveValue(c, key);
    const int curve = feedbackIndex(key);
    const AxisField* axis = axisOf(key);
    if (field == nullptr && end == nullptr && square == nullptr && curve < 0 && axis == nullptr)
        return Message{.english = "no field is named " + quoteUntrusted(key),
                       .japanese = quoteUntrusted(key) + " という欄はありません。"};
    // Only the sweep ends and the square-wave frequency take hertz. The amplitude, axis ends and
    // feedback take no unit symbol, so "500m" for the amplitude reads as 0.5.
    const bool hertz = end != nullptr || key == "squareWave.frequency";
    const EntryUnit unit = field != nullptr ? entryUnit(*field) : hertz ? EntryUnit::Hertz : EntryUnit::None;
    const NumberEntry entry = parseSiNumber(text, unit);
    // The return comes before any write, so a refused text leaves `c` unchanged.
    if (!entry.ok()) return unreadable(key, entry, unit);
    if (field != nullptr) c.amplifier.*field->member = entry.value;
    else if (end != nullptr) *end = entry.value;
    else if (square != nullptr) *square = entry.value;
    else if (curve >= 0) c.curves[size_t(curve)].ratio = percentToRatio(entry.value);
    else c.axes.*axis->member = entry.value;
    return std::nullopt;
}

bool stepAmplifierField(Circuit& c, std::string_view key, int decades) {
    const AmplifierField* field = findAmplifierField(key);
    if (field == nullptr) return false;
    // No bound is applied: 1e15 stepped up becomes 1e16, which checkCircuit then refuses.
    c.amplifier.*field->member = shiftedByDecades(c.amplifier.*field->member, decades);
    return true;
}

ComparedRatioEntry readComparedPercent(std::string_view text) {
    // Only one trailing '%' is removed: "1%" becomes "1", and "1%%" still fails to parse.
    if (text.ends_with('%')) text.remove_suffix(1);
    const NumberEntry entry = parseSiNumber(text);
    if (!entry.ok()) return {.refusal = unreadable("compared ratio", entry, EntryUnit::None)};
    // Because the test is negated, a NaN value is refused as well as values outside 0 to 100.
    if (!(entry.value >= 0.0 && entry.value <= 100.0))
        return {.refusal = Message{.english = "compared ratio " + shortestText(entry.value) +
                                              " % is outside 0 to 100 percent",
                                   .japanese = "0 から 100 までの数を % で入力してください。"}};
    // For example, "2.5" gives percent 2.5 and ratio 0.025.
    return {.percent = entry.value, .ratio = entry.value / 100.0, .refusal = std::nullopt};
}

}  // namespace morvant
