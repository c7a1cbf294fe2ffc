// UIMouseCtrl_FB: the dart mode's drag screen. Its first child is a drag area over the play field. While
// the finger is down an aim line stands at the hero along the pull (from the finger back to where it
// went down) and she faces where the dart will fly; the release throws (KestPlayer_FB::Attack) and the
// screen closes. A screen serves one dart: the hero opens a fresh one for every aim.
#pragma once

#include <string>

#include "engine/core/math.h"
#include "engine/ui/event_data.h"
#include "ui/ui_base.h"

namespace ke
{
class SpriteRenderer;
}

namespace kest
{

class IGameMain;
class KestPlayer_FB;

/// Where the aim line and the touch marker wait between drags.
inline constexpr ke::Vec3 kParkedFBMarker{0, 10000, 0};

/// The unsigned angle in degrees (0 … 180) between `pull` and straight up.
float AimAngleFromUp(ke::Vec2 pull);

class UIMouseCtrl_FB : public ZevBasic::UI::CusUIBase
{
public:
    ke::Ref<ke::Transform> joyFBLine;     ///< the aim line, the scene object "JoyFBLine"
    ke::Vec3 joyFBLineOriPos{};           ///< where it rests between drags
    ke::Ref<KestPlayer_FB> m_Player_FB;   ///< the dart-mode hero
    ke::Ref<ke::SpriteRenderer> joyPoint; ///< the touch marker, the scene object "joyPoint"
    ke::Vec3 joyPointOriPos{};            ///< where it rests between drags
    ke::Vec3 movePos{};                   ///< the world point under the finger this frame (z −2)
    bool lineFollow = false;              ///< between the start and the end of a drag

    /// Logical pixels: a pull shorter than this (a tap) throws nothing and keeps the screen open.
    float minPull = 10;

    void OnBeginDrag(const ke::PointerEventData& e);
    void OnEndDrag(const ke::PointerEventData& e);
    /// The pull of the drag now: the anchor minus the finger (world units).
    ke::Vec2 Pull() const;

    void OnButtonClickCallBack(const std::string&, ke::Button*) override {}
    void Start() override;
    void Update() override;

private:
    bool Playing() const;
    /// The world point under screen point `p`, at z −2.
    static ke::Vec3 WorldAt(ke::Vec2 p);
    /// Line at the hero along the pull, the hero facing the throw.
    void Follow(ke::Vec2 finger);
    void ParkMarkers();

    ke::Ref<IGameMain> gm_;
    int pointerId_ = 0;
    ke::Vec2 anchorScreen_{};
};

} // namespace kest
