// UIMouseCtrl: the main mode's drag screen. Its first child is a drag area over the play field; a drag
// aims like a slingshot (the launch goes against the pull) and the release launches the hero. A screen
// serves one launch: the hero opens a fresh one for every aim and closes it when she leaves aiming.
#pragma once

#include <string>

#include "engine/core/math.h"
#include "engine/ui/event_data.h"
#include "hero/kest_player.h"
#include "ui/ui_base.h"

namespace kest
{

class IGameMain;

inline constexpr ke::Vec3 kParkedJoyPoint{0, 10000, 0};

class UIMouseCtrl : public ZevBasic::UI::CusUIBase
{
public:
    ke::Ref<KestPlayer> m_Player;    ///< the current level's hero
    ke::Ref<ke::Transform> joyPoint; ///< the scene marker "joyPoint"
    ke::Vec3 lastMousPos{};          ///< pointer position (screen pixels) when the drag began
    ke::Vec3 offsetMousPos{};        ///< the current pull, 0.01 per pixel, signed by `direct`
    float power = 0;                 ///< the current launch power
    int direct = 1;                  ///< template value; only its sign counts (0 counts as +1)
    float size = 1;                  ///< template value, not used
    ke::Vec3 gridPos{};              ///< the world point under the finger when the drag began

    /// The hero's machine, or null when she is gone.
    PlayerMachine* Machine() const;
    /// The aim of the current pull: against it (along it with a negative `direct`); zero for no pull.
    ke::Vec3 Aim() const;

    void AddBeginDragLisenter();
    void AddDragLisenter();
    void AddEndDragLisenter();
    void OnBeginDrag(const ke::PointerEventData& e);
    void OnDrag(const ke::PointerEventData& e);
    void OnEndDrag(const ke::PointerEventData& e);

    /// No buttons.
    void OnButtonClickCallBack(const std::string&, ke::Button*) override {}
    void Start() override;

private:
    /// The game is in Play: drags aim only then.
    bool Playing() const;

    ke::Ref<IGameMain> gm_;
};

} // namespace kest
