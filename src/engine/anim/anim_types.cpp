/*
 * Fills the process-wide registries with the transform track properties, the controller asset kind
 * and the Animator component. Each track entry is a binder: given an object, it returns a setter
 * that takes sampled values. These setters share one helper, which reaches the transform through a
 * handle. RegisterAnimTypes is the entry point and registers the core types first.
 */
#include "engine/anim/anim_types.h"

#include <mutex>

#include "engine/anim/animator.h"
#include "engine/assets/asset_kinds.h"
#include "engine/assets/registry.h"
#include "engine/core/game_object.h"

namespace ke
{

/// A setter on the transform of `go` that leaves once the transform is gone.
template <class Fn>
static TrackSetter TransformSetter(GameObject& go, Fn fn)
{
    // A setter can outlive the object it was bound to, so it captures a handle and resolves it on
    // each call; a raw pointer would dangle.
    Ref<Transform> t(go.transform());
    return [t, fn](const TrackValue& v)
    {
        if (Transform* tr = t.Get()) fn(*tr, v);
    };
}

static void RegisterTransformTracks()
{
    auto& r = PropertyTrackRegistry::Global();
    r.Register("position", TrackType::Vec3,
               [](GameObject& go) {
                   return TransformSetter(go, [](Transform& t, const TrackValue& v)
                                          { t.SetLocalPosition(v.vector); });
               });
    r.Register("scale", TrackType::Vec3,
               [](GameObject& go) {
                   return TransformSetter(go, [](Transform& t, const TrackValue& v)
                                          { t.SetLocalScale(v.vector); });
               });
    r.Register("euler", TrackType::Vec3,
               [](GameObject& go) {
                   return TransformSetter(go, [](Transform& t, const TrackValue& v)
                                          { t.SetLocalEulerAngles(v.vector); });
               });
    // The z angle only; the x and y angles the object had when bound stay.
    r.Register("rotation", TrackType::Float,
               [](GameObject& go)
               {
                   // Read once at binding, because a float track carries only z: an object bound
                   // at (10, 20, 0) and sampled at 45 is set to (10, 20, 45). Changes made to x or
                   // y afterwards are overwritten by the next sample.
                   Vec3 rest = go.transform()->localEulerAngles();
                   return TransformSetter(go,
                                          [rest](Transform& t, const TrackValue& v) {
                                              t.SetLocalEulerAngles({rest.x, rest.y, v.number});
                                          });
               });
}

void RegisterAnimTypes()
{
    static std::once_flag once;
    // Concurrent callers block here until the first one finishes, so a normal return means the
    // types are registered.
    std::call_once(
        once,
        []
        {
            RegisterCoreTypes();
            RegisterTransformTracks();
            AssetKinds::Global().Register<AnimController>(".controller");
            ComponentRegistry::Global()
                .Register<Animator>("Animator")
                .Property<AssetHandle<AnimController>>("controller",
                                                       [](Animator& a, const AssetHandle<AnimController>& c)
                                                       { a.SetController(c); })
                .Property<float>("speed", [](Animator& a, const float& s) { a.SetSpeed(s); })
                .Property<bool>("unscaledTime", [](Animator& a, const bool& on) { a.SetUnscaledTime(on); });
        });
}

} // namespace ke
