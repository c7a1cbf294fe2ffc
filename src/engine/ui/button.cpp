/*
 * Tracks whether a button is held and usable, and passes the matching tint, sprite and scale to
 * its targets. SetPressed changes only the flag and the scale, so its callers follow it with
 * RefreshLook to bring the graphic up to date.
 */
#include "engine/ui/button.h"

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"

namespace ke
{

void Button::ColorBlock::Fields(StructFields<ColorBlock>& f)
{
    f.Add("normalColor", &ColorBlock::normalColor)
        .Add("pressedColor", &ColorBlock::pressedColor)
        .Add("disabledColor", &ColorBlock::disabledColor);
}

void Button::SpriteState::Fields(StructFields<SpriteState>& f)
{
    f.Add("pressedSprite", &SpriteState::pressedSprite).Add("disabledSprite", &SpriteState::disabledSprite);
}

void Button::Awake()
{
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
    RefreshLook();
}

void Button::OnDisable()
{
    // Ends a press in progress, so the object does not keep its squashed scale while disabled.
    SetPressed(false);
    RefreshLook();
}

void Button::SetInteractable(bool on)
{
    interactable_ = on;
    if (!on) SetPressed(false);
    RefreshLook();
}

bool Button::IsInteractable() const
{
    return interactable_ && GroupStateOf(gameObject()).interactable;
}

Image* Button::image() const
{
    return dynamic_cast<Image*>(targetGraphic.Get());
}

void Button::SetPressed(bool on)
{
    // Without this return a repeated press would record the squashed scale as the rest scale: at
    // pressedScale 0.9, 0.9 instead of 1.
    if (pressed_ == on) return;
    pressed_ = on;
    if (pressedScale != 1)
    {
        if (on)
        {
            restScale_ = transform()->localScale();
            transform()->SetLocalScale(restScale_ * pressedScale);
        }
        else
            transform()->SetLocalScale(restScale_);
    }
}

void Button::RefreshLook(bool groupsAllow)
{
    Graphic* g = targetGraphic.Get();
    if (!g) return;
    // Unusable outranks pressed in both transitions below.
    const bool usable = interactable_ && groupsAllow;
    if (transition == Transition::ColorTint)
        g->SetTint(!usable ? colors.disabledColor : pressed_ ? colors.pressedColor : colors.normalColor);
    else
        g->SetTint(Color::White());
    if (Image* img = image())
    {
        // Stays empty in the normal state and for the other transitions, and is still passed on to
        // replace what an earlier state set.
        SpriteHandle swap;
        if (transition == Transition::SpriteSwap)
            swap = !usable    ? spriteState.disabledSprite
                   : pressed_ ? spriteState.pressedSprite
                              : SpriteHandle{};
        img->SetOverrideSprite(swap);
    }
}

void Button::OnPointerDown(const PointerEventData&)
{
    if (!IsInteractable()) return;
    SetPressed(true);
    RefreshLook();
}

void Button::OnPointerUp(const PointerEventData&)
{
    // No interactable check here: a button whose canvas group was switched off while it was held
    // must still be released.
    SetPressed(false);
    RefreshLook();
}

void Button::OnPointerClick(const PointerEventData&)
{
    // Asked again because the state may have changed since the press.
    if (!IsInteractable()) return;
    onClick.Invoke();
}

} // namespace ke
