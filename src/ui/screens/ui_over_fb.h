// UIOver_FB: the dart mode's level over screen. As the main one, with the dart table, its own chest and
// shop flags, the stars of the level popping in one by one, no new-mode progress, and EndLevel_FB for
// the dart-mode hero. What a win earns was stored when it was decided; this screen shows it.
#pragma once

#include "ui/screens/ui_over.h"

namespace kest
{

class KestTaskMgr_FB;
class KestPlayer_FB;

/// The glow each earned star of the dart over screen shows.
inline constexpr const char* kStarLightPath =
    "Assets/KestGame/Resources/Game/Effect/prefabs/Effect_UIoverFB_StarLight.prefab";

class UIOver_FB : public UIOver
{
public:
    bool is9RewardShow_FB = false; ///< the chest room follows this level
    bool isWeaponShop_FB = false;  ///< the weapon shop follows this level

    void Start() override;
    void OnButtonClickCallBack(const std::string& name, ke::Button* button) override;
    /// Moves on: the hero takes the chest and shop flags, then EndLevel_FB.
    void OnBtnContinue();
    void OnADSkipBack() override;
    ke::Routine IEOver() override;

protected:
    int PlayedLevelNumber() const override;

private:
    static KestTaskMgr_FB* TaskMgr_FB();
    static KestPlayer_FB* Hero_FB();
    /// A win with darts used offers RETRY beside NEXT: RETRY moves up a row, above CLAIM x3.
    void RetryAboveClaim();
};

} // namespace kest
