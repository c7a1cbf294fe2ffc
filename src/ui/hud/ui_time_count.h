// UITimeCount: the countdown ring that follows the hero on screen from her launch on, with the seconds
// left written in it. It is what the player reads while she waits after a missed shot (the HUD's own
// timer hides at the first drag): the eye is on her. In the last kDangerSeconds the ring and the
// number's outline turn danger red.
#pragma once

#include "engine/core/math.h"
#include "interfaces/flow_screens.h"
#include "ui/ui_base.h"

namespace ke
{
class Image;
class RectTransform;
class Camera;
class Text;
} // namespace ke

namespace kest
{

class IGameMain;

/// Where the hero's throwing state opens it.
inline constexpr const char* kUITimeCountPath = "Assets/KestGame/Resources/Game/UI/UITimeCount.prefab";

class UITimeCount : public ZevBasic::UI::UIBase, public ITimeCount
{
public:
    /// Seconds left from which the ring and the number's outline are drawn in danger red.
    static constexpr int kDangerSeconds = 3;

    ke::Ref<ke::Image> imageLoding;          ///< the countdown ring
    ke::Ref<ke::Text> secondsText;           ///< the whole seconds left, in the ring
    ke::Ref<ke::RectTransform> moveRectTran; ///< the part that follows the hero
    ke::Ref<ke::Transform> target;           ///< the hero being followed
    ke::Vec2 offset{0, 0};                   ///< canvas units from the top of the hero's head to the ring
    ke::Vec2 v{0, 0};                        ///< the hero's last screen point
    ke::Ref<ke::RectTransform> canvasRect;   ///< the root canvas ("Canvas")
    ke::Ref<ke::Camera> UICamera;            ///< the camera of the canvas ("UICam")

    void Follow(ke::Transform* hero, ke::Vec2 above) override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    /// Moves the ring to the time left and writes its seconds.
    void OnUpdateTimer(int seconds);
    /// The seconds shown for the time left now (rounded up, never below 0).
    int SecondsLeft() const;

private:
    void ShowSeconds();

    ke::Ref<IGameMain> gm_;
    ke::Color ringColor_{};
    ke::Color edgeColor_{};
    bool colorsTaken_ = false;
};

} // namespace kest
