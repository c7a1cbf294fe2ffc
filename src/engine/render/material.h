// Material: a shader name and named properties (floats, colours, 4-vectors, sprites).
//
// A renderer uses a shared material (an asset: every renderer naming the same file shares one object,
// so a change shows on all of them) until something asks for its own `material()`, which copies the
// shared one into a per-renderer instance on that first request.
//
// Built-in shaders:
//   "Sprites/Default"   colour = vertex colour x renderer colour x _Color
//   "Particles/Additive" the same, added onto the target (glows, sparks)
//   "Game/Dissolve"     the default look plus two effects driven by properties:
//       _UpDpwnThreshold    0..1  dissolve: triangles shrink and fade, top of the band first, with noise
//       _ThresholdColorValue 0..1 petrify: colours turn to stone grey, bottom of the band first
//       _CurPosY, _Height   the world-y band [_CurPosY, _CurPosY + _Height] the sweeps run over
//       _SphereCenter, _SphereRadius  triangles inside the sphere are dissolved (radius 0: off)
//       _EdgeColor          colour of the dissolving edge (default poison green)
//
// JSON asset:  { "shader": "Game/Dissolve", "properties": { "_Color": "#FFFFFF", "_Height": 2,
//                "_SphereCenter": [0, 0, 0, 0], "_MainTex": "Assets/.../Enemy.sprite" } }
// (a number is a float, a "#RRGGBB[AA]" string a colour, an array of 4 numbers a vector, another string
// a sprite path). `_MainTex`, when set, replaces the renderer's sprite.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/render/sprite.h"

namespace ke
{

namespace shader
{
constexpr const char* kDefault = "Sprites/Default";
constexpr const char* kAdditive = "Particles/Additive";
constexpr const char* kDissolve = "Game/Dissolve";
} // namespace shader

namespace prop
{
constexpr const char* kColor = "_Color";
constexpr const char* kMainTex = "_MainTex";
constexpr const char* kDissolve = "_UpDpwnThreshold";
constexpr const char* kPetrify = "_ThresholdColorValue";
constexpr const char* kCurPosY = "_CurPosY";
constexpr const char* kHeight = "_Height";
constexpr const char* kSphereCenter = "_SphereCenter";
constexpr const char* kSphereRadius = "_SphereRadius";
constexpr const char* kEdgeColor = "_EdgeColor";
} // namespace prop

class Material
{
public:
    using Value = std::variant<float, Color, Vec4, SpriteHandle>;

    explicit Material(std::string shader = shader::kDefault);

    /// Asset loader entry: a JSON material file. An unknown shader or a bad property is an error naming
    /// the file and field.
    static std::unique_ptr<Material> LoadAsset(const AssetSource& src, std::string& error);
    /// True for the shaders this engine draws.
    static bool IsKnownShader(std::string_view name);

    const std::string& shaderName() const { return shader_; }
    void SetShader(std::string name);
    /// Where it came from (a resource path) or "" for a material made in code; instances add " (Instance)".
    const std::string& name() const { return name_; }
    void SetName(std::string n) { name_ = std::move(n); }

    // [SECTION] Properties (a Set of a name replaces its value whatever its type was)
    bool HasProperty(std::string_view name) const { return Find(name) != nullptr; }
    void SetFloat(std::string_view name, float v) { Set(name, v); }
    /// The float, or `fallback` when absent or of another type.
    float GetFloat(std::string_view name, float fallback = 0) const;
    void SetColor(std::string_view name, Color c) { Set(name, c); }
    Color GetColor(std::string_view name, Color fallback = Color::White()) const;
    void SetVector(std::string_view name, Vec4 v) { Set(name, v); }
    Vec4 GetVector(std::string_view name, Vec4 fallback = {}) const;
    void SetSprite(std::string_view name, SpriteHandle s) { Set(name, std::move(s)); }
    /// Empty when absent.
    SpriteHandle GetSprite(std::string_view name) const;

    /// `_Color` (white when unset).
    Color color() const { return GetColor(prop::kColor); }
    void SetColor(Color c) { SetColor(prop::kColor, c); }
    /// `_MainTex` (empty when unset).
    SpriteHandle mainTexture() const { return GetSprite(prop::kMainTex); }
    void SetMainTexture(SpriteHandle s) { SetSprite(prop::kMainTex, std::move(s)); }

    /// Bumped on every change.
    uint32_t version() const { return version_; }
    /// Every property, in the order first set.
    const std::vector<std::pair<std::string, Value>>& properties() const { return props_; }

private:
    const Value* Find(std::string_view name) const;
    void Set(std::string_view name, Value v);

    std::string shader_;
    std::string name_;
    std::vector<std::pair<std::string, Value>> props_;
    uint32_t version_ = 0;
};

using MaterialPtr = std::shared_ptr<Material>;

/// A shared material by resource path through `loader` (the one object every user of that path gets);
/// null with the reason in `error`.
MaterialPtr LoadSharedMaterial(AssetLoader& loader, std::string_view resourcePath, std::string& error);

/// Template fields of type MaterialPtr name a material asset by resource path.
template <>
struct FieldTraits<MaterialPtr>
{
    static bool Parse(const Json& j, MaterialPtr& v, ParseContext& c);
};

template <>
struct FieldTraits<Vec4>
{
    static bool Parse(const Json& j, Vec4& v, ParseContext& c) { return ParseFloats(j, &v.x, 4, 4, c); }
};

} // namespace ke
