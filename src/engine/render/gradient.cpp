/*
 * Samples colour gradients and reads gradients and float ranges from JSON. Gradient parsing
 * collects keys in a local list, and the constructor sorts them by time; Evaluate depends on that
 * order to stop at the first key at or past t. Both parsers assign their output last, so a
 * rejected value leaves the old one in place.
 */
#include "engine/render/gradient.h"

namespace ke
{

Gradient::Gradient(std::vector<GradientKey> keys) : keys_(std::move(keys))
{
    // Stable, so keys with equal t keep their given order and form a hard step: the first ends the
    // blend before it, the last starts the one after.
    std::stable_sort(keys_.begin(), keys_.end(),
                     [](const GradientKey& a, const GradientKey& b) { return a.t < b.t; });
}

Color Gradient::Evaluate(float t) const
{
    if (keys_.empty()) return Color::White();
    t = Clamp01(t);
    if (t <= keys_.front().t) return keys_.front().color;
    for (size_t i = 1; i < keys_.size(); ++i)
        if (t <= keys_[i].t)
        {
            const GradientKey& a = keys_[i - 1];
            const GradientKey& b = keys_[i];
            float span = b.t - a.t;
            // With keys at 0.2 and 0.6, t = 0.3 gives 0.1 / 0.4, a quarter of the way from a to b.
            return span <= 0 ? b.color : Lerp(a.color, b.color, (t - a.t) / span);
        }
    return keys_.back().color;
}

bool FieldTraits<Gradient>::Parse(const Json& j, Gradient& v, ParseContext& c)
{
    if (!j.is_array() || j.empty())
        return c.Fail("expected a gradient: an array of colours or of {\"t\", \"color\"}");
    std::vector<GradientKey> keys;
    for (size_t i = 0; i < j.size(); ++i)
    {
        PathScope ps(c, i);
        GradientKey k;
        const Json& e = j[i];
        if (e.is_object())
        {
            for (auto& [key, _] : e.items())
                if (key != "t" && key != "color")
                    return c.Fail(Str("unknown field \"", key, "\" in a gradient key"));
            if (!e.contains("t") || !e.contains("color"))
                return c.Fail("a gradient key needs \"t\" and \"color\"");
            {
                PathScope pt(c, "t");
                if (!ParseField(e["t"], k.t, c)) return false;
            }
            PathScope pc(c, "color");
            if (!ParseField(e["color"], k.color, c)) return false;
        }
        else
        {
            if (!ParseField(e, k.color, c)) return false;
            // Five colours land at 0, 0.25, 0.5, 0.75 and 1. A lone colour takes 0, since the
            // division would be by zero.
            k.t = j.size() == 1 ? 0 : float(i) / float(j.size() - 1);
        }
        keys.push_back(k);
    }
    v = Gradient(std::move(keys));
    return true;
}

bool FieldTraits<FloatRange>::Parse(const Json& j, FloatRange& v, ParseContext& c)
{
    if (j.is_number())
    {
        v = FloatRange(float(j.get<double>()));
        return true;
    }
    float f[2];
    if (!ParseFloats(j, f, 2, 2, c)) return false;
    if (f[1] < f[0]) return c.Fail("a range needs [min, max] with min <= max");
    v = FloatRange(f[0], f[1]);
    return true;
}

} // namespace ke
