/*
 * Turns a JSON asset into layer names and a symmetric collision matrix. Loading is all or nothing:
 * the result is built in a local object, and the first bad entry fills in the error text and
 * returns null. Names are read before the pairs, because a pair may use a name that the same asset
 * has just defined. No scene is touched until ApplyNames copies the names over.
 */
#include "engine/physics/physics_layers.h"

#include "engine/assets/fields.h"
#include "engine/core/layers.h"

#include <cstdlib>

namespace ke
{

// Both masks are written so that Collides(a, b) and Collides(b, a) agree. SetIgnore(8, 21, true)
// clears bit 21 of masks[8] and bit 8 of masks[21]; with a equal to b, both lines touch the same
// bit. An index outside 0..31 changes nothing, which also keeps the shifts below 32.
void LayerMatrix::SetIgnore(int a, int b, bool ignore)
{
    if (a < 0 || a > 31 || b < 0 || b > 31) return;
    if (ignore)
    {
        masks[size_t(a)] &= ~(1u << b);
        masks[size_t(b)] &= ~(1u << a);
    }
    else
    {
        masks[size_t(a)] |= 1u << b;
        masks[size_t(b)] |= 1u << a;
    }
}

void PhysicsLayers::ApplyNames(Layers& layers) const
{
    for (int i = 0; i < 32; ++i)
        if (!names[size_t(i)].empty()) layers.SetName(i, names[size_t(i)]);
}

namespace
{
// A layer named in an "ignore" pair: a number 0..31 or a known name.
bool ParseLayerRef(const Json& j, const Layers& known, int& layer, ParseContext& c)
{
    if (j.is_string())
    {
        layer = known.NameToLayer(j.get<std::string>());
        if (layer < 0) return c.Fail(Str("unknown layer \"", j.get<std::string>(), "\""));
        return true;
    }
    if (!ParseField(j, layer, c)) return false;
    if (layer < 0 || layer > 31) return c.Fail("layer must be 0..31");
    return true;
}
} // namespace

std::unique_ptr<PhysicsLayers> PhysicsLayers::LoadAsset(const AssetSource& src, std::string& error)
{
    ParseContext c;
    c.loader = &src.loader;
    c.file = src.resourcePath;
    auto failed = [&]
    {
        error = c.error;
        return nullptr;
    };
    auto fail = [&](std::string_view message)
    {
        c.Fail(message);
        return failed();
    };
    auto text = src.loader.ReadText(src.resourcePath, &error);
    if (!text) return nullptr;
    Json j;
    if (!ParseJsonText(*text, j, c)) return failed();
    if (!j.is_object()) return fail(Str("expected an object, got ", JsonTypeName(j)));

    auto out = std::make_unique<PhysicsLayers>();
    Layers known; // built-in names, then the file's
    for (auto& [key, value] : j.items())
        if (key != "names" && key != "ignore")
        {
            PathScope ps(c, key);
            return fail(Str("unknown field \"", key, "\""));
        }
    if (j.contains("names"))
    {
        PathScope ps(c, "names");
        const Json& names = j["names"];
        if (!names.is_object()) return fail("expected an object of layer number to name");
        for (auto& [num, name] : names.items())
        {
            PathScope pn(c, num);
            char* end = nullptr;
            // strtol stops at the first character it cannot use, so "8x" leaves end on the x and
            // is refused instead of being read as 8.
            long n = std::strtol(num.c_str(), &end, 10);
            if (num.empty() || *end != '\0' || n < 0 || n > 31) return fail("layer numbers are 0..31");
            std::string s;
            if (!ParseField(name, s, c)) return failed();
            // One name cannot stand for two layers, built-in names included, or a pair using it
            // would be ambiguous. Repeating a name on its own number passes, and an empty name
            // skips the check.
            int existing = s.empty() ? -1 : known.NameToLayer(s);
            if (existing >= 0 && existing != int(n))
                return fail(Str("layer name \"", s, "\" is already layer ", existing));
            out->names[size_t(n)] = s;
            known.SetName(int(n), s);
        }
    }
    if (j.contains("ignore"))
    {
        PathScope ps(c, "ignore");
        const Json& list = j["ignore"];
        if (!list.is_array()) return fail("expected an array of layer pairs");
        for (size_t i = 0; i < list.size(); ++i)
        {
            PathScope pi(c, i);
            if (!list[i].is_array() || list[i].size() != 2) return fail("expected a pair [layerA, layerB]");
            int layer[2] = {0, 0};
            for (size_t k = 0; k < 2; ++k)
            {
                PathScope pk(c, k);
                if (!ParseLayerRef(list[i][k], known, layer[k], c)) return failed();
            }
            out->matrix.SetIgnore(layer[0], layer[1], true);
        }
    }
    return out;
}

} // namespace ke
