// Scene: owns every game object of a game instance and runs their lifecycle phases.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/routine_scheduler.h"

namespace ke
{

struct Time;

class Scene
{
public:
    explicit Scene(Time& time);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    /// Creates an object under `parent` (a root when null). Active objects awake their components as
    /// they are added.
    GameObject* CreateObject(std::string name, Transform* parent = nullptr, bool active = true);

    /// Destroys an object (with its subtree) or a component at the end of the frame, or after `delay`
    /// seconds of scaled time. It reads as gone at once and leaves its parent's child list at once.
    /// Destroying twice is a no-op.
    void Destroy(Object* o, float delay = 0);
    /// Destroys now, running OnDisable/OnDestroy inside this call.
    /// @warning Never on an object whose component is running the current callback.
    void DestroyImmediate(Object* o);

    /// An object by name (or by a path "root/child/..."), in hierarchy order; active ones only unless
    /// `includeInactive`.
    GameObject* Find(std::string_view nameOrPath, bool includeInactive = false) const;
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;

    const std::vector<Transform*>& roots() const { return roots_; }
    HandleTable& Handles() { return handles_; }
    const HandleTable& Handles() const { return handles_; }
    Layers& layers() { return layers_; }
    RoutineScheduler& routines() { return routines_; }
    Time& time() { return time_; }
    size_t ObjectCount() const { return owned_.size(); }

    // [SECTION] Frame phases (called by Game::StepFrame in the documented order)
    void RunStarts();
    void RunFixedUpdate() { RunList(UpdateList::FixedUpdate); }
    void RunUpdate() { RunList(UpdateList::Update); }
    void RunLateUpdate() { RunList(UpdateList::LateUpdate); }
    /// Timed destroys that are due, then every deferred destroy.
    void FlushDestroys();
    /// Destroys every object at once (teardown).
    void Clear();

private:
    friend class GameObject;
    friend class Component;
    friend class Transform;

    void OnComponentAdded(Component* c);
    void Propagate(GameObject* go, bool parentActive);
    void ActivateComponent(Component* c);
    void DeactivateComponent(Component* c, bool stopRoutines);
    void AddToLists(Component* c);
    void RemoveFromLists(Component* c);
    void QueueStart(Component* c);
    void RunList(UpdateList which);
    void CompactList(UpdateList which);
    void MarkDestroying(GameObject* go);
    void MarkDestroying(Component* c);
    void Finalize(GameObject* go);
    void FinalizeCallbacks(GameObject* go, bool disablePass);
    void FinalizeComponent(Component* c);
    void Free(GameObject* go);
    void AttachRoot(Transform* t, int index = -1);
    void DetachRoot(Transform* t);
    template <class Fn>
    void VisitAll(bool includeInactive, Fn&& fn) const;

    Time& time_;
    HandleTable handles_;
    Layers layers_;
    RoutineScheduler routines_;
    std::vector<std::unique_ptr<GameObject>> owned_;
    std::vector<Transform*> roots_;
    uint64_t poseStamp_ = 0; // the last stamp given to a transform's pose change (Transform::version)
    struct ListState
    {
        std::vector<Component*> items; // null where a component left during a walk
        int holes = 0;
        int iterating = 0; // walks in progress; the list is compacted when the last one ends
    };
    ListState lists_[kUpdateListCount]; // by UpdateList
    std::vector<Ref<Component>> pendingStarts_;
    std::vector<GameObject*> pendingObjects_;
    std::vector<Component*> pendingComponents_;
    struct Timed
    {
        Ref<Object> target;
        double due;
    };
    std::vector<Timed> timed_;
    bool clearing_ = false;
    // The loops that run until no more work is queued stop after kMaxRounds rounds; each says so once.
    enum class Capped : uint8_t
    {
        Starts = 1,
        Destroys = 2,
        Clear = 4,
    };
    void WarnCapped(Capped loop, const std::string& what);
    uint8_t warnedCaps_ = 0;
};

// [SECTION] Template bodies

template <class Fn>
void Scene::VisitAll(bool includeInactive, Fn&& fn) const
{
    std::vector<Transform*> stack(roots_.rbegin(), roots_.rend());
    while (!stack.empty())
    {
        Transform* t = stack.back();
        stack.pop_back();
        GameObject* g = t->gameObject();
        if (!includeInactive && !g->activeInHierarchy()) continue;
        if (!fn(g)) return;
        auto& ch = t->children();
        for (auto it = ch.rbegin(); it != ch.rend(); ++it) stack.push_back(*it);
    }
}

template <class T>
T* Scene::FindObjectOfType(bool includeInactive) const
{
    T* found = nullptr;
    VisitAll(includeInactive,
             [&](GameObject* g)
             {
                 found = g->GetComponent<T>();
                 return !found;
             });
    return found;
}

template <class T>
std::vector<T*> Scene::FindObjectsOfType(bool includeInactive) const
{
    std::vector<T*> out;
    VisitAll(includeInactive,
             [&](GameObject* g)
             {
                 for (T* c : g->GetComponents<T>()) out.push_back(c);
                 return true;
             });
    return out;
}

} // namespace ke
