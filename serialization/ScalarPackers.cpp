/*
 * Formats each scalar as one text and hands it to the writer's AddScreened, and reads bytes and
 * dates back from an entry's text. The two reads fail differently: the byte read catches its own
 * errors, logs them and gives 0, while the date read lets a range error pass to its caller.
 */
#include "serialization/ScalarPackers.h"

#include "serialization/DocumentScope.h"
#include "serialization/Writer.h"

namespace Kovrel::Serialization {

void IntPacker::PackValue(std::int32_t value, Writer& writer) { writer.AddScreened(NumberText::FormatInt(value)); }

void BytePacker::PackValue(std::uint8_t value, Writer& writer) {
    static const char digits[] = "0123456789ABCDEF";
    std::string text;
    // The high digit is left out below 16, so 31 gives "1F", 10 gives "A" and 0 still gives "0".
    if (value >= 16)
        text.push_back(digits[value >> 4]);
    text.push_back(digits[value & 15]);
    writer.AddScreened(text);
}

std::uint8_t BytePacker::UnpackValue(const Reader::Entry& entry, std::type_identity<std::uint8_t>) {
    // Hexadecimal digits only, in either case, at most FF; anything else is logged and gives 0.
    try {
        std::string text(TextOf(entry));
        if (text.empty())
            throw FormatError("Could not find any recognizable digits.");
        unsigned value = 0;
        for (char c : text) {
            unsigned digit;
            if (c >= '0' && c <= '9')
                digit = static_cast<unsigned>(c - '0');
            else if (c >= 'a' && c <= 'f')
                digit = static_cast<unsigned>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                digit = static_cast<unsigned>(c - 'A' + 10);
            else
                throw FormatError("Additional non-parsable characters are at the end of the string: \"" + text + "\"");
            // Each digit shifts the earlier ones up by one place: "1F" gives 1, then 1 * 16 + 15 =
            // 31.
            value = value * 16 + digit;
            // Checked after every digit, so the value never passes 255 * 16 + 15 and cannot wrap
            // on a long text; leading zeros do no harm, as "001F" is still 31.
            if (value > 0xFF)
                throw OutOfRangeError("Value was either too large or too small for an unsigned byte: \"" + text + "\"");
        }
        return static_cast<std::uint8_t>(value);
    } catch (...) {
        DocumentScope::LogCurrentException();
        return 0;
    }
}

void LongPacker::PackValue(std::int64_t value, Writer& writer) { writer.AddScreened(NumberText::FormatInt(value)); }

void FloatPacker::PackValue(float value, Writer& writer) { writer.AddScreened(NumberText::FormatFloat(value)); }

void StringPacker::PackValue(const std::string& value, Writer& writer) { writer.AddScreened(value); }

void BoolPacker::PackValue(bool value, Writer& writer) { writer.AddScreened(value ? "1" : "0"); }

void EnumPacker::PackInteger(std::int32_t value, Writer& writer) { writer.AddScreened(NumberText::FormatInt(value)); }

// Defined here so that the header's enumeration template can log without including DocumentScope.
void EnumPacker::LogCurrentException() { DocumentScope::LogCurrentException(); }

// Only the ticks are stored; the kind is lost, and reading gives Unspecified.
void DateTimePacker::PackValue(const DateTime& value, Writer& writer) {
    writer.AddScreened(NumberText::FormatInt(value.ticks));
}

DateTime DateTimePacker::UnpackValue(const Reader::Entry& entry, std::type_identity<DateTime>) {
    auto ticks = NumberText::TryParseInt64(TextOf(entry));
    // A text that is no integer gives the default date, whereas a number outside 0 to MaxTicks
    // throws.
    if (!ticks)
        return DateTime{};
    if (*ticks < 0 || *ticks > DateTime::MaxTicks)
        throw OutOfRangeError("Ticks must be between DateTime.MinValue.Ticks and DateTime.MaxValue.Ticks: " +
                              std::string(TextOf(entry)));
    return DateTime{*ticks, DateTimeKind::Unspecified};
}

void TimeSpanPacker::PackValue(const TimeSpan& value, Writer& writer) {
    writer.AddScreened(NumberText::FormatInt(value.ticks));
}

} // namespace Kovrel::Serialization
