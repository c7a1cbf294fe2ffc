/*
 * Plays the entrance of a screen: elements slide in, grow, fade and shake on fixed delays.
 * PlayAnimation runs on each enable and first stops what an earlier play left running, so it can
 * be restarted midway. A UITransitionEffect records its rest scale and alpha once, and
 * SetEffectFactor computes from those values, so repeated plays don't drift.
 */
#include "ui/screens/ui_transition_effet.h"

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_tweens.h"

namespace kest
{

namespace tw = ke::tween;

// [SECTION] UITransitionEffect

void UITransitionEffect::CaptureRest()
{
    if (captured_) return;
    captured_ = true;
    restScale_ = transform()->localScale();
    if (auto* group = GetComponent<ke::CanvasGroup>())
        restAlpha_ = group->alpha;
    else if (auto* g = GetComponent<ke::Graphic>())
        restAlpha_ = g->color.a;
}

void UITransitionEffect::SetEffectFactor(float f)
{
    // The rest pose is the one before the first change, whoever makes it (an entrance above may play
    // before this component wakes).
    CaptureRest();
    factor_ = ke::Clamp01(f);
    // At factor 0.5 and `fromScale` 0.6 the scale is 0.6 + 0.4 * 0.5 = 0.8 of the rest scale.
    float s = fromScale + (1 - fromScale) * factor_;
    transform()->SetLocalScale(restScale_ * s);
    if (!fade) return;
    if (auto* group = GetComponent<ke::CanvasGroup>())
        group->alpha = restAlpha_ * factor_;
    else if (auto* g = GetComponent<ke::Graphic>())
        g->color.a = restAlpha_ * factor_;
}

void UITransitionEffect::Show()
{
    ke::Ref<UITransitionEffect> self(this);
    // The tween is tied to `this`, which lets PlayAnimation stop it with Kill(e) before a new run.
    tw::Float(this, factor_, 1, duration,
              [self](float v)
              {
                  if (auto* s = self.Get()) s->SetEffectFactor(v);
              })
        .SetDelay(delay)
        .SetEase(tw::Ease::OutBack);
}

// [SECTION] UITransitionEffet

void UITransitionEffet::OnEnable()
{
    PlayAnimation();
}

void UITransitionEffet::PlayAnimation()
{
    uITransitionEffects.clear();
    for (UITransitionEffect* e : gameObject()->GetComponentsInChildren<UITransitionEffect>(true))
        uITransitionEffects.emplace_back(e);

    // The rest positions are taken once: a play that interrupts another must not take a slid-out one.
    if (orginPoss.size() != LeftToMids.size())
    {
        // A null entry still gets a placeholder, so that index `i` means the same element in both
        // lists.
        orginPoss.clear();
        for (auto& r : LeftToMids) orginPoss.push_back(r ? r->anchoredPosition() : ke::Vec2{});
    }
    for (size_t i = 0; i < LeftToMids.size(); ++i)
    {
        ke::RectTransform* r = LeftToMids[i].Get();
        if (!r) continue;
        tw::Kill(r);
        r->SetAnchoredPosition({-1000, orginPoss[i].y});
        tw::AnchorPos(r, orginPoss[i], 0.3f);
    }
    for (auto& ref : uITransitionEffects)
    {
        UITransitionEffect* e = ref.Get();
        if (!e) continue;
        tw::Kill(e);
        // Hides the element at once, so it doesn't show during its delay, and makes Show start
        // from 0.
        e->SetEffectFactor(0);
        e->SetEnabled(false);
        e->SetEnabled(true);
        e->Show();
    }
    for (auto& ref : scaleSnakes)
        if (ke::RectTransform* r = ref.Get())
        {
            tw::Kill(r);
            ke::Ref<ke::RectTransform> target(r);
            // Tied to `r`, so the Kill above cancels a shake still waiting from an earlier play.
            tw::DelayedCall(r, 1.0f,
                            [target]
                            {
                                if (ke::RectTransform* t = target.Get())
                                    tw::ShakeScale(t, 0.5f, 1.0f, 10, 90, true);
                            });
        }
    if (ke::Graphic* last = LastImge.Get())
    {
        tw::Kill(last);
        // Cleared now because the fade waits 1.5 s; it is complete at 2 s.
        last->color.a = 0;
        tw::Fade(last, 1, 0.5f).SetDelay(1.5f);
    }
}

} // namespace kest
