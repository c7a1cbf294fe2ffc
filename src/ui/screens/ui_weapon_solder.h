// UIWeaponSolder: the weapon offer at the start of some levels. The hero model shows the offered weapon
// in its showcase animation; the player takes it for a rewarded video or declines, which raises the
// weapon's price. The level's HUD is hidden while it is open.
#pragma once

#include <string>

#include "engine/ui/button.h"
#include "interfaces/flow_screens.h"
#include "ui/screens/video_reward.h"
#include "ui/ui_base.h"

namespace ke
{
class Image;
}

namespace kest
{

class IGameMain;
class KestSkin;

/// The showcase bodies of the offer, by the offered weapon's type.
inline constexpr const char* kSolderKnifeModel = "Assets/KestGame/Resources/Game/Skin/SkinKnife_9.prefab";
inline constexpr const char* kSolderSwordModel = "Assets/KestGame/Resources/Game/Skin/SkinSword09.prefab";

class UIWeaponSolder : public ZevBasic::UI::UIBase, public IWeaponSolder
{
public:
    ke::Ref<ke::Image> showImg;
    ke::Ref<ke::Transform> modelPoint;
    ke::Ref<ke::Button> AD;
    ke::Ref<ke::Button> No;
    WeaponCfg::SkinGoldSkinIndex* info = nullptr; ///< the offer (an entry of the table's offers)
    int weaponIndex = -1;                         ///< its weapon row
    ke::Ref<ke::GameObject> uihall;               ///< the HUD, hidden meanwhile
    ke::Ref<KestSkin> model;

    void Awake() override;
    void Init(WeaponCfg::SkinGoldSkinIndex* item, ke::GameObject* hud) override;
    void OnClose() override;

    void CreateModel();
    void OnADClick();
    void OnNoClick();
    void OnADBack();

private:
    const WeaponCfg::SkinStruct* WeaponInfo() const;

    ke::Ref<IGameMain> gm_;
    VideoResultListener adListener_;
    bool done_ = false; ///< taken or declined: nothing more happens
};

} // namespace kest
