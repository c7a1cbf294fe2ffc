// Field traits: how a C++ value is read from designer JSON, with errors that name the file and the
// JSON path. Used by component field tables, template overrides and data tables alike.
//
// Supported: bool, integers, floats, std::string, enums (numbers, or names through EnumNames<E>),
// Vec2, Vec3 (positions, sizes, velocities: each coordinate within ±kMaxAssetCoordinate), Color
// ("#RRGGBB[AA]" or [r,g,b(,a)]), Quat (Euler degrees [x,y,z] or a z angle),
// std::vector<V>, Ref<T> ({"ref": "path/in/template", "component": "Type"}), AssetHandle<T> (a resource
// path), and plain structs that describe themselves:
//
//   struct Row { std::string key; int gold = 0;
//                static void Fields(ke::StructFields<Row>& f) { f.Add("key", &Row::key).Add("gold",
//                &Row::gold); } };
#pragma once

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/assets/asset_loader.h"
#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace ke
{

using Json = nlohmann::json;

class GameObject;

/// Asset JSON nested deeper than this is refused when it is read, so no reader walks further.
constexpr size_t kMaxJsonDepth = 256;
/// The largest coordinate a vector read from an asset may have: far beyond any level or screen, and
/// well inside what the physics and the rasteriser compute with.
constexpr float kMaxAssetCoordinate = 1e5f;

/// A reference inside a template tree, waiting for its instance.
struct RefSelector
{
    int rootNode = 0;          ///< the node paths are relative to (root of the file that wrote it)
    std::string path;          ///< "" or "." is that node itself
    std::string componentType; ///< registered type name, or empty for "the component of the field's type"
    int componentOrdinal = 0;  ///< which of several components of that type
    int node = -1;             ///< resolved node index
    std::string where;         ///< file and JSON path, for messages
};

/// Collects template references while a template is compiled.
class RefCollector
{
public:
    virtual ~RefCollector() = default;
    /// Records a reference and returns its selector index.
    virtual int AddRef(RefSelector sel) = 0;
    virtual int CurrentRoot() const = 0;
};

/// Where a value is being read: file, JSON path, the loader for asset fields, the template for refs.
struct ParseContext
{
    AssetLoader* loader = nullptr;
    RefCollector* refs = nullptr;
    std::string file;
    std::string path; ///< JSON pointer of the value being read, e.g. /children/0/components/1/speed
    std::string error;

    /// Records the first error ("file: /json/path: message", on one line: a key or value it quotes
    /// may hold control characters, which are written as escapes); returns false.
    bool Fail(std::string_view message)
    {
        if (!error.empty()) return false;
        for (char ch : Str(file, ": ", path.empty() ? "/" : path, ": ", message))
        {
            const auto u = static_cast<unsigned char>(ch);
            if (u >= 0x20 && u != 0x7f)
                error += ch;
            else if (ch == '\n')
                error += "\\n";
            else if (ch == '\t')
                error += "\\t";
            else
            {
                const char* hex = "0123456789abcdef";
                error += "\\x";
                error += hex[u >> 4];
                error += hex[u & 15];
            }
        }
        return false;
    }
    bool ok() const { return error.empty(); }
};

/// Scoped push of a JSON path segment.
class PathScope
{
public:
    PathScope(ParseContext& c, std::string_view seg) : c_(c), size_(c.path.size())
    {
        c_.path += '/';
        c_.path += seg;
    }
    PathScope(ParseContext& c, size_t index) : PathScope(c, std::to_string(index)) {}
    ~PathScope() { c_.path.resize(size_); }

private:
    ParseContext& c_;
    size_t size_;
};

/// What an instance gives references to resolve against.
struct ResolveContext
{
    std::span<GameObject* const> nodes;
    std::span<const RefSelector> selectors;
    int selectorOffset = 0;
};

/// Name table of an enum, for reading names from JSON. Specialise with
///   static constexpr std::pair<E, const char*> names[] = {...};
template <class E>
struct EnumNames;

template <class V, class Enable = void>
struct FieldTraits;

template <class V>
concept HasFieldTraits = requires(const Json& j, V& v, ParseContext& c)
{
    FieldTraits<V>::Parse(j, v, c);
};

/// Reads a value; the default of a trait's Resolve does nothing.
template <class V>
bool ParseField(const Json& j, V& v, ParseContext& c)
{
    return FieldTraits<V>::Parse(j, v, c);
}

template <class V>
void ResolveField(V& v, const ResolveContext& rc)
{
    if constexpr (requires { FieldTraits<V>::Resolve(v, rc); }) FieldTraits<V>::Resolve(v, rc);
}

const char* JsonTypeName(const Json& j);
/// A number as messages show it: integers in full, others in short form (1e+30).
std::string NumberText(const Json& j);

// [SECTION] Scalars

template <>
struct FieldTraits<bool>
{
    static bool Parse(const Json& j, bool& v, ParseContext& c)
    {
        if (j.is_boolean())
            v = j.get<bool>();
        else if (j.is_number_integer() && (j.get<int64_t>() == 0 || j.get<int64_t>() == 1))
            v = j.get<int64_t>() == 1;
        else
            return c.Fail(Str("expected true or false, got ", JsonTypeName(j)));
        return true;
    }
};

template <class I>
struct FieldTraits<I, std::enable_if_t<std::is_integral_v<I> && !std::is_same_v<I, bool>>>
{
    static bool Parse(const Json& j, I& v, ParseContext& c)
    {
        // Compared as exact integers where they are integers: a double near the type's limits rounds.
        if (j.is_number_unsigned())
        {
            uint64_t u = j.get<uint64_t>();
            if (u > uint64_t(std::numeric_limits<I>::max()))
                return c.Fail(Str("integer ", NumberText(j), " out of range"));
            v = I(u);
            return true;
        }
        if (j.is_number_integer())
        {
            int64_t s = j.get<int64_t>();
            if (!std::in_range<I>(s)) return c.Fail(Str("integer ", NumberText(j), " out of range"));
            v = I(s);
            return true;
        }
        if (!j.is_number_float() || std::trunc(j.get<double>()) != j.get<double>())
            return c.Fail(Str("expected an integer, got ", JsonTypeName(j)));
        // 2.5e3 is an integer too; checked against the range before it is converted.
        const double d = j.get<double>();
        if (!(d >= double(std::numeric_limits<I>::min()) &&
              d < std::ldexp(1.0, std::numeric_limits<I>::digits)))
            return c.Fail(Str("integer ", NumberText(j), " out of range"));
        v = I(d);
        return true;
    }
};

template <class F>
struct FieldTraits<F, std::enable_if_t<std::is_floating_point_v<F>>>
{
    static bool Parse(const Json& j, F& v, ParseContext& c)
    {
        if (!j.is_number()) return c.Fail(Str("expected a number, got ", JsonTypeName(j)));
        const double d = j.get<double>();
        if (!(std::fabs(d) <= double(std::numeric_limits<F>::max())))
            return c.Fail(Str("number ", NumberText(j), " is beyond the range of a float"));
        v = F(d);
        return true;
    }
};

template <>
struct FieldTraits<std::string>
{
    static bool Parse(const Json& j, std::string& v, ParseContext& c)
    {
        if (!j.is_string()) return c.Fail(Str("expected a string, got ", JsonTypeName(j)));
        v = j.get<std::string>();
        return true;
    }
};

template <class E>
struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>>
{
    static bool Parse(const Json& j, E& v, ParseContext& c)
    {
        if (j.is_number_integer())
        {
            using U = std::underlying_type_t<E>;
            U u{};
            if (!FieldTraits<U>::Parse(j, u, c)) return false;
            v = E(u);
            return true;
        }
        if constexpr (requires { EnumNames<E>::names; })
        {
            if (j.is_string())
            {
                std::string s = j.get<std::string>();
                for (auto& [e, n] : EnumNames<E>::names)
                    if (s == n)
                    {
                        v = e;
                        return true;
                    }
                return c.Fail(Str("unknown value \"", s, "\""));
            }
        }
        return c.Fail(Str("expected an enum value, got ", JsonTypeName(j)));
    }
};

// [SECTION] Math types

/// Reads an array of `minCount`..`maxCount` numbers, each a coordinate when `coordinates`.
bool ParseFloats(const Json& j, float* out, int minCount, int maxCount, ParseContext& c, int* count = nullptr,
                 bool coordinates = false);
/// A number within ±kMaxAssetCoordinate.
bool ParseCoordinate(const Json& j, float& v, ParseContext& c);

template <>
struct FieldTraits<Vec2>
{
    static bool Parse(const Json& j, Vec2& v, ParseContext& c)
    {
        return ParseFloats(j, &v.x, 2, 2, c, nullptr, true);
    }
};

template <>
struct FieldTraits<Vec3>
{
    static bool Parse(const Json& j, Vec3& v, ParseContext& c)
    {
        float f[3] = {0, 0, 0};
        if (!ParseFloats(j, f, 2, 3, c, nullptr, true)) return false;
        v = {f[0], f[1], f[2]};
        return true;
    }
};

template <>
struct FieldTraits<Color>
{
    static bool Parse(const Json& j, Color& v, ParseContext& c);
};

template <>
struct FieldTraits<Quat>
{
    static bool Parse(const Json& j, Quat& v, ParseContext& c);
};

// [SECTION] Containers

template <class V>
struct FieldTraits<std::vector<V>>
{
    static bool Parse(const Json& j, std::vector<V>& v, ParseContext& c)
    {
        if (!j.is_array()) return c.Fail(Str("expected an array, got ", JsonTypeName(j)));
        v.clear();
        v.reserve(j.size());
        for (size_t i = 0; i < j.size(); ++i)
        {
            PathScope ps(c, i);
            V item{};
            if (!ParseField(j[i], item, c)) return false;
            v.push_back(std::move(item));
        }
        return true;
    }
    static void Resolve(std::vector<V>& v, const ResolveContext& rc)
    {
        for (auto& item : v) ResolveField(item, rc);
    }
};

// [SECTION] References inside a template

/// Splits "Type#n" (the n-th component of a type, from 0) into "Type" and n; "Type" alone is n = 0.
/// False when n is not a number of components.
bool SplitOrdinal(std::string& typeName, int& ordinal);

/// Marks a Ref read from a template before its instance exists.
constexpr uint32_t kRefPlaceholderGen = 0xFFFFFFFFu;
GameObject* ResolveRefObject(HandleId placeholder, const ResolveContext& rc, const RefSelector** sel);
/// The component a template reference names (by registered type when given), checked by `fits`.
Object* ResolveRefComponent(GameObject* go, const RefSelector& sel,
                            const std::function<Object*(Object*)>& fits);

template <class T>
struct FieldTraits<Ref<T>>
{
    static bool Parse(const Json& j, Ref<T>& v, ParseContext& c)
    {
        if (j.is_null())
        {
            v = {};
            return true;
        }
        if (!j.is_object() || !j.contains("ref") || !j["ref"].is_string())
            return c.Fail("expected a reference {\"ref\": \"path\"} or null");
        if (!c.refs) return c.Fail("references are only allowed inside templates");
        RefSelector sel;
        sel.rootNode = c.refs->CurrentRoot();
        sel.path = j["ref"].get<std::string>();
        if (j.contains("component"))
        {
            if (!j["component"].is_string()) return c.Fail("\"component\" must be a type name");
            std::string t = j["component"].get<std::string>();
            if (!SplitOrdinal(t, sel.componentOrdinal)) return c.Fail(Str("bad component \"", t, "\""));
            sel.componentType = t;
        }
        for (auto& [k, _] : j.items())
            if (k != "ref" && k != "component") return c.Fail(Str("unknown key \"", k, "\" in a reference"));
        sel.where = Str(c.file, ": ", c.path);
        int index = c.refs->AddRef(std::move(sel));
        v = Ref<T>::FromId({uint32_t(index), kRefPlaceholderGen, 0});
        return true;
    }
    static void Resolve(Ref<T>& v, const ResolveContext& rc)
    {
        HandleId id = v.Id();
        if (id.gen != kRefPlaceholderGen || id.table != 0) return;
        const RefSelector* sel = nullptr;
        GameObject* go = ResolveRefObject(id, rc, &sel);
        v = {};
        if (!go) return;
        if constexpr (std::is_same_v<T, GameObject>)
            v = Ref<T>(go);
        else
        {
            Object* o = ResolveRefComponent(
                go, *sel, [](Object* x) -> Object* { return dynamic_cast<T*>(x) ? x : nullptr; });
            if (o) v = Ref<T>(dynamic_cast<T*>(o));
        }
    }
};

// [SECTION] Assets

template <class T>
struct FieldTraits<AssetHandle<T>>
{
    static bool Parse(const Json& j, AssetHandle<T>& v, ParseContext& c)
    {
        if (j.is_null() || (j.is_string() && j.get<std::string>().empty()))
        {
            v = {};
            return true;
        }
        if (!j.is_string()) return c.Fail(Str("expected a resource path, got ", JsonTypeName(j)));
        if (!c.loader) return c.Fail("no asset loader to load a resource path");
        std::string err;
        v = c.loader->TryLoad<T>(j.get<std::string>(), err);
        if (!v) return c.Fail(err.empty() ? Str("cannot load \"", j.get<std::string>(), "\"") : err);
        return true;
    }
};

// [SECTION] Self-describing structs

template <class S>
class StructFields
{
public:
    template <class V>
    StructFields& Add(const char* name, V S::*member)
    {
        Entry e;
        e.name = name;
        e.parse = [member](const Json& j, S& s, ParseContext& c) { return ParseField(j, s.*member, c); };
        e.resolve = [member](S& s, const ResolveContext& rc) { ResolveField(s.*member, rc); };
        entries_.push_back(std::move(e));
        return *this;
    }
    /// Unknown keys are an error unless `allow` (for keys the reader ignores on purpose).
    StructFields& AllowUnknown(bool allow = true)
    {
        allowUnknown_ = allow;
        return *this;
    }

    bool Parse(const Json& j, S& s, ParseContext& c) const
    {
        if (!j.is_object()) return c.Fail(Str("expected an object, got ", JsonTypeName(j)));
        for (auto& [key, value] : j.items())
        {
            const Entry* e = Find(key);
            PathScope ps(c, key);
            if (!e)
            {
                if (allowUnknown_) continue;
                return c.Fail(Str("unknown field \"", key, "\""));
            }
            if (!e->parse(value, s, c)) return false;
        }
        return true;
    }
    void Resolve(S& s, const ResolveContext& rc) const
    {
        for (auto& e : entries_) e.resolve(s, rc);
    }

private:
    struct Entry
    {
        std::string name;
        std::function<bool(const Json&, S&, ParseContext&)> parse;
        std::function<void(S&, const ResolveContext&)> resolve;
    };
    const Entry* Find(std::string_view key) const
    {
        for (auto& e : entries_)
            if (e.name == key) return &e;
        return nullptr;
    }
    std::vector<Entry> entries_;
    bool allowUnknown_ = false;
};

template <class S>
const StructFields<S>& StructFieldsOf()
{
    static const StructFields<S> fields = []
    {
        StructFields<S> f;
        S::Fields(f);
        return f;
    }();
    return fields;
}

template <class S>
    struct FieldTraits < S,
    std::enable_if_t < std::is_class_v<S>&& requires(StructFields<S>& f)
{
    S::Fields(f);
} >> {static bool Parse(const Json& j, S& v, ParseContext& c){return StructFieldsOf<S>().Parse(j, v, c);
} // namespace ke
static void Resolve(S& v, const ResolveContext& rc)
{
    StructFieldsOf<S>().Resolve(v, rc);
}
}
;

/// Parses JSON text; on a syntax error fills `c` with the position.
bool ParseJsonText(const std::string& text, Json& out, ParseContext& c);
/// Reads an asset's file as JSON; false with the error (naming the file and a syntax error's position).
bool ReadJsonAsset(const AssetSource& src, Json& out, std::string& error);

/// Reads the text of the JSON asset at `resourcePath` into a value of type V (a table, a tuning
/// record), with errors naming the file and JSON path.
template <class V>
bool ParseJsonAsset(const std::string& text, AssetLoader& loader, std::string_view resourcePath, V& out,
                    std::string& error)
{
    ParseContext c;
    c.loader = &loader;
    c.file = std::string(resourcePath);
    Json j;
    if (!ParseJsonText(text, j, c)) return error = c.error, false;
    try
    {
        if (ParseField(j, out, c)) return true;
    }
    catch (const Json::exception& e)
    {
        // The readers check each value's type first; this is for one that did not.
        c.Fail(Str("unreadable value: ", e.what()));
    }
    error = c.error;
    return false;
}

/// Loads a JSON asset file into a value of type V, as ParseJsonAsset.
template <class V>
bool LoadJsonAsset(AssetLoader& loader, std::string_view resourcePath, V& out, std::string& error)
{
    auto text = loader.ReadText(resourcePath, &error);
    return text && ParseJsonAsset(*text, loader, resourcePath, out, error);
}

} // namespace ke
