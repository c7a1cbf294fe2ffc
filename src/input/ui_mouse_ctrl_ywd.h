// UIMouseCtrl_YWD: the knife mode's drag screen. Its first child is a drag area over the play field; a
// drag aims like the main mode's slingshot and shows the hero's preview dots, and the release throws
// the knife along them (KestPlayer_YWD::ThrowYWD) and closes the screen. A screen serves one knife: the
// hero opens a fresh one for every reload.
#pragma once

#include <string>

#include "engine/core/math.h"
#include "engine/ui/event_data.h"
#include "ui/ui_base.h"

namespace kest
{

class IGameMain;
class KestPlayer_YWD;

class UIMouseCtrl_YWD : public ZevBasic::UI::CusUIBase
{
public:
    ke::Ref<KestPlayer_YWD> m_Player; ///< the knife-mode hero
    ke::Ref<ke::Transform> joyPoint;  ///< the scene marker "joyPoint"
    ke::Vec3 lastMousPos{};           ///< pointer position (screen pixels) when the drag began
    ke::Vec3 offsetMousPos{};         ///< the current pull, 0.01 per pixel, signed by `direct`
    float power = 0;                  ///< the current launch power
    int direct = 1;                   ///< template value; only its sign counts (0 counts as +1)
    float size = 1;                   ///< template value, not used
    ke::Vec3 gridPos{};               ///< the world point under the finger when the drag began

    /// The aim of the current pull: against it (along it with a negative `direct`); zero for no pull.
    ke::Vec3 Aim() const;

    void OnBeginDrag(const ke::PointerEventData& e);
    void OnDrag(const ke::PointerEventData& e);
    void OnEndDrag(const ke::PointerEventData& e);

    void OnButtonClickCallBack(const std::string&, ke::Button*) override {}
    void Start() override;

private:
    bool Playing() const;

    ke::Ref<IGameMain> gm_;
};

} // namespace kest
