/*
 * Stores material properties as a flat list of name and value pairs and builds materials from
 * JSON. Reads go through Find and then test the held type; property writes go through Set, which
 * bumps version_. LoadAsset fills a new material through that same Set and returns it only if the
 * parse context holds no error. A MaterialPtr field gets its object from LoadSharedMaterial and
 * the asset loader, so it shares that object with other users of the path.
 */
#include "engine/render/material.h"

namespace ke
{

Material::Material(std::string shader) : shader_(std::move(shader)) {}

bool Material::IsKnownShader(std::string_view name)
{
    return name == shader::kDefault || name == shader::kAdditive || name == shader::kDissolve;
}

void Material::SetShader(std::string name)
{
    shader_ = std::move(name);
    ++version_;
}

const Material::Value* Material::Find(std::string_view name) const
{
    // The result points into props_, so a later Set that appends a property can leave it dangling;
    // the getters copy the value out at once.
    for (auto& [n, v] : props_)
        if (n == name) return &v;
    return nullptr;
}

void Material::Set(std::string_view name, Value v)
{
    ++version_;
    // Overwriting in place keeps the first-set order and avoids duplicate names, of which Find
    // would return just the first.
    for (auto& [n, old] : props_)
        if (n == name)
        {
            old = std::move(v);
            return;
        }
    props_.emplace_back(std::string(name), std::move(v));
}

float Material::GetFloat(std::string_view name, float fallback) const
{
    const Value* v = Find(name);
    // The held type must match exactly, with no conversion: a name holding a Color reads as
    // `fallback` here.
    return v && std::holds_alternative<float>(*v) ? std::get<float>(*v) : fallback;
}

Color Material::GetColor(std::string_view name, Color fallback) const
{
    const Value* v = Find(name);
    return v && std::holds_alternative<Color>(*v) ? std::get<Color>(*v) : fallback;
}

Vec4 Material::GetVector(std::string_view name, Vec4 fallback) const
{
    const Value* v = Find(name);
    return v && std::holds_alternative<Vec4>(*v) ? std::get<Vec4>(*v) : fallback;
}

SpriteHandle Material::GetSprite(std::string_view name) const
{
    const Value* v = Find(name);
    return v && std::holds_alternative<SpriteHandle>(*v) ? std::get<SpriteHandle>(*v) : SpriteHandle{};
}

static bool ParseProperty(const Json& j, Material::Value& out, ParseContext& c)
{
    if (j.is_number())
    {
        out = float(j.get<double>());
        return true;
    }
    // Colours must be tested before plain strings, or "#FF0000" would be taken for a sprite path.
    // An empty string is not a colour and goes on to the sprite branch.
    if (j.is_string() && !j.get<std::string>().empty() && j.get<std::string>()[0] == '#')
    {
        Color col;
        if (!ParseField(j, col, c)) return false;
        out = col;
        return true;
    }
    if (j.is_string())
    {
        SpriteHandle s;
        if (!ParseField(j, s, c)) return false;
        out = std::move(s);
        return true;
    }
    if (j.is_array())
    {
        Vec4 v;
        if (!ParseFloats(j, &v.x, 4, 4, c)) return false;
        out = v;
        return true;
    }
    return c.Fail(
        Str("expected a number, a \"#RRGGBB\" colour, a sprite path or 4 numbers, got ", JsonTypeName(j)));
}

std::unique_ptr<Material> Material::LoadAsset(const AssetSource& src, std::string& error)
{
    ParseContext c;
    c.loader = &src.loader;
    c.file = src.resourcePath;
    Json j;
    if (!ReadJsonAsset(src, j, error)) return nullptr;
    if (!j.is_object())
    {
        c.Fail("expected a material object {\"shader\": ..., \"properties\": {...}}");
        error = c.error;
        return nullptr;
    }
    auto m = std::make_unique<Material>();
    m->name_ = src.resourcePath;
    for (auto& [key, value] : j.items())
    {
        PathScope ps(c, key);
        if (key == "shader")
        {
            std::string s;
            if (!ParseField(value, s, c)) break;
            if (!IsKnownShader(s))
            {
                c.Fail(Str("unknown shader \"", s, "\" (known: ", shader::kDefault, ", ", shader::kAdditive,
                           ", ", shader::kDissolve, ")"));
                break;
            }
            m->shader_ = s;
        }
        else if (key == "properties")
        {
            if (!value.is_object())
            {
                c.Fail(Str("expected an object of properties, got ", JsonTypeName(value)));
                break;
            }
            for (auto& [name, pv] : value.items())
            {
                PathScope pp(c, name);
                Value v;
                if (!ParseProperty(pv, v, c)) break;
                m->Set(name, std::move(v));
            }
            // The break inside the property loop leaves that loop alone, so the failure has to be
            // passed on here.
            if (!c.ok()) break;
        }
        else
        {
            c.Fail(Str("unknown field \"", key, "\""));
            break;
        }
    }
    if (!c.ok())
    {
        error = c.error;
        return nullptr;
    }
    // Set counted each property as a change, so three properties would leave 3. Starting at 0
    // matches a material newly made in code.
    m->version_ = 0;
    return m;
}

MaterialPtr LoadSharedMaterial(AssetLoader& loader, std::string_view resourcePath, std::string& error)
{
    AssetHandle<Material> h = loader.TryLoad<Material>(resourcePath, error);
    if (!h) return nullptr;
    // The loaded object is the one shared by every user of the path; sharing changes is its purpose,
    // so the cache's const view is lifted here (the object itself was created mutable).
    return std::const_pointer_cast<Material>(h.shared());
}

bool FieldTraits<MaterialPtr>::Parse(const Json& j, MaterialPtr& v, ParseContext& c)
{
    // Null and "" succeed with no material, and are handled before the loader check so they work
    // without a loader.
    if (j.is_null() || (j.is_string() && j.get<std::string>().empty()))
    {
        v = nullptr;
        return true;
    }
    if (!j.is_string()) return c.Fail(Str("expected a material resource path, got ", JsonTypeName(j)));
    if (!c.loader) return c.Fail("no asset loader to load a material");
    std::string err;
    v = LoadSharedMaterial(*c.loader, j.get<std::string>(), err);
    // v has already been overwritten, so a failed load leaves the field null and not at its
    // previous value.
    if (!v) return c.Fail(err.empty() ? Str("cannot load material \"", j.get<std::string>(), "\"") : err);
    return true;
}

} // namespace ke
