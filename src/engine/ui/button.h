// Button: a clickable element — interactable flag, onClick callbacks, and a press look (colour tint
// or sprite swap on its target graphic, and an optional squash of its scale while held).
#pragma once

#include "engine/render/sprite.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_data.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_event.h"

namespace ke
{

class Button : public Component,
               public IPointerDownHandler,
               public IPointerUpHandler,
               public IPointerClickHandler
{
public:
    enum class Transition
    {
        None,
        ColorTint,  ///< multiplies the target graphic by the state's colour
        SpriteSwap, ///< shows the state's sprite on the target image
    };
    struct ColorBlock
    {
        Color normalColor = Color::White();
        Color pressedColor{0.78f, 0.78f, 0.78f, 1};
        Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
        static void Fields(StructFields<ColorBlock>& f);
    };
    struct SpriteState
    {
        SpriteHandle pressedSprite;
        SpriteHandle disabledSprite;
        static void Fields(StructFields<SpriteState>& f);
    };

    Transition transition = Transition::ColorTint;
    /// The graphic the transition acts on; the object's own graphic when empty at Awake.
    Ref<Graphic> targetGraphic;
    ColorBlock colors;
    SpriteState spriteState;
    /// Local scale factor while held (1: no squash).
    float pressedScale = 1;
    /// Called on a click while interactable.
    UiEvent<> onClick;

    bool interactable() const { return interactable_; }
    void SetInteractable(bool on);
    /// Its own flag and every canvas group above it allow interaction.
    bool IsInteractable() const;
    bool isPressed() const { return pressed_; }
    /// Image of the target graphic, when it is one.
    class Image* image() const;

    void Awake() override;
    void OnDisable() override;
    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;
    void OnPointerClick(const PointerEventData& e) override;

    /// Brings the target's look in line with the state (the UI pass calls it every frame).
    void RefreshLook() { RefreshLook(GroupStateOf(gameObject()).interactable); }
    /// The same, when the caller knows whether the canvas groups above allow interaction.
    void RefreshLook(bool groupsAllow);

private:
    void SetPressed(bool on);

    bool interactable_ = true;
    bool pressed_ = false;
    Vec3 restScale_{1, 1, 1};
};

} // namespace ke
