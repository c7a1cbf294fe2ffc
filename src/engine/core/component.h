// Component: behaviour attached to a game object, with the engine's lifecycle callbacks.
#pragma once

#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace ke
{

class GameObject;
class Transform;
class Scene;

/// Which per-step callbacks a component type overrides; computed from the type at creation.
enum UpdateMask : uint8_t
{
    kHasUpdate = 1,
    kHasFixedUpdate = 2,
    kHasLateUpdate = 4,
};

/// The scene's update lists, one per per-step callback.
enum class UpdateList : uint8_t
{
    Update,
    FixedUpdate,
    LateUpdate,
};
inline constexpr int kUpdateListCount = 3;

class Component : public Object
{
public:
    Component() = default;
    ~Component() override;

    GameObject* gameObject() const { return go_; }
    Transform* transform() const;
    Scene& scene() const;
    const std::string& name() const;

    /// A disabled component gets no updates and no Start; its routines go on.
    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    /// Enabled, on an object active in the hierarchy, and not destroyed.
    bool isActiveAndEnabled() const;

    // Lifecycle, in the order the engine calls them. See docs/architecture.md.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    /// Starts a routine owned by this component; runs it at once up to its first wait.
    /// Returns an empty handle (and never runs it) when the object is inactive or destroyed.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

    bool started() const { return started_; }
    uint8_t updateMask() const { return updateMask_; }

private:
    friend class GameObject;
    friend class Scene;
    friend class RoutineScheduler;

    GameObject* go_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableCalled_ = false; // OnEnable ran and OnDisable has not yet
    bool destroying_ = false;
    bool startQueued_ = false;
    uint8_t updateMask_ = 0;
    int routineCount_ = 0;                           // live routines owned; lets StopAll skip the scan
    int listIndex_[kUpdateListCount] = {-1, -1, -1}; // place in each UpdateList, -1 when out
};

/// The update callbacks a concrete type overrides (a member inherited from Component has its type).
template <class T>
constexpr uint8_t UpdateMaskOf()
{
    uint8_t m = 0;
    if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) m |= kHasUpdate;
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) m |= kHasFixedUpdate;
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) m |= kHasLateUpdate;
    return m;
}

} // namespace ke
