/*
 * Reads colours, rotations, coordinates and number arrays from JSON, and splits component
 * ordinals. The field readers record a failure in the ParseContext and return false, which their
 * callers pass straight up; PathScope keeps the JSON path in that message exact.
 */
#include "engine/assets/fields.h"

#include <charconv>
#include <cmath>

namespace ke
{

const char* JsonTypeName(const Json& j)
{
    switch (j.type())
    {
    case Json::value_t::null:
        return "null";
    case Json::value_t::boolean:
        return "a boolean";
    case Json::value_t::string:
        return "a string";
    case Json::value_t::array:
        return "an array";
    case Json::value_t::object:
        return "an object";
    case Json::value_t::number_float:
        return "a number";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
        return "an integer";
    default:
        return "an unknown value";
    }
}

std::string NumberText(const Json& j)
{
    return j.is_number_float() ? Str(j.get<double>()) : j.dump();
}

bool ParseCoordinate(const Json& j, float& v, ParseContext& c)
{
    if (!ParseField(j, v, c)) return false;
    // `v` is already written when the range check fails, so a caller must not use it after false.
    if (std::fabs(v) <= kMaxAssetCoordinate) return true;
    return c.Fail(
        Str("coordinate ", NumberText(j), " is out of range (at most ", kMaxAssetCoordinate, " either way)"));
}

bool ParseFloats(const Json& j, float* out, int minCount, int maxCount, ParseContext& c, int* count,
                 bool coordinates)
{
    // Checked before anything is written, so `out` needs room for `maxCount` floats and no more.
    if (!j.is_array() || int(j.size()) < minCount || int(j.size()) > maxCount)
        return c.Fail(minCount == maxCount
                          ? Str("expected an array of ", minCount, " numbers")
                          : Str("expected an array of ", minCount, " to ", maxCount, " numbers"));
    // Places past the array's end keep the caller's defaults, such as alpha 1 for a three-number
    // colour.
    for (size_t i = 0; i < j.size(); ++i)
    {
        PathScope ps(c, i);
        if (!(coordinates ? ParseCoordinate(j[i], out[i], c) : ParseField(j[i], out[i], c))) return false;
    }
    if (count) *count = int(j.size());
    return true;
}

bool SplitOrdinal(std::string& typeName, int& ordinal)
{
    ordinal = 0;
    const size_t hash = typeName.find('#');
    if (hash == std::string::npos) return true;
    const char* b = typeName.data() + hash + 1;
    const char* e = typeName.data() + typeName.size();
    auto [p, ec] = std::from_chars(b, e, ordinal);
    // "Door#2" gives "Door" and 2. "Door#", "Door#2x" and "Door#-1" fail with the name left whole,
    // so that the message can quote it.
    if (ec != std::errc() || p != e || b == e || ordinal < 0) return false;
    typeName.resize(hash);
    return true;
}

static int HexDigit(char ch)
{
    if (ch >= '0' && ch <= '9') return ch - '0';
    if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
    return -1;
}

bool FieldTraits<Color>::Parse(const Json& j, Color& v, ParseContext& c)
{
    if (j.is_string())
    {
        std::string s = j.get<std::string>();
        // Either length leaves whole pairs after the '#', so s[i + 1] below stays in range.
        if (s.size() != 7 && s.size() != 9)
            return c.Fail(Str("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got \"", s, "\""));
        if (s[0] != '#') return c.Fail(Str("a colour starts with '#': \"", s, "\""));
        float ch[4] = {1, 1, 1, 1};
        for (size_t i = 1; i < s.size(); i += 2)
        {
            int hi = HexDigit(s[i]), lo = HexDigit(s[i + 1]);
            if (hi < 0 || lo < 0) return c.Fail(Str("bad hex digit in colour \"", s, "\""));
            // "#FF8000" gives 255/255 = 1, 128/255 = about 0.502 and 0; alpha stays 1.
            ch[(i - 1) / 2] = float(hi * 16 + lo) / 255.0f;
        }
        v = {ch[0], ch[1], ch[2], ch[3]};
        return true;
    }
    // Array numbers are used as they are, not divided by 255. Reading into a local leaves `v`
    // unchanged on failure.
    float f[4] = {1, 1, 1, 1};
    if (!ParseFloats(j, f, 3, 4, c)) return false;
    v = {f[0], f[1], f[2], f[3]};
    return true;
}

bool FieldTraits<Quat>::Parse(const Json& j, Quat& v, ParseContext& c)
{
    // A lone number turns about z: 90 means the same as [0, 0, 90].
    if (j.is_number())
    {
        float z = 0;
        if (!ParseField(j, z, c)) return false;
        v = Quat::Euler(0, 0, z);
        return true;
    }
    float f[3] = {0, 0, 0};
    if (!ParseFloats(j, f, 3, 3, c)) return false;
    v = Quat::Euler(f[0], f[1], f[2]);
    return true;
}

bool ReadJsonAsset(const AssetSource& src, Json& out, std::string& error)
{
    // Going through the loader lets an asynchronous load supply the text its worker has already
    // read.
    auto text = src.loader.ReadText(src.resourcePath, &error);
    if (!text) return false;
    // Only syntax is checked here, so the context needs neither a loader nor a reference
    // collector.
    ParseContext c;
    c.file = src.resourcePath;
    if (ParseJsonText(*text, out, c)) return true;
    error = c.error;
    return false;
}

} // namespace ke
