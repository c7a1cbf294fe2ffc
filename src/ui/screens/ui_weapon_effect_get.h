// UIWeaponEffectGet: the weapon-effect trial. After the last level of a count-reward span it lends a
// locked effect for the next level (trial mode, OK); after that level it offers to keep it for a
// rewarded video (Get) or to give it back (No). Either way the over screen of the mode follows when it
// closes.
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
struct WeaponEffectCfg;

class UIWeaponEffectGet : public ZevBasic::UI::UIBase, public IWeaponEffectGet
{
public:
    ke::Ref<ke::GameObject> title; ///< holds a Text: "NEW EFFECT" in keep mode
    ke::Ref<ke::Image> showImg;
    ke::Ref<ke::Button> OK;
    ke::Ref<ke::Button> Get;
    ke::Ref<ke::Button> No;
    bool isTry = false;
    /// The offered row of the effect table, or -1.
    int needCheck = -1;
    int tmpTimes = 2147483647;

    void Awake() override;
    void Init(bool isTry) override;
    void OnClose() override;

    void OnClickOk();
    void OnClickGet();
    void OnADBack();
    void OnClickNo();

    /// The row to offer in `mode`: the locked fitting effect declined the fewest times, the lowest
    /// index on a tie (row 0 is never offered); -1 when none fits.
    static int ChooseEffect(const WeaponEffectCfg& effects, GameMode mode);
    /// Whether an effect of row `index` is held in the other hand.
    bool OtherHand() const;

private:
    ke::Ref<IGameMain> gm_;
    VideoResultListener adListener_;
    bool done_ = false; ///< a choice was made: further clicks and video results do nothing
};

} // namespace kest
