// UIReward: the chest room's screen. Three keys open three of nine chests over the room; each chest
// pays gold, and the opening that finishes last may win the featured prize (a skin or weapon from the
// prize queue, or gold when the queue is empty). A rewarded video then opens every chest left. Declining
// or closing sends the room's hero out, and the game moves on.
#pragma once

#include <string>
#include <vector>

#include "engine/core/routine.h"
#include "engine/render/sprite.h"
#include "engine/ui/button.h"
#include "ui/screens/reward_grants.h"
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

/// The pool of one room: eight gold amounts, then the featured prize (kFeatured).
inline constexpr int kFeatured = -1;
/// A chest that moved this far along z from where it started has been opened.
inline constexpr float kOpenedShift = 0.5f;

class UIReward : public ZevBasic::UI::UIBase
{
public:
    ke::Ref<ke::Transform> keyParent;
    ke::SpriteHandle keyOn, keyOff;
    ke::Ref<ke::Transform> boxParent;
    ke::SpriteHandle boxClose, boxOpen;
    ke::Ref<ke::Transform> rewardImgParent;
    ke::Ref<ke::Image> bestRewardShowImg;
    ke::Ref<ke::GameObject> bestRewardGold;
    ke::Ref<ke::Text> bestRewardGoldText;
    ke::Ref<ke::Transform> finger;
    ke::Ref<ke::Text> tip;
    ke::Ref<ke::Button> ADGetKey;
    ke::Ref<ke::Button> NoThank;
    ke::Ref<ke::Transform> moveKey;
    ke::Vec3 moveKeyPos;
    ke::Ref<ke::Transform> moveKeyParent;
    std::vector<ke::Vec3> moveKeyPositions;
    ke::Ref<ke::Button> close;
    int noSkinCoin = 100;
    ke::Ref<KestTaskReward> taskReward;
    float keyMoveSpeed = 3;
    int keyNum = 3;
    bool isSkinUnlock = false;
    std::string needUnlockSkinStr; ///< the featured prize's queue key; empty for gold
    int tmp = 0;                   ///< chest openings under way (the keys')
    bool needCheck = true;         ///< the close button is still to be armed
    std::vector<int> coinNum;      ///< the prize pool

    /// Stored as 1 once the first-visit hint has been shown.
    static bool isGuided();

    void Awake() override;
    void Start() override;
    void OnClose() override;

    void OnClickAD();
    void OnADOver();
    void OnClickNoThank();
    void CloseRewardLevel();
    void ChestClick(int i);
    ke::Routine OpenBox(int c);
    ke::Routine OpenBoxAll(int index);
    int PickRandomCoin();
    /// Takes the featured prize out of the pool (its last entry).
    void PickSkin();
    int PickOneInAll();
    void SwitchAllBtnClick(bool canClick);
    void CloseAllBoxCilck();
    /// Places `ui` over the world point `oriPoint`.
    static void SetUIPoint(ke::Vec3 oriPoint, ke::Transform* ui);
    void OnADEnable();
    void OnADDisable();
    void Ins_OnADPlayResult(int id, const std::string& key);

    /// Whether the chest at `i` has been opened.
    bool IsOpened(int i) const;
    /// The featured prize on offer (gold when the queue is empty or its key names no row).
    const FeaturedPrize& featured() const { return featured_; }

private:
    ke::Transform* Chest(int i) const;
    ke::Transform* Display(int i) const;
    ke::Transform* FlyingKey(int i) const;
    ke::Transform* KeyIcon(int i) const;
    /// The key flies to chest `c`, which opens; the routine resumes when the lid is up.
    ke::Routine FlyAndOpen(int c, ke::Vec3 from, ke::Vec3 parkAt);
    void GrantGold(int c, int amount);
    void GrantFeatured(int c);
    void ShowDisplay(int c);
    void SetButtonShown(ke::Button* b, bool shown);
    void Leave();

    ke::Ref<IGameMain> gm_;
    VideoResultListener adListener_;
    FeaturedPrize featured_;
    std::vector<float> chestZ_;
    int openingAll_ = 0;     ///< openings under way from the video
    bool videoUsed_ = false; ///< the video opened the rest: it does not again
    bool left_ = false;      ///< the hero was sent out: the leave buttons are spent
};

} // namespace kest
