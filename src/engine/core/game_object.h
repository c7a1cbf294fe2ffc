// GameObject: a named node of the scene with a transform and components. The Scene owns it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/transform.h"

namespace ke
{

class GameObject : public Object
{
public:
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void SetName(std::string n) { name_ = std::move(n); }
    int layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer & 31; }

    Transform* transform() const { return transform_; }
    Scene& scene() const { return *scene_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    /// Activation runs Awake (first time) and OnEnable on the subtree; deactivation runs OnDisable and
    /// stops the routines of every component that leaves the active hierarchy.
    void SetActive(bool on);
    /// True once destruction was requested (the object already reads as gone through handles).
    bool destroying() const { return destroying_; }

    /// Adds a component of type T. A Transform subtype replaces the current transform in place
    /// (keeping pose, parent and children).
    template <class T, class... A>
    T* AddComponent(A&&... args);
    /// Adds an already constructed component (used by template instantiation); a Transform subtype
    /// replaces the current transform.
    Component* AddComponent(std::unique_ptr<Component> c, uint8_t updateMask);

    /// Keeps `p` alive as long as this object lives (the template an instance was made from).
    void Retain(std::shared_ptr<const void> p) { retained_.push_back(std::move(p)); }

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

    /// Every component, the transform first.
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    /// Moves on whenever a component is added or removed (for caches of what an object has).
    uint32_t componentVersion() const { return componentVersion_; }

private:
    friend class Scene;
    friend class Component;
    friend class Transform;
    GameObject() = default;
    void ReplaceTransform(std::unique_ptr<Transform> t);
    template <class T, class Fn>
    static void VisitDepthFirst(const GameObject* go, bool includeInactive, Fn&& fn);

    Scene* scene_ = nullptr;
    std::string name_;
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroying_ = false;
    size_t ownedIndex_ = 0;
    uint32_t componentVersion_ = 0;
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    std::vector<std::shared_ptr<const void>> retained_;
};

// [SECTION] Template bodies

template <class T, class... A>
T* GameObject::AddComponent(A&&... args)
{
    auto c = std::make_unique<T>(std::forward<A>(args)...);
    T* raw = c.get();
    if constexpr (std::is_base_of_v<Transform, T>)
        ReplaceTransform(std::move(c));
    else
        AddComponent(std::move(c), UpdateMaskOf<T>());
    return raw;
}

template <class T>
T* GameObject::GetComponent() const
{
    for (auto& c : components_)
        if (!c->destroying_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const
{
    std::vector<T*> out;
    for (auto& c : components_)
        if (!c->destroying_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
}

template <class T>
T* GameObject::GetComponentInParent(bool includeInactive) const
{
    for (Transform* t = transform_; t; t = t->parent())
    {
        GameObject* g = t->gameObject();
        if (!includeInactive && !g->activeInHierarchy()) continue;
        if (T* c = g->GetComponent<T>()) return c;
    }
    return nullptr;
}

template <class T, class Fn>
void GameObject::VisitDepthFirst(const GameObject* go, bool includeInactive, Fn&& fn)
{
    if (!includeInactive && !go->activeInHierarchy()) return;
    if (!fn(go)) return;
    for (Transform* child : go->transform_->children())
        VisitDepthFirst<T>(child->gameObject(), includeInactive, fn);
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const
{
    T* found = nullptr;
    VisitDepthFirst<T>(this, includeInactive,
                       [&](const GameObject* g)
                       {
                           if (!found) found = g->GetComponent<T>();
                           return !found;
                       });
    return found;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const
{
    std::vector<T*> out;
    VisitDepthFirst<T>(this, includeInactive,
                       [&](const GameObject* g)
                       {
                           for (T* c : g->GetComponents<T>()) out.push_back(c);
                           return true;
                       });
    return out;
}

template <class T>
T* Component::GetComponent() const
{
    return go_->GetComponent<T>();
}
template <class T>
std::vector<T*> Component::GetComponents() const
{
    return go_->GetComponents<T>();
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const
{
    return go_->GetComponentInParent<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const
{
    return go_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const
{
    return go_->GetComponentsInChildren<T>(includeInactive);
}

} // namespace ke
