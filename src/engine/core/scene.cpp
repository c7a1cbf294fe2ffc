/*
 * Runs objects and components through their lives. Activation calls Awake and OnEnable, enters a
 * component in the update lists and queues its Start; RunStarts works off that queue, and RunList
 * skips components that have not started. Destroy marks its target and cuts it off from handles,
 * routines and update lists, while FlushDestroys later runs OnDisable and OnDestroy and frees the
 * memory. Callbacks can call back into the scene, so state flags are set before a callback, and
 * loops work on copies, swapped-out queues or indices.
 */
#include "engine/core/scene.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/time.h"

namespace ke
{

namespace
{

// Rounds of a loop that runs until no work is left: work queued by the work itself (a Start that
// enables more components, an OnDestroy that destroys more) settles in a few; more means a cycle.
constexpr int kMaxRounds = 64;

constexpr size_t Index(UpdateList l)
{
    return size_t(l);
}

constexpr uint8_t MaskOf(UpdateList l)
{
    switch (l)
    {
    case UpdateList::Update:
        return kHasUpdate;
    case UpdateList::FixedUpdate:
        return kHasFixedUpdate;
    case UpdateList::LateUpdate:
        return kHasLateUpdate;
    }
    return 0;
}

constexpr UpdateList kAllLists[] = {UpdateList::Update, UpdateList::FixedUpdate, UpdateList::LateUpdate};

} // namespace

Scene::Scene(Time& time) : time_(time), routines_(time) {}

Scene::~Scene()
{
    Clear();
}

GameObject* Scene::CreateObject(std::string name, Transform* parent, bool active)
{
    auto go = std::unique_ptr<GameObject>(new GameObject());
    GameObject* raw = go.get();
    raw->scene_ = this;
    raw->name_ = std::move(name);
    raw->activeSelf_ = active;
    handles_.Add(raw);
    raw->ownedIndex_ = owned_.size();
    owned_.push_back(std::move(go));
    raw->AddComponent<Transform>();
    // MarkDestroying has already walked the subtree of a dying parent and would miss a new child,
    // so the object becomes a root instead.
    if (parent && !parent->gameObject()->destroying())
    {
        raw->transform_->parent_ = parent;
        parent->children_.push_back(raw->transform_);
        raw->activeInHierarchy_ = active && parent->gameObject()->activeInHierarchy();
    }
    else
    {
        AttachRoot(raw->transform_);
        raw->activeInHierarchy_ = active;
    }
    return raw;
}

void Scene::AttachRoot(Transform* t, int index)
{
    // The default of -1 and an index past the end both append.
    if (index < 0 || index > int(roots_.size()))
        roots_.push_back(t);
    else
        roots_.insert(roots_.begin() + index, t);
}

void Scene::DetachRoot(Transform* t)
{
    std::erase(roots_, t);
}

// [SECTION] Activation

void Scene::OnComponentAdded(Component* c)
{
    if (c->go_->activeInHierarchy_) ActivateComponent(c);
}

void Scene::Propagate(GameObject* go, bool parentActive)
{
    bool now = parentActive && go->activeSelf_ && !go->destroying_;
    // An object switched off itself stays inactive when its parent comes on, so nothing changes
    // and its subtree is left alone.
    if (now == go->activeInHierarchy_) return;
    go->activeInHierarchy_ = now;
    // Callbacks may add components, move children or flip this object again: re-check as we go.
    for (size_t i = 0; i < go->components_.size() && go->activeInHierarchy_ == now; ++i)
    {
        Component* c = go->components_[i].get();
        if (c == go->transform_) continue;
        if (now)
            ActivateComponent(c);
        else
            DeactivateComponent(c, true);
    }
    // A callback flipped the object again, and that nested call has dealt with the children
    // already.
    if (go->activeInHierarchy_ != now) return;
    // Copied because callbacks may reparent children; the parent check skips those that have moved
    // away.
    std::vector<Transform*> children = go->transform_->children_;
    for (Transform* child : children)
        if (child->parent_ == go->transform_) Propagate(child->gameObject(), go->activeInHierarchy_);
}

void Scene::ActivateComponent(Component* c)
{
    if (c->destroying_) return;
    if (!c->awoken_)
    {
        c->awoken_ = true;
        c->Awake();
    }
    // Awake may have destroyed, disabled or already enabled this component, so the state is read
    // afresh.
    if (c->destroying_ || !c->go_->activeInHierarchy_ || !c->enabled_ || c->enableCalled_) return;
    // Set, and listed, before OnEnable: if that callback disables the component,
    // DeactivateComponent must find something to undo.
    c->enableCalled_ = true;
    AddToLists(c);
    QueueStart(c);
    c->OnEnable();
}

void Scene::DeactivateComponent(Component* c, bool stopRoutines)
{
    // Comes before the early return, because a disabled component on an active object may still
    // have routines.
    if (stopRoutines) routines_.StopAll(c);
    if (!c->enableCalled_) return;
    c->enableCalled_ = false;
    RemoveFromLists(c);
    c->OnDisable();
}

void Scene::QueueStart(Component* c)
{
    if (c->started_ || c->startQueued_) return;
    c->startQueued_ = true;
    pendingStarts_.push_back(Ref<Component>(c));
}

void Scene::RunStarts()
{
    for (int round = 0; !pendingStarts_.empty(); ++round)
    {
        if (round == kMaxRounds)
        {
            WarnCapped(Capped::Starts, Str("the Start loop stopped after ", kMaxRounds,
                                           " rounds (each round's Starts queued more); ",
                                           pendingStarts_.size(), " component(s) start at the next pass"));
            return;
        }
        std::vector<Ref<Component>> batch;
        batch.swap(pendingStarts_);
        for (auto& ref : batch)
        {
            Component* c = ref.Get();
            if (!c) continue;
            // Cleared even when Start is skipped, so that enabling the component later can queue
            // it again.
            c->startQueued_ = false;
            if (c->started_ || !c->isActiveAndEnabled()) continue;
            c->started_ = true;
            c->Start();
        }
    }
}

void Scene::WarnCapped(Capped loop, const std::string& what)
{
    // One bit per loop: after Starts has warned the mask is 1, and Destroys (2) can still warn,
    // making it 3.
    if (warnedCaps_ & uint8_t(loop)) return;
    warnedCaps_ |= uint8_t(loop);
    LogWarning(Str("Scene: ", what, " (not repeated for this scene)"));
}

// [SECTION] Update lists

void Scene::AddToLists(Component* c)
{
    for (UpdateList l : kAllLists)
    {
        int& at = c->listIndex_[Index(l)];
        if (!(c->updateMask_ & MaskOf(l)) || at >= 0) continue;
        auto& items = lists_[Index(l)].items;
        at = int(items.size());
        items.push_back(c);
    }
}

void Scene::RemoveFromLists(Component* c)
{
    for (UpdateList l : kAllLists)
    {
        int& at = c->listIndex_[Index(l)];
        if (at < 0) continue;
        ListState& list = lists_[Index(l)];
        // A hole instead of an erase, so a walk in progress neither skips nor repeats a neighbour.
        list.items[size_t(at)] = nullptr;
        at = -1;
        ++list.holes;
        if (list.iterating == 0) CompactList(l);
    }
}

void Scene::CompactList(UpdateList l)
{
    ListState& list = lists_[Index(l)];
    if (list.holes == 0) return;
    size_t out = 0;
    // [A, null, C] becomes [A, C]: C's stored index drops from 2 to 1 and the order is kept.
    for (size_t i = 0; i < list.items.size(); ++i)
        if (Component* c = list.items[i])
        {
            c->listIndex_[Index(l)] = int(out);
            list.items[out++] = c;
        }
    list.items.resize(out);
    list.holes = 0;
}

void Scene::RunList(UpdateList l)
{
    ListState& list = lists_[Index(l)];
    ++list.iterating;
    // Components enabled during the walk wait for the next one (they have not started yet).
    size_t n = list.items.size();
    for (size_t i = 0; i < n; ++i)
    {
        Component* c = list.items[i];
        if (!c || !c->started_) continue;
        switch (l)
        {
        case UpdateList::Update:
            c->Update();
            break;
        case UpdateList::FixedUpdate:
            c->FixedUpdate();
            break;
        case UpdateList::LateUpdate:
            c->LateUpdate();
            break;
        }
    }
    --list.iterating;
    if (list.iterating == 0) CompactList(l);
}

// [SECTION] Destruction

void Scene::Destroy(Object* o, float delay)
{
    if (!o || !o->IsAlive()) return;
    if (delay > 0)
    {
        // Held as a Ref, so a target destroyed earlier by other means simply reads as empty when
        // its time comes.
        timed_.push_back({Ref<Object>(o), time_.time + delay});
        return;
    }
    if (auto* go = dynamic_cast<GameObject*>(o))
    {
        Transform* t = go->transform_;
        // World values have to be read while the parent is still attached; as local values of a
        // parentless transform they keep the object in place until it is freed.
        Vec3 p = t->position();
        Quat r = t->rotation();
        Vec3 s = t->lossyScale();
        t->DetachFromParent();
        t->localPosition_ = p;
        t->localRotation_ = r;
        t->localScale_ = s;
        t->PoseChanged();
        MarkDestroying(go);
        pendingObjects_.push_back(go);
    }
    else if (auto* c = dynamic_cast<Component*>(o))
    {
        // The scene follows transform_ without a null check, so an object must keep its transform
        // for life.
        if (dynamic_cast<Transform*>(c))
        {
            LogError(
                Str("Destroy: the transform of '", c->name(), "' cannot be destroyed; destroy the object"));
            return;
        }
        MarkDestroying(c);
        pendingComponents_.push_back(c);
    }
}

void Scene::MarkDestroying(GameObject* go)
{
    go->destroying_ = true;
    handles_.Remove(go);
    for (auto& c : go->components_)
        if (!c->destroying_) MarkDestroying(c.get());
    for (Transform* child : go->transform_->children_)
        if (!child->gameObject()->destroying_) MarkDestroying(child->gameObject());
}

void Scene::MarkDestroying(Component* c)
{
    c->destroying_ = true;
    // Before the handle goes: Finish finds the owner through its handle to lower routineCount_.
    routines_.StopAll(c);
    handles_.Remove(c);
    RemoveFromLists(c);
}

// Called twice by Finalize, so OnDisable has run throughout the subtree before the first
// OnDestroy. Parents come before children, and the flags keep out components that were never
// enabled or awoken.
void Scene::FinalizeCallbacks(GameObject* go, bool disablePass)
{
    for (size_t i = 0; i < go->components_.size(); ++i)
    {
        Component* c = go->components_[i].get();
        if (c == go->transform_) continue;
        if (disablePass)
        {
            if (c->enableCalled_)
            {
                c->enableCalled_ = false;
                c->OnDisable();
            }
        }
        else if (c->awoken_)
        {
            c->awoken_ = false; // OnDestroy once
            c->OnDestroy();
        }
    }
    std::vector<Transform*> children = go->transform_->children_;
    for (Transform* child : children) FinalizeCallbacks(child->gameObject(), disablePass);
}

void Scene::Finalize(GameObject* go)
{
    go->activeInHierarchy_ = false;
    FinalizeCallbacks(go, true);
    FinalizeCallbacks(go, false);
    Free(go);
}

void Scene::Free(GameObject* go)
{
    std::vector<Transform*> children = go->transform_->children_;
    for (Transform* child : children) Free(child->gameObject());
    // Read only after the children are freed, since removing them from owned_ may have moved this
    // object to another slot.
    size_t i = go->ownedIndex_;
    std::unique_ptr<GameObject> keep = std::move(owned_[i]);
    // The last object fills the gap: freeing A from [A, B, C] gives [C, B] and C's index becomes
    // 0. When the object is itself last, its slot is already null and must not be followed.
    if (i + 1 != owned_.size())
    {
        owned_[i] = std::move(owned_.back());
        owned_[i]->ownedIndex_ = i;
    }
    owned_.pop_back();
}

void Scene::FinalizeComponent(Component* c)
{
    if (c->enableCalled_)
    {
        c->enableCalled_ = false;
        c->OnDisable();
    }
    if (c->awoken_)
    {
        c->awoken_ = false;
        c->OnDestroy();
    }
    // Stopped a second time, because OnDisable or OnDestroy may have started new routines.
    routines_.StopAll(c);
    auto& list = c->go_->components_;
    auto it = std::find_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; });
    if (it != list.end())
    {
        ++c->go_->componentVersion_;
        list.erase(it);
    }
}

void Scene::FlushDestroys()
{
    if (!timed_.empty())
    {
        // Both lists keep the order of request, so destroys due together finish in that order.
        std::vector<Timed> due, waiting;
        for (Timed& t : timed_) (t.due <= time_.time + 1e-9 ? due : waiting).push_back(std::move(t));
        timed_.swap(waiting);
        std::stable_sort(due.begin(), due.end(),
                         [](const Timed& a, const Timed& b) { return a.due < b.due; });
        for (auto& t : due)
            if (Object* o = t.target.Get()) Destroy(o);
        std::erase_if(timed_, [](const Timed& t) { return !t.target; });
    }
    for (int round = 0; !pendingObjects_.empty() || !pendingComponents_.empty(); ++round)
    {
        if (round == kMaxRounds)
        {
            WarnCapped(Capped::Destroys,
                       Str("the deferred-destroy loop stopped after ", kMaxRounds,
                           " rounds (each round's destroys queued more); ", pendingObjects_.size(),
                           " object(s) and ", pendingComponents_.size(),
                           " component(s) are finalised at the next flush"));
            return;
        }
        std::vector<Component*> comps;
        // Destroys requested by the callbacks go into the emptied queues and are handled in the
        // next round.
        comps.swap(pendingComponents_);
        for (Component* c : comps)
            if (!c->go_->destroying_) FinalizeComponent(c); // else it goes with its object
        std::vector<GameObject*> objs;
        objs.swap(pendingObjects_);
        for (GameObject* go : objs) Finalize(go);
    }
}

void Scene::DestroyImmediate(Object* o)
{
    if (!o || !o->IsAlive()) return;
    if (auto* go = dynamic_cast<GameObject*>(o))
    {
        // Off the parent's child list first, or the parent would keep a pointer to a freed
        // transform.
        go->transform_->DetachFromParent();
        MarkDestroying(go);
        Finalize(go);
    }
    else if (auto* c = dynamic_cast<Component*>(o))
    {
        if (dynamic_cast<Transform*>(c)) return;
        MarkDestroying(c);
        FinalizeComponent(c);
    }
}

void Scene::Clear()
{
    // An OnDestroy that calls Clear again would otherwise start a second teardown inside the
    // first.
    if (clearing_) return;
    clearing_ = true;
    for (int round = 0; !roots_.empty(); ++round)
    {
        if (round == kMaxRounds)
        {
            WarnCapped(Capped::Clear, Str("the teardown loop stopped after ", kMaxRounds,
                                          " rounds (destroyed objects kept making new roots); ",
                                          roots_.size(), " root object(s) are left"));
            break;
        }
        // Copied because Destroy detaches each root while the loop runs. Roots go in reverse
        // order, so the last one is torn down first.
        std::vector<Transform*> roots = roots_;
        for (auto it = roots.rbegin(); it != roots.rend(); ++it)
            if (!(*it)->gameObject()->destroying_) Destroy((*it)->gameObject());
        FlushDestroys();
    }
    // Also needed when roots_ was empty from the start: objects destroyed earlier in the frame are
    // no longer roots but may still be pending.
    FlushDestroys();
    timed_.clear();
    pendingStarts_.clear();
    clearing_ = false;
}

// [SECTION] Lookup

GameObject* Scene::Find(std::string_view path, bool includeInactive) const
{
    if (path.find('/') != std::string_view::npos)
    {
        // "UI/Panel/Title" splits into "UI" and "Panel/Title"; several roots may share the first
        // name, so the search goes on after a failed one.
        std::string_view first = path.substr(0, path.find('/'));
        std::string_view rest = path.substr(path.find('/') + 1);
        for (Transform* r : roots_)
        {
            if (r->gameObject()->name() != first) continue;
            Transform* t = r->Find(rest);
            if (t && (includeInactive || t->gameObject()->activeInHierarchy())) return t->gameObject();
        }
        return nullptr;
    }
    GameObject* found = nullptr;
    // A bare name is looked up through the whole hierarchy; returning false from the callback ends
    // the walk at the first match.
    VisitAll(includeInactive,
             [&](GameObject* g)
             {
                 if (g->name() == path) found = g;
                 return !found;
             });
    return found;
}

} // namespace ke
