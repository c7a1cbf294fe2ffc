#include "engine/anim/animator_system.h"

#include "engine/anim/animator.h"
#include "engine/core/game.h"

namespace ke
{

AnimatorSystem::AnimatorSystem(Game& game) : game_(game)
{
    hook_ = game_.AddHook(Phase::Animation, [this] { Step(); });
}

AnimatorSystem::~AnimatorSystem()
{
    game_.RemoveHook(hook_);
}

void AnimatorSystem::Add(Animator* a)
{
    for (auto& e : animators_)
        if (e.first == a) return;
    animators_.emplace_back(a, Ref<Animator>(a));
}

void AnimatorSystem::Remove(Animator* a)
{
    // By pointer: a component being destroyed no longer has a handle.
    std::erase_if(animators_, [a](const auto& e) { return e.first == a; });
}

void AnimatorSystem::Step()
{
    // A hook may enable, disable or destroy animators: walk a copy and re-check each by handle.
    scratch_.clear();
    for (auto& e : animators_) scratch_.push_back(e.second);
    std::vector<Ref<Animator>> list;
    list.swap(scratch_);
    for (auto& ref : list)
        if (Animator* a = ref.Get())
            a->Step(a->unscaledTime() ? game_.time.unscaledDeltaTime : game_.time.deltaTime);
    list.clear();
    scratch_.swap(list);
}

void AnimatorSystem::WarnOnce(const std::string& key, std::string_view message)
{
    if (warned_.insert(key).second) game_.log.Engine(LogLevel::Warning, message);
}

} // namespace ke
