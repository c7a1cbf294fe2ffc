// Property tracks: how a controller's keyframes reach a property of an object, by property name.
//
// The anim module binds transforms ("position", "rotation", "euler", "scale"); other modules bind their
// own properties without anim knowing them, e.g. the render module:
//
//   ke::PropertyTrackRegistry::Global().Register("SpriteRenderer.color", ke::TrackType::Color,
//       [](ke::GameObject& go) -> ke::TrackSetter {
//           ke::Ref<SpriteRenderer> r = go.GetComponent<SpriteRenderer>();
//           if (!r) return {};
//           return [r](const ke::TrackValue& v) { if (SpriteRenderer* s = r.Get()) s->color = v.color; };
//       });
//
// Registration happens once per process, before any game instance runs; the registry is read-only
// afterwards.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/math.h"

namespace ke
{

class GameObject;

/// The kind of value a property takes. Float, Vec3 and Color keys interpolate linearly; sprite keys
/// hold until the next key.
enum class TrackType : uint8_t
{
    Float,
    Vec3,
    Color,
    Sprite
};

/// One sampled value; the member of the track's type is set.
struct TrackValue
{
    float number = 0;
    Vec3 vector{};
    Color color{};
    std::string_view sprite; ///< the sprite's resource path (lives as long as the controller)
};

/// Writes sampled values into one bound property. It must hold handles (`Ref`), never raw pointers.
using TrackSetter = std::function<void(const TrackValue&)>;

/// Makes the setter of a property on `target`; an empty setter when the object lacks the property.
using TrackBinder = std::function<TrackSetter(GameObject& target)>;

struct PropertyTrackType
{
    std::string name;
    TrackType type = TrackType::Float;
    TrackBinder bind;
};

class PropertyTrackRegistry
{
public:
    /// The process's registry.
    static PropertyTrackRegistry& Global();

    /// Registers a property under `name`; a second registration of the same name keeps the first.
    void Register(std::string name, TrackType type, TrackBinder bind);
    /// The property registered under `name`, or null.
    const PropertyTrackType* Find(std::string_view name) const;

private:
    std::deque<PropertyTrackType> types_; // stable addresses: controllers point at their entries
};

/// The name of a track type as written in messages ("float", "vector", "colour", "sprite").
const char* TrackTypeName(TrackType type);

} // namespace ke
