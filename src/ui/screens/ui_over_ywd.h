// UIOver_YWD: the knife mode's level over screen. As the main one, with the knife table, its own chest and
// shop flags, the stars of the level popping in one by one, no new-mode progress, and EndLevel_YWD for
// the knife-mode hero. What a win earns was stored when it was decided; this screen shows it.
#pragma once

#include "ui/screens/ui_over.h"

namespace kest
{

class KestTaskMgr_YWD;
class KestPlayer_YWD;

class UIOver_YWD : public UIOver
{
public:
    bool is9RewardShow_YWD = false; ///< the chest room follows this level
    bool isWeaponShop_YWD = false;  ///< the weapon shop follows this level

    void Start() override;
    void OnButtonClickCallBack(const std::string& name, ke::Button* button) override;
    /// Moves on: the hero takes the chest and shop flags, then EndLevel_YWD.
    void OnBtnContinue();
    void OnADSkipBack() override;
    ke::Routine IEOver() override;

protected:
    int PlayedLevelNumber() const override;

private:
    static KestTaskMgr_YWD* TaskMgr_YWD();
    static KestPlayer_YWD* Hero_YWD();
};

} // namespace kest
