// UIHall_YWD: the knife-mode HUD. The level caption grows in, a row of knife icons shows the knives left
// (used ones empty, from the left), the count-reward bar, and the replay and home buttons. Two seconds
// after Init the caption goes and the hero is told the level is open (her first aim).
#pragma once

#include <string>

#include "engine/render/sprite.h"
#include "interfaces/flow_screens.h"
#include "ui/ui_base.h"

namespace ke
{
class Text;
}

namespace kest
{

class IGameMain;

class UIHall_YWD : public ZevBasic::UI::CusUIBase, public IModeHud
{
public:
    /// Seconds from Init to the hero's first aim, and from there to the weapon offer check.
    static constexpr float kIntroSeconds = 2.0f, kOfferDelay = 0.1f;

    ke::Ref<ke::Text> levelShow;         ///< the caption; its parent holds the backdrop "Images"
    ke::Ref<ke::GameObject> TimicePar;   ///< the knife icons, one child image each
    ke::SpriteHandle YWDSpriteEmpty;     ///< a used knife's icon
    ke::Ref<ke::GameObject> countSlider; ///< the count-reward bar ("Text", "Slider" children)
    int timiceMax = 0;                   ///< knives of the level (Init)

    void Awake() override;
    void Init(int timice) override;
    void RefreshTimiceShow(int timice) override;
    /// Hidden when the level is in no span or the span's goal is 0.
    void RefreshCountSlider(int needAdd) override;
    /// The weapon offer at level start.
    void CheckWeaponSolder();
    void ShowWeaponSolder();
    void OnButtonClickCallBack(const std::string& name, ke::Button* button) override;

private:
    int LevelNumber() const;
    void OpenLevel();

    ke::Ref<IGameMain> gm_;
};

} // namespace kest
