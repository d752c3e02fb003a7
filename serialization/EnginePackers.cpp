/*
 * Turns engine values into short texts and back. Ranges are written as "(min;max)", vectors and
 * grid points with 'x' between the numbers, colours as whole numbers joined by '.', and a gradient
 * as lists under keys of its own. Malformed input is met in three ways: a range logs the error and
 * reads as the default, a wrong number of parts in a colour, Vector3 or Quaternion gives the
 * default silently, and a Vector2 or grid point without an 'x' throws.
 */
#include "serialization/EnginePackers.h"

#include "serialization/EngineErrorLog.h"
#include "serialization/NumberText.h"
#include "serialization/Writer.h"
#include "utility/Errors.h"
#include "utility/Regex.h"

#include <cmath>
#include <string>
#include <vector>

namespace Kovrel::Serialization {

using namespace Platform;

namespace {

// Empty parts are kept so that callers can check the exact count: "1..2" gives "1", "" and "2",
// and an empty text gives one empty part. The parts are views and last only as long as the text
// behind them.
std::vector<std::string_view> SplitKeepEmpty(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t from = 0;
    while (true) {
        auto at = text.find(separator, from);
        if (at == std::string_view::npos) {
            parts.push_back(text.substr(from));
            return parts;
        }
        parts.push_back(text.substr(from, at - from));
        from = at + 1;
    }
}

// Cuts at the last 'x'; a text without one is an error.
std::pair<std::string_view, std::string_view> SplitLastX(std::string_view text) {
    // With several separators only the last one cuts: "1x2x3" becomes "1x2" and "3".
    auto at = text.rfind('x');
    if (at == std::string_view::npos)
        throw FormatError("The text \"" + std::string(text) + "\" has no 'x' separator");
    return {text.substr(0, at), text.substr(at + 1)};
}

// Nothing is clamped, so 510 reads as 2.0, the way ToByteForm writes it.
float ColorPart(std::string_view text) { return static_cast<float>(NumberText::ParseInt32(text)) / 255.0f; }

void EngineError(const std::string& text) { EngineErrorLog::Write(text); }

// The range readers accept a sign and an exponent too, so that every range the writer can
// produce reads back; texts of the plain form read exactly as before.
const Regex& IntSpanPattern() {
    // Reading takes ',', ';' or 'x' between the bounds, though PackValue writes only ';'.
    static const Regex pattern(R"(\((?<min>[-+]?\d+)[\,\;x](?<max>[-+]?\d+)\))");
    return pattern;
}
const Regex& FloatSpanPattern() {
    // A decimal point needs a digit after it but none before: "(.5;2)" matches and "(1.;2)" does
    // not.
    static const Regex pattern(
        R"(\((?<min>[-+]?\d*\.?\d+(?:[Ee][-+]?\d+)?)[\,\;x](?<max>[-+]?\d*\.?\d+(?:[Ee][-+]?\d+)?)\))");
    return pattern;
}

} // namespace

// Rounds first and then limits, because casting NaN or a float outside the range of int is
// undefined. In the default rounding mode 0.23 gives 58.65 and so 59; NaN gives 0.
int ColorPacker::ToByteForm(float component) {
    float scaled = std::nearbyint(component * 255.0f);
    if (std::isnan(scaled))
        return 0;
    // As a float this limit is 2147483648, one above the largest int, so the test catches exactly
    // the values too large for the cast.
    if (scaled >= 2147483647.0f)
        return 2147483647;
    // Written as a subtraction because 2147483648 does not fit an int literal.
    if (scaled <= -2147483648.0f)
        return -2147483647 - 1;
    return static_cast<int>(scaled);
}

void GradientPacker::PackValue(const Gradient& value, Writer& writer) {
    Writer sub = writer.Subwriter();
    Serialize(value, sub);
}

// Each key is split over two parallel lists, so a time and its value belong together by index and
// must be pushed in the same pass.
void GradientPacker::Serialize(const Gradient& value, Writer& writer) {
    std::vector<float> alphaTime, alphaValue, colorTime;
    std::vector<Color> colorValue;
    for (auto& key : value.alphaKeys()) {
        alphaTime.push_back(key.time);
        alphaValue.push_back(key.alpha);
    }
    for (auto& key : value.colorKeys()) {
        colorTime.push_back(key.time);
        colorValue.push_back(key.color);
    }
    writer.Write("mode", value.mode);
    writer.Write("alphaTime", alphaTime);
    writer.Write("alphaValue", alphaValue);
    writer.Write("colorTime", colorTime);
    writer.Write("colorValue", colorValue);
}

void GradientPacker::Deserialize(Gradient& value, Reader& reader) {
    value.mode = reader.Read<GradientMode>("mode");
    auto colorTime = reader.ReadCollection<float>("colorTime").ToList();
    auto colorValue = reader.ReadCollection<Color>("colorValue").ToList();
    auto alphaTime = reader.ReadCollection<float>("alphaTime").ToList();
    auto alphaValue = reader.ReadCollection<float>("alphaValue").ToList();
    // Pairs are formed up to the shorter list: three times with two colours give two keys, and the
    // third time is dropped.
    std::vector<GradientColorKey> colors;
    for (std::size_t i = 0; i < colorTime.size() && i < colorValue.size(); ++i)
        colors.push_back({colorValue[i], colorTime[i]});
    std::vector<GradientAlphaKey> alphas;
    for (std::size_t i = 0; i < alphaTime.size() && i < alphaValue.size(); ++i)
        alphas.push_back({alphaValue[i], alphaTime[i]});
    value.SetKeys(std::move(colors), std::move(alphas));
}

void IntSpanPacker::PackValue(const IntSpan& value, Writer& writer) {
    writer.AddScreenedFew({"(", NumberText::FormatInt(value.min), ";", NumberText::FormatInt(value.max), ")"});
}

// Any failure ends in the catch block, so a bad range never stops the read of the data around it.
IntSpan IntSpanPacker::UnpackValue(const Reader::Entry& entry, std::type_identity<IntSpan>) {
    std::string text(TextOf(entry));
    try {
        auto match = IntSpanPattern().Find(text);
        if (!match)
            throw FormatError("The text \"" + text + "\" is not a range of the form (int;int)");
        // The pattern allows any number of digits, so "(1;9999999999)" matches but does not fit 32
        // bits; the failed parse is then reported like a wrong form.
        auto min = NumberText::TryParseInt32(match->Group("min"));
        auto max = NumberText::TryParseInt32(match->Group("max"));
        if (!min || !max)
            throw FormatError("The text \"" + text + "\" is not a range of the form (int;int)");
        // Reversed bounds are accepted: "(7;3)" reads as 3 to 7, so a range that was read has min
        // no greater than max.
        if (*min > *max)
            std::swap(*min, *max);
        return {*min, *max};
    } catch (const std::exception& e) {
        EngineError(e.what());
        return {};
    }
}

void FloatSpanPacker::PackValue(const FloatSpan& value, Writer& writer) {
    writer.AddScreenedFew({"(", NumberText::FormatFloat(value.min), ";", NumberText::FormatFloat(value.max), ")"});
}

// Works as the integer reader does, except that a number ParseFloat rejects by throwing is logged
// with that error's own text.
FloatSpan FloatSpanPacker::UnpackValue(const Reader::Entry& entry, std::type_identity<FloatSpan>) {
    std::string text(TextOf(entry));
    try {
        auto match = FloatSpanPattern().Find(text);
        if (!match)
            throw FormatError("The text \"" + text + "\" is not a range of the form (float;float)");
        float min = NumberText::ParseFloat(match->Group("min"));
        float max = NumberText::ParseFloat(match->Group("max"));
        if (min > max)
            std::swap(min, max);
        return {min, max};
    } catch (const std::exception& e) {
        EngineError(e.what());
        return {};
    }
}

// Writes eight numbers, the start's r, g, b, a and then the end's: opaque black to opaque white is
// "0.0.0.255.255.255.255.255". The dot can separate them because the components are whole numbers.
void ColorRangePacker::PackValue(const ColorRange& value, Writer& writer) {
    std::string text;
    for (const Color* c : {&value.start, &value.end})
        for (float component : {c->r, c->g, c->b, c->a}) {
            if (!text.empty())
                text.push_back('.');
            text += std::to_string(ColorPacker::ToByteForm(component));
        }
    writer.AddScreened(text);
}

ColorRange ColorRangePacker::UnpackValue(const Reader::Entry& entry, std::type_identity<ColorRange>) {
    auto parts = SplitKeepEmpty(TextOf(entry), '.');
    // All eight parts or nothing: a single colour of four parts gives the default range, not a
    // range with equal ends.
    if (parts.size() != 8)
        return {};
    return {{ColorPart(parts[0]), ColorPart(parts[1]), ColorPart(parts[2]), ColorPart(parts[3])},
            {ColorPart(parts[4]), ColorPart(parts[5]), ColorPart(parts[6]), ColorPart(parts[7])}};
}

void Vector2Packer::PackValue(const Vector2& value, Writer& writer) {
    writer.AddScreenedFew({NumberText::FormatFloat(value.x), "x", NumberText::FormatFloat(value.y)});
}

// "1.5x-2" reads as (1.5, -2). Because the cut is at the last 'x', a text of three numbers leaves
// "1x2" for the first ParseFloat instead of being turned away by a count.
Vector2 Vector2Packer::UnpackValue(const Reader::Entry& entry, std::type_identity<Vector2>) {
    auto [x, y] = SplitLastX(TextOf(entry));
    return {NumberText::ParseFloat(x), NumberText::ParseFloat(y)};
}

void Vector3Packer::PackValue(const Vector3& value, Writer& writer) {
    writer.AddScreenedFew({NumberText::FormatFloat(value.x), "x", NumberText::FormatFloat(value.y), "x",
                           NumberText::FormatFloat(value.z)});
}

Vector3 Vector3Packer::UnpackValue(const Reader::Entry& entry, std::type_identity<Vector3>) {
    auto parts = SplitKeepEmpty(TextOf(entry), 'x');
    // The count is checked before indexing, so a two-part text gives the default vector and no
    // part is read out of bounds.
    if (parts.size() != 3)
        return {};
    return {NumberText::ParseFloat(parts[0]), NumberText::ParseFloat(parts[1]), NumberText::ParseFloat(parts[2])};
}

void QuaternionPacker::PackValue(const Quaternion& value, Writer& writer) {
    writer.AddScreenedFew({NumberText::FormatFloat(value.x), "x", NumberText::FormatFloat(value.y), "x",
                           NumberText::FormatFloat(value.z), "x", NumberText::FormatFloat(value.w)});
}

// The parts are x, y, z, w in that order, w last, matching PackValue.
Quaternion QuaternionPacker::UnpackValue(const Reader::Entry& entry, std::type_identity<Quaternion>) {
    auto parts = SplitKeepEmpty(TextOf(entry), 'x');
    if (parts.size() != 4)
        return {};
    return {NumberText::ParseFloat(parts[0]), NumberText::ParseFloat(parts[1]), NumberText::ParseFloat(parts[2]),
            NumberText::ParseFloat(parts[3])};
}

void GridPointPacker::PackValue(const GridPoint& value, Writer& writer) {
    // The null point gets a word of its own, so it is never stored as a pair of coordinates.
    if (value.IsNull()) {
        writer.AddScreened("null");
        return;
    }
    writer.AddScreenedFew({NumberText::FormatInt(value.x), "x", NumberText::FormatInt(value.y)});
}

GridPoint GridPointPacker::UnpackValue(const Reader::Entry& entry, std::type_identity<GridPoint>) {
    std::string_view text = TextOf(entry);
    // Tested before the split, since "null" has no 'x' and SplitLastX would throw.
    if (text == "null")
        return GridPoint::Null();
    auto [x, y] = SplitLastX(text);
    return {NumberText::ParseInt32(x), NumberText::ParseInt32(y)};
}

// Colours are kept in steps of 1/255, so a round trip can shift a component: 0.5 is written as 128
// and reads back as about 0.502. Values above 1 or below 0 survive as numbers beyond 0 to 255.
void ColorPacker::PackValue(const Color& value, Writer& writer) {
    writer.AddScreened(std::to_string(ToByteForm(value.r)) + "." + std::to_string(ToByteForm(value.g)) + "." +
                       std::to_string(ToByteForm(value.b)) + "." + std::to_string(ToByteForm(value.a)));
}

Color ColorPacker::UnpackValue(const Reader::Entry& entry, std::type_identity<Color>) {
    auto parts = SplitKeepEmpty(TextOf(entry), '.');
    // A text without alpha has three parts and gives the default colour; alpha is not filled in.
    if (parts.size() != 4)
        return {};
    return {ColorPart(parts[0]), ColorPart(parts[1]), ColorPart(parts[2]), ColorPart(parts[3])};
}

} // namespace Kovrel::Serialization
