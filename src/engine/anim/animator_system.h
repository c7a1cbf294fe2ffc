// AnimatorSystem: the per-game service that steps every active animator in the animation phase.
#pragma once

#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/core/object.h"

namespace ke
{

class Animator;
class Game;

class AnimatorSystem
{
public:
    explicit AnimatorSystem(Game& game);
    ~AnimatorSystem();
    AnimatorSystem(const AnimatorSystem&) = delete;
    AnimatorSystem& operator=(const AnimatorSystem&) = delete;

    /// Animators join when enabled and leave when disabled; they are stepped in the order they joined.
    void Add(Animator* a);
    void Remove(Animator* a);
    size_t count() const { return animators_.size(); }

    /// Steps every active animator by the frame's scaled (or unscaled) delta.
    void Step();

    /// Logs a warning once per `key` for this game instance (bad calls that would repeat every frame).
    void WarnOnce(const std::string& key, std::string_view message);

private:
    Game& game_;
    int hook_ = 0;
    std::vector<std::pair<Animator*, Ref<Animator>>> animators_;
    std::vector<Ref<Animator>> scratch_;
    std::unordered_set<std::string> warned_;
};

} // namespace ke
