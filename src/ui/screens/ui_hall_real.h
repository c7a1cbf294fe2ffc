// UIHall_Real: the main hall — the hero model over the current chapter's backdrop, the gold, the mode
// strip (one page per play mode with its start button, level-list button and, while the mode is
// locked, a lock to unlock it by video), the skin button and the settings panel with the music and
// haptics switches. UIHall_Real_ScrollView sits on the strip and snaps it to a page after each swipe.
#pragma once

#include <string>

#include "data/game_enums.h"
#include "engine/render/sprite.h"
#include "engine/ui/event_data.h"
#include "interfaces/flow_screens.h"
#include "ui/screens/video_reward.h"
#include "ui/ui_base.h"

namespace ke
{
class Button;
class Image;
class RectTransform;
class Text;
class Transform;
} // namespace ke

namespace kest
{

class IGameMain;
class KestSkin;

/// Caption of each mode on the hall ("CLASSIC", "SHURIKEN", "TRANSMIT"); "" for another value.
const char* ModeCaption(GameMode mode);
/// Whether the mode is unlocked ("KestModeIsUnLock_" + its name is 1).
bool IsModeUnlocked(GameMode mode);

class UIHall_Real : public ZevBasic::UI::UIBase, public IHallReal
{
public:
    /// Distance between two pages of the strip.
    static constexpr float kPageWidth = 630;

    ke::Ref<ke::Image> bgImg, sideImg, wallImg; ///< the chapter's backdrop, side and wall pictures
    ke::Ref<ke::Transform> modelPoint;          ///< where the hero model stands
    ke::Ref<ke::Text> coinText;                 ///< gold
    ke::Ref<ke::Text> modeText;                 ///< caption of the chosen mode
    ke::Ref<ke::Button> set;                    ///< opens and closes the settings panel
    ke::Ref<ke::RectTransform> setBG;           ///< the settings panel
    ke::Ref<ke::Button> musicBtn, shakeBtn;     ///< music and haptics switches
    ke::SpriteHandle musicOn, musicOff, shakeOn, shakeOff;
    ke::Ref<ke::Button> skin; ///< opens the skin screen (hidden until that screen exists)
    ke::SpriteHandle skinSp_Main, skinSpDown_Main, skinSp_FB, skinSpDown_FB, skinSp_YWD, skinSpDown_YWD;
    ke::Ref<ke::RectTransform> scroll;  ///< the mode strip; its child 0's child 0 is the content
    ke::Ref<ke::RectTransform> content; ///< one page per GameMode value, in value order (taken at start)
    ke::Ref<KestSkin> kestSkin;         ///< the hero model now shown
    int whichBtn = 0;                   ///< mode whose unlock video is pending; 0 when none
    bool setBgShow = false;             ///< the settings panel is out

    /// The controller, taken when the hall was created.
    IGameMain& Controller() const;

    void Awake() override;
    void Start() override;
    void OnClose() override;

    // IHallReal
    ke::ScrollRect* ModeScroll() override;
    void UnlockModeCall(GameMode mode) override;

    /// Starts the chosen mode's level and closes the hall.
    void GameStart();
    /// Opens the level list.
    void TaskBtn();
    /// Opens the skin screen.
    void SkinBtn();
    /// Shows the current skin under modelPoint; `isFirstLoad` false plays its attack.
    void RefreshModel(bool isFirstLoad);
    /// Moves the strip to the current mode at once.
    void RefreshContent();
    void RefreshCoinText();
    /// The mode's caption and, for an unlocked mode, its skin-button pictures.
    void ChangeSkinBtnSprite();
    /// Makes room for the skin screen (`isUp`) or gives it back.
    void MoveUp(bool isUp);
    /// Unlocks `mode`: for a mode other than the main one the strip slides there over 0.8 s, then the
    /// lock goes and the flag is stored.
    void UnlockMode(GameMode mode);
    /// Slides the strip to `mode` over `time` seconds and makes it the chosen mode.
    void ContentMoveTo(GameMode mode, float time);
    /// A video result: a watched rule-0 video unlocks the pending mode.
    void OnADRewult(int id, const std::string& key);
    void EnableAD();
    void DisableAD();
    /// The pending mode's unlock video (or the toast "AD is not ready").
    void PlayAD();
    void OnSetBtn();
    void OnMusicBtn();
    void OnShakeBtn();
    void RefreshMusicUI();
    void RefreshShakeUI();

    /// The page of `mode` under the content, or null.
    ke::Transform* Page(GameMode mode) const;

private:
    void ShowChapterBackdrop();
    void WirePages();
    void RefreshLock(GameMode mode);
    void OnLockBtn(GameMode mode);
    static void Swap(ke::Button* button, const ke::SpriteHandle& normal, const ke::SpriteHandle& pressed);

    VideoResultListener adListener_;
    ke::Ref<IGameMain> gm_;
};

class UIHall_Real_ScrollView : public ke::Component
{
public:
    ke::Ref<UIHall_Real> uIHall_Real;   ///< the hall (found on the parent at start)
    ke::Ref<ke::RectTransform> content; ///< the strip's content
    float startX = 0;                   ///< content x when a drag began
    int gameModeLength = 0;             ///< number of GameMode values
    bool canUse = true;                 ///< swipes are honoured

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

    /// UIHallRealScroll (111): swipes on or off.
    void OnCanUseChange(bool flag);
    void OnBeginDrag(const ke::PointerEventData& e);
    /// Snaps to the neighbouring page in the drag's direction (clamped to the strip's pages).
    void OnEndDrag(const ke::PointerEventData& e);

private:
    bool registered_ = false;
};

/// Adds a begin-drag or end-drag entry to `obj`'s event trigger (made when it has none).
void AddBeginDragLisenter(ke::GameObject* obj, std::function<void(const ke::PointerEventData&)> action);
void AddEndDragLisenter(ke::GameObject* obj, std::function<void(const ke::PointerEventData&)> action);

} // namespace kest
