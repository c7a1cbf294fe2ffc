/*
 * Switches objects on and off and attaches components, keeping the scene's handles and the
 * transform links in step. A transform takes its own path, because it must stay at index 0 of the
 * components and be swapped without breaking the hierarchy.
 */
#include "engine/core/game_object.h"

#include "engine/core/log.h"
#include "engine/core/scene.h"

namespace ke
{

GameObject::~GameObject() = default;

void GameObject::SetActive(bool on)
{
    if (activeSelf_ == on || destroying_) return;
    activeSelf_ = on;
    Transform* p = transform_->parent();
    scene_->Propagate(this, p ? p->gameObject()->activeInHierarchy() : true);
}

Component* GameObject::AddComponent(std::unique_ptr<Component> c, uint8_t updateMask)
{
    if (auto* t = dynamic_cast<Transform*>(c.get()))
    {
        // Ownership passes to the typed pointer on the next line; without the release both would
        // delete the transform.
        c.release();
        ReplaceTransform(std::unique_ptr<Transform>(t));
        return t;
    }
    Component* raw = c.get();
    raw->go_ = this;
    raw->updateMask_ = updateMask;
    components_.push_back(std::move(c));
    ++componentVersion_;
    scene_->handles_.Add(raw);
    // A component added during destruction is stored, but its handle is withdrawn and the scene's
    // OnComponentAdded is skipped.
    if (destroying_)
    {
        raw->destroying_ = true;
        scene_->handles_.Remove(raw);
        return raw;
    }
    scene_->OnComponentAdded(raw);
    return raw;
}

void GameObject::ReplaceTransform(std::unique_ptr<Transform> t)
{
    Transform* old = transform_;
    Transform* raw = t.get();
    raw->go_ = this;
    if (old)
    {
        raw->localPosition_ = old->localPosition_;
        raw->localRotation_ = old->localRotation_;
        raw->localScale_ = old->localScale_;
        raw->parent_ = old->parent_;
        raw->children_ = std::move(old->children_);
        for (Transform* c : raw->children_) c->parent_ = raw;
        auto& siblings = old->parent_ ? old->parent_->children_ : scene_->roots_;
        for (auto& s : siblings)
            if (s == old) s = raw;
        scene_->handles_.Remove(old);
        // Destroys the old transform, so its pose, links and handle must be dealt with first.
        components_[0] = std::move(t);
    }
    else
    {
        components_.insert(components_.begin(), std::move(t));
    }
    scene_->handles_.Add(raw);
    ++componentVersion_;
    transform_ = raw;
    // Set by hand, as this path skips OnComponentAdded.
    raw->awoken_ = raw->started_ = true;
    // The new transform starts stale while the children it took over may not be: mark them all.
    raw->stamp_ = ++scene_->poseStamp_;
    raw->MarkDirty();
}

} // namespace ke
