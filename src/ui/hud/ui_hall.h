// UIHall: the main-mode HUD. Shows the level caption, gold, the chest keys held, the level's countdown
// and the count-reward bar; its replay, home, task and skin buttons. The hero's "HallLevel" event starts
// the level. Once she stands still on the ground with enemies left (a missed shot, or a release without
// a pull), the replay button pulses until the level ends.
#pragma once

#include <string>
#include <vector>

#include "engine/core/routine.h"
#include "engine/render/sprite.h"
#include "interfaces/flow_screens.h"
#include "ui/ui_base.h"

namespace ke
{
class Image;
class Text;
} // namespace ke

namespace kest
{

class IGameMain;

class UIHall : public ZevBasic::UI::CusUIBase, public IMainHud
{
public:
    ke::Ref<ke::Text> timeTex;                     ///< the level's remaining time
    ke::Ref<ke::Text> goldTex;                     ///< the gold counter
    ke::Ref<ke::Text> clickTexL;                   ///< the level caption
    ke::Ref<ke::GameObject> warningObj;            ///< hidden at start, never shown
    std::vector<ke::Ref<ke::GameObject>> hallObjs; ///< shown only before the level starts
    int CurrentGold = 0;                           ///< what the gold counter shows now
    ke::Ref<ke::Image> imageLoding;                ///< radial countdown fill
    ke::Ref<ke::GameObject> timerObj;              ///< holds the countdown; hidden at the first drag
    ke::Ref<ke::GameObject> countSlider;           ///< the count-reward bar ("Text", "Slider" children)
    ke::Ref<ke::GameObject> keysRow;               ///< the chest keys held: one image per slot (3)
    ke::SpriteHandle keyOnSP;                      ///< a held key's slot
    ke::SpriteHandle keyOffSP;                     ///< an empty slot
    /// Seconds she must stand still on the ground with enemies left before the replay button pulses.
    static constexpr float kStillBeforePulse = 0.3f;

    void Awake() override;
    /// Start-up: counters, bar, subscriptions, the caption's slide, "GameStart". The skin button stays
    /// hidden while the skin screen does not exist.
    void Start() override;
    void Update() override;
    void OnClose() override;

    /// Starts the level `delay` seconds later.
    void OnUpdateHallLevel(float delay);
    /// Rolls the counter to `gold` over 0.5 s.
    void OnUpdateGold(int gold);
    void OnUpdateGoldText();
    /// The level really starts: Play, hall objects hidden, drag area on, weapon offer check.
    void OnStartEnter();
    /// The weapon offer at level start.
    void CheckWeaponSolder();
    void ShowWeaponSolder();
    void OnButtonClickCallBack(const std::string& name, ke::Button* button) override;
    /// Hides the replay button (the level over screen is up).
    void CloseBtnInUIOver(bool flag);
    /// Hides the task and skin buttons and the countdown (the first drag).
    void CloseChooseBtn(bool flag);
    /// Refreshes the countdown.
    void OnUpdateTimer(int seconds);
    /// The count-reward bar: kills so far in the span plus `needAdd` against its goal. Hidden when the
    /// level is in no span or the span's goal is 0.
    void RefreshCountSlider(int needAdd) override;
    /// A key reached her: `heldKeys` counts it; its slot (heldKeys − 1) fills and pops. A count outside
    /// 1..3 pops nothing.
    void AddKey(int heldKeys) override;
    /// Shows `held` keys (at most 3) in the key row, without a pop.
    void RefreshKeys(int held);
    /// Whether the replay button is pulsing (she landed with enemies left).
    bool replayPulsing() const { return replayPulsing_; }
    /// True while she stands still on the ground, alive, with enemies left, in play.
    bool LandedWithEnemiesLeft() const;

private:
    void Subscribe();
    void Unsubscribe();
    int LevelNumber() const;

    void SetReplayPulse(bool on);
    ke::Routine PopKey(ke::Transform* slot);

    ke::Ref<IGameMain> gm_;
    bool subscribed_ = false;
    bool replayPulsing_ = false;
    float stillTime_ = 0;
};

} // namespace kest
