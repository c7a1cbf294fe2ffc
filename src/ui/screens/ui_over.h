// UIOver: the main mode's level over screen. It grants the gold of a won level, keeps the best star
// count, decides whether the chest room or the weapon shop follows, shows the progress toward the dart
// mode, and offers two rewarded videos: triple gold after a win, skipping a lost level. Its buttons
// move on to the next level, replay the level, or go to the newly unlocked mode. The dart and knife
// over screens derive from it and override the virtual steps.
#pragma once

#include <string>
#include <vector>

#include "engine/core/routine.h"
#include "engine/render/sprite.h"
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
class KestTaskMgr;
class KestPlayer;
struct TaskStruct;

/// The unlock burst the over screen shows when the dart mode opens.
inline constexpr const char* kUnlockEffectPath =
    "Assets/KestGame/Resources/Game/Effect/prefabs/Effect_UIGuid_jiesuo.prefab";
/// Furthest level (1-based) from which the dart-mode progress no longer shows.
inline constexpr int kProgressLastLevel = 20;
/// Progress a furthest-level win or a skip adds, in percent.
inline constexpr int kProgressStep = 5;

class UIOver : public ZevBasic::UI::CusUIBase
{
public:
    ke::SpriteHandle StarSp;                        ///< an earned star (dart and knife modes)
    std::vector<ke::Ref<ke::Image>> startPosImgs;   ///< the star images (dart and knife modes)
    std::vector<ke::Ref<ke::GameObject>> activObjs; ///< the button groups the result sequence shows
    ke::Ref<ke::Text> levelTex;                     ///< "LEVEL n"
    ke::Ref<ke::Text> coinTex;                      ///< "+gold"
    ke::Ref<ke::Text> title;                        ///< "LOSE" on a loss, else the template's
    ke::Ref<ke::Button> btnContinue;                ///< shown at the end of a winning sequence
    ke::Ref<ke::GameObject> FBModePar;              ///< dart-mode progress: locked 0, fill 1, unlocked 2
    ke::Ref<ke::GameObject> YWDModePar;             ///< hidden
    ke::Ref<ke::GameObject> NoMode;                 ///< shown when no mode is left to unlock
    ke::Ref<ke::Text> percentText;                  ///< "{0}%"
    ke::Ref<ke::Text> unlockText;                   ///< "COMING SOON" or "WANT GO NEW MODE?"
    std::vector<ke::Ref<ke::GameObject>> winDeco;   ///< decoration shown only after a win
    std::vector<ke::Ref<ke::GameObject>> loseDeco;  ///< decoration shown only after a loss
    bool isLose = false;
    /// Gold of a win (the user table's VictoryCoinNum, credited when the win was decided).
    int VictoryCoinNum() const;
    bool is9RewardShow = false;
    bool isWeaponShop = false;
    int whichBtn = 0;    ///< pending video reward: 1 skip the level, 2 triple gold
    int rewardGold = 30; ///< what the rolling gold text shows

    /// The dart-mode progress in percent ("KestUIOverPercent").
    static int percent();
    static void SetPercent(int v);

    void Awake() override;
    void Start() override;
    void OnClose() override;
    void OnButtonClickCallBack(const std::string& name, ke::Button* button) override;

    /// Finishes the level and moves on; `needChangeMode` not 0 goes to that mode.
    void OnBtnContinue(int needChangeMode);
    /// A rewarded video was watched (or ads are off): grants the pending reward.
    virtual void OnADSkipBack();
    /// The result sequence, over several frames.
    virtual ke::Routine IEOver();
    virtual void EnableAD();
    virtual void DisableAD();
    virtual void OnADPlayRewult_WE(int id, const std::string& key);
    virtual void PlayAD();

    /// Rolls the shown gold to `target` over `time` seconds.
    void OnUpdateGold(int target, float time);
    /// Rolls the shown percentage to `target` over `time` seconds (the stored value is set by the
    /// caller at once).
    void OnUpdatePercent(int target, float time);
    void OnUpdateGoldText();
    void OnUpdatePercentText();

    /// The percentage the progress shows now.
    int shownPercent = 0;

protected:
    /// The level's task manager and hero, when a main-mode level exists.
    static KestTaskMgr* TaskMgr();
    static KestPlayer* Hero();
    /// The 1-based number of the level in play (each mode's over screen its own table).
    virtual int PlayedLevelNumber() const;
    void ShowProgress();
    void SendClickEvent(const std::string& name);
    void DeactivateOverCam();
    void ShowGroup(size_t i, bool on);
    /// The end of a winning sequence: the triple-gold group, then the continue button a second later.
    ke::Routine ShowContinue();

    ke::Ref<IGameMain> gm_;

private:
    VideoResultListener adListener_;
};

} // namespace kest
