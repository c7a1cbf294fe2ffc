#include "engine/core/scene.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/time.h"

namespace ke
{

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
    if (go->activeInHierarchy_ != now) return;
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
    if (c->destroying_ || !c->go_->activeInHierarchy_ || !c->enabled_ || c->enableCalled_) return;
    c->enableCalled_ = true;
    AddToLists(c);
    QueueStart(c);
    c->OnEnable();
}

void Scene::DeactivateComponent(Component* c, bool stopRoutines)
{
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
    for (int round = 0; round < 64 && !pendingStarts_.empty(); ++round)
    {
        std::vector<Ref<Component>> batch;
        batch.swap(pendingStarts_);
        for (auto& ref : batch)
        {
            Component* c = ref.Get();
            if (!c) continue;
            c->startQueued_ = false;
            if (c->started_ || !c->isActiveAndEnabled()) continue;
            c->started_ = true;
            c->Start();
        }
    }
}

// [SECTION] Update lists

void Scene::AddToLists(Component* c)
{
    for (int w = 0; w < 3; ++w)
    {
        uint8_t bit = w == 0 ? kHasUpdate : w == 1 ? kHasFixedUpdate : kHasLateUpdate;
        if (!(c->updateMask_ & bit) || c->listIndex_[w] >= 0) continue;
        c->listIndex_[w] = int(lists_[w].size());
        lists_[w].push_back(c);
    }
}

void Scene::RemoveFromLists(Component* c)
{
    for (int w = 0; w < 3; ++w)
    {
        int i = c->listIndex_[w];
        if (i < 0) continue;
        lists_[w][size_t(i)] = nullptr;
        c->listIndex_[w] = -1;
        ++holes_[w];
        if (iterating_[w] == 0) CompactList(w);
    }
}

void Scene::CompactList(int w)
{
    if (holes_[w] == 0) return;
    auto& list = lists_[w];
    size_t out = 0;
    for (size_t i = 0; i < list.size(); ++i)
        if (Component* c = list[i])
        {
            c->listIndex_[w] = int(out);
            list[out++] = c;
        }
    list.resize(out);
    holes_[w] = 0;
}

void Scene::RunList(int w)
{
    ++iterating_[w];
    // Components enabled during the walk wait for the next one (they have not started yet).
    size_t n = lists_[w].size();
    for (size_t i = 0; i < n; ++i)
    {
        Component* c = lists_[w][i];
        if (!c || !c->started_) continue;
        if (w == 0)
            c->Update();
        else if (w == 1)
            c->FixedUpdate();
        else
            c->LateUpdate();
    }
    --iterating_[w];
    if (iterating_[w] == 0) CompactList(w);
}

// [SECTION] Destruction

void Scene::Destroy(Object* o, float delay)
{
    if (!o || !o->IsAlive()) return;
    if (delay > 0)
    {
        timed_.push_back({Ref<Object>(o), time_.time + delay});
        return;
    }
    if (auto* go = dynamic_cast<GameObject*>(o))
    {
        Transform* t = go->transform_;
        Vec3 p = t->position();
        Quat r = t->rotation();
        Vec3 s = t->lossyScale();
        t->DetachFromParent();
        t->localPosition_ = p;
        t->localRotation_ = r;
        t->localScale_ = s;
        t->MarkDirty();
        MarkDestroying(go);
        pendingObjects_.push_back(go);
    }
    else if (auto* c = dynamic_cast<Component*>(o))
    {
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
    routines_.StopAll(c);
    handles_.Remove(c);
    RemoveFromLists(c);
}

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
    size_t i = go->ownedIndex_;
    std::unique_ptr<GameObject> keep = std::move(owned_[i]);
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
    for (int round = 0; round < 64 && (!pendingObjects_.empty() || !pendingComponents_.empty()); ++round)
    {
        std::vector<Component*> comps;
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
    if (clearing_) return;
    clearing_ = true;
    for (int round = 0; round < 64 && !roots_.empty(); ++round)
    {
        std::vector<Transform*> roots = roots_;
        for (auto it = roots.rbegin(); it != roots.rend(); ++it)
            if (!(*it)->gameObject()->destroying_) Destroy((*it)->gameObject());
        FlushDestroys();
    }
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
    VisitAll(includeInactive,
             [&](GameObject* g)
             {
                 if (g->name() == path) found = g;
                 return !found;
             });
    return found;
}

} // namespace ke
