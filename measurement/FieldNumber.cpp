/*
 * Turns one field into a double. It first rewrites a leading non-ASCII minus as '-' and decimal
 * commas as points, then hands the text to parseSiNumber with the quantity's unit and the column's
 * exponent. Out of range stays distinct from unreadable, so the caller can report it separately.
 */
#include "measurement/FieldNumber.h"

#include <algorithm>
#include <string>

#include "measurement/TextLines.h"
#include "text/SiNumber.h"

namespace morvant::measurement_reading {

namespace {

EntryUnit unitOf(Quantity quantity) {
    switch (quantity) {
        case Quantity::Frequency: return EntryUnit::Hertz;
        case Quantity::Gain: return EntryUnit::Decibel;
        case Quantity::Phase: return EntryUnit::Degree;
        case Quantity::Plain: return EntryUnit::None;
    }
    return EntryUnit::None;
}

}  // namespace

NumberStatus parseField(std::string_view field, Quantity quantity, bool decimalComma, int columnExponent,
                        double& value) {
    std::string plain;
    // Only one such minus is replaced, and only at the start; '-' goes in front of the rest.
    if (consume(field, "\xE2\x88\x92") || consume(field, "\xEF\xBC\x8D")) plain.push_back('-');
    // Checked after the minus is removed and before anything is copied, so an overlong field is
    // never copied.
    if (field.size() > kMaxNumberEntryLength) return NumberStatus::Unreadable;
    plain.append(field);
    if (decimalComma) std::replace(plain.begin(), plain.end(), ',', '.');
    const NumberEntry entry = parseSiNumber(plain, NumberReading{unitOf(quantity), columnExponent, false});
    if (entry.error == NumberEntryError::OutOfRange) return NumberStatus::OutOfRange;
    if (!entry.ok()) return NumberStatus::Unreadable;
    // value is written only on success; on any other status it keeps what it held.
    value = entry.value;
    return NumberStatus::Ok;
}

}  // namespace morvant::measurement_reading
