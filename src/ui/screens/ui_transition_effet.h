// UITransitionEffet: an entrance animation designers put on screen templates. Each time its object
// becomes active it slides `LeftToMids` in from the left, plays every UITransitionEffect below it,
// shakes the scale of `scaleSnakes` after a second and fades `LastImge` in last.
// UITransitionEffect: one element's show transition — its effect factor runs 0 → 1, fading the
// element in (its canvas group, else its graphic) and growing it from `fromScale`.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace ke
{
class CanvasGroup;
class Graphic;
class RectTransform;
} // namespace ke

namespace kest
{

class UITransitionEffect : public ke::Component
{
public:
    float duration = 0.35f; ///< seconds of the show transition
    float delay = 0;        ///< seconds before it starts
    float fromScale = 0.6f; ///< scale factor at effect factor 0 (1: no growth)
    bool fade = true;       ///< alpha follows the effect factor

    float effectFactor() const { return factor_; }
    /// 0 hidden, 1 fully shown; applied at once.
    void SetEffectFactor(float f);
    /// Runs the effect factor from where it is to 1.
    void Show();

private:
    void CaptureRest();

    bool captured_ = false;
    float factor_ = 1;
    ke::Vec3 restScale_{1, 1, 1};
    float restAlpha_ = 1;
};

class UITransitionEffet : public ke::Component
{
public:
    std::vector<ke::Ref<UITransitionEffect>> uITransitionEffects; ///< found under the object at each play
    ke::Ref<ke::Graphic> LastImge;                                ///< fades in last
    std::vector<ke::Ref<ke::RectTransform>> LeftToMids;           ///< slide in from the left
    std::vector<ke::Ref<ke::RectTransform>> scaleSnakes;          ///< shake their scale
    std::vector<ke::Vec2> orginPoss;                              ///< where LeftToMids rest

    void OnEnable() override;
    /// Plays the entrance.
    void PlayAnimation();
};

} // namespace kest
