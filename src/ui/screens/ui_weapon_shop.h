// UIWeaponShop: the weapon room after some levels. Three pedestals of the room carry three weapons: up to
// two for gold, the rest for a rewarded video. A weapon left in the shop costs 200 more next time. The
// room's hero leaves when the shop closes, and the game moves on.
#pragma once

#include <string>
#include <vector>

#include "data/weapon_cfg.h"
#include "engine/render/sprite.h"
#include "engine/ui/button.h"
#include "ui/screens/video_reward.h"
#include "ui/ui_base.h"

namespace ke
{
class Image;
class Text;
} // namespace ke

namespace kest
{

class IGameMain;
class KestTaskReward;
class UIWeaponShop;

/// One slot of the shop (a plain object the shop owns).
struct UIWeaponItem
{
    int itemIndex = 0;       ///< slot 0 to 2
    int weaponCfgIndex = -1; ///< row of the weapon table; -1 for a slot left empty
    int tmpCfgIndex = -1;    ///< index in its sale list
    bool isAD = false;       ///< given for a video
    bool isBuyed = false;    ///< taken
    ke::Ref<ke::Image> ImgIndex;
    ke::Ref<ke::Text> TexInfo;
    int goldVlaue = 0;
    ke::Ref<ke::Button> buyButton;
    UIWeaponShop* host = nullptr;

    void Init(int index, UIWeaponShop* shop, int weaponIndex, int tmpListIndex, bool ad,
              ke::SpriteHandle sprite, ke::SpriteHandle btnSpriteUp, ke::SpriteHandle btnSpriteDown,
              int goldValue);
    void OnBuyClick();
    /// The weapon is the player's (stored before this is called): the reward screen, the slot emptied.
    void RewardSuccess(bool isAd);
    bool filled() const { return weaponCfgIndex >= 0; }
};

class UIWeaponShop : public ZevBasic::UI::CusUIBase
{
public:
    ke::Ref<ke::Text> textGold;
    int goldValue = 0;
    int goldAim = 0;
    std::vector<UIWeaponItem> UIWeaponItems;
    ke::SpriteHandle coinBtnUp, coinBtnDown, adBtnUp, adBtnDown;
    ke::Ref<ke::Transform> SkinItemParent;
    ke::Ref<KestTaskReward> taskReward;
    WeaponCfg::Candidates tempGoldList, tempADList;
    int currentADIndex = -1;

    ZevBasic::UI::UIType GetUIType() const override { return ZevBasic::UI::UIType::WarningUI; }
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnClose() override;
    void OnButtonClickCallBack(const std::string& name, ke::Button* button) override;

    void InitUIWeaponItems();
    void LoadCfg();
    void InitUIPos();
    /// Rolls the counter to the stored gold (the gold event).
    void OnUpdateGold(int gold);
    void OnUpdateGoldText();
    void Ins_OnADPlayResult(int id, const std::string& key);

    IGameMain& gm() { return *gm_.Get(); }

private:
    /// The slots not taken raise their price; the room's hero leaves. Once.
    void Leave();

    ke::Ref<IGameMain> gm_;
    VideoResultListener adListener_;
    bool left_ = false;
};

} // namespace kest
