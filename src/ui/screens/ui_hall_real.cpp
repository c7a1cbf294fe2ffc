/*
 * Runs the hall: a strip with one page per game mode, the hero's model, the settings panel, and
 * the unlocking of modes by video. The controller's gameMode is the shared state: page buttons and
 * swipes set it, and the caption, skin button and start action read it. UIHall_Real_ScrollView
 * turns a finished drag into a ContentMoveTo call on the hall. Start has to find `content` before
 * it wires the pages, because Page looks them up there. `whichBtn` carries the mode from a tap on
 * its lock to the video's result. Delayed callbacks hold a Ref and check it, since the hall may be
 * closed by then.
 */
#include "ui/screens/ui_hall_real.h"

#include <algorithm>

#include "data/stored.h"
#include "data/stored_keys.h"
#include "engine/assets/registry.h"
#include "engine/core/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_tweens.h"
#include "framework/audio/audio_mgr.h"
#include "framework/event_dispatch.h"
#include "framework/mono_behavier_ex.h"
#include "framework/text_format.h"
#include "hero/kest_skin.h"
#include "interfaces/i_game_main.h"

namespace kest
{

namespace tw = ke::tween;
using EventDispatchSync::EventConst;
using EventDispatchSync::EventDispatch;

/// The toast of a page whose mode is not in this build.
static constexpr const char* kComingSoon = "COMING SOON";

// No default case, so a value outside the three modes falls through to the empty caption.
const char* ModeCaption(GameMode mode)
{
    switch (mode)
    {
    case GameMode::Main:
        return "CLASSIC";
    case GameMode::FBmode:
        return "SHURIKEN";
    case GameMode::YWDmode:
        return "TRANSMIT";
    }
    return "";
}

// A missing key reads as 0, so a mode counts as locked until exactly 1 has been stored.
bool IsModeUnlocked(GameMode mode)
{
    return GetStoredInt(keys::ModeIsUnLock(mode), 0) == 1;
}

// Skips the write when the flag is already 1; a stored value other than 1 is replaced as well as a
// missing one.
static void SetFlagWhenAbsent(GameMode mode)
{
    if (!IsModeUnlocked(mode)) SetStoredInt(keys::ModeIsUnLock(mode), 1);
}

// [SECTION] Start and close

void UIHall_Real::Awake()
{
    gm_ = IGameMain::Take(*this);
}

// Needs a live controller, because the reference is taken without a test. OnClose, which can run
// after the controller has gone, reads gm_ itself instead.
IGameMain& UIHall_Real::Controller() const
{
    return *gm_.Get();
}

void UIHall_Real::Start()
{
    IGameMain& gm = *gm_.Get();
    if (gm.sceneReflection)
        if (ke::GameObject* light = gm.sceneReflection->GetObject("Light")) light->SetActive(false);

    // The strip is scroll, its first child, then that child's first child. The counts are tested
    // from left to right before GetChild is called. Without content, Page returns null and no page
    // is wired, but ContentMoveTo still sets the mode.
    if (ke::RectTransform* strip = scroll.Get();
        strip && strip->childCount() > 0 && strip->GetChild(0)->childCount() > 0)
        content = ke::AsRect(strip->GetChild(0)->GetChild(0));
    if (!content) ke::LogError("UIHall_Real: the mode strip has no content (scroll child 0, child 0)");

    ShowChapterBackdrop();
    // For Main this only stores the flag; UnlockMode returns before any slide, so it can run ahead
    // of WirePages.
    UnlockMode(GameMode::Main);

    ke::Ref<UIHall_Real> self(this);
    // Accepts a null button, so a template may leave one out. The action is a member pointer
    // called on the Ref's target, and a click that outlives the hall does nothing.
    auto wire = [self](ke::Button* b, void (UIHall_Real::*action)())
    {
        if (!b) return;
        b->onClick.AddListener(
            [self, action]
            {
                if (UIHall_Real* s = self.Get())
                {
                    // The sound comes before the action because the action may close the hall, as
                    // GameStart does.
                    s->PlayClickSound();
                    (s->*action)();
                }
            });
    };
    wire(set.Get(), &UIHall_Real::OnSetBtn);
    wire(musicBtn.Get(), &UIHall_Real::OnMusicBtn);
    wire(shakeBtn.Get(), &UIHall_Real::OnShakeBtn);
    wire(skin.Get(), &UIHall_Real::SkinBtn);
    // The skin button waits for the skin screen.
    if (ke::Button* b = skin.Get())
        b->gameObject()->SetActive(gm.Assets && gm.Assets->Exists(ui_paths::UISkin));
    // The switches only take touches while the panel is out.
    if (ke::Button* b = musicBtn.Get()) b->SetInteractable(setBgShow);
    if (ke::Button* b = shakeBtn.Get()) b->SetInteractable(setBgShow);

    WirePages();
    RefreshCoinText();
    RefreshModel(true);
    RefreshContent();
    RefreshMusicUI();
    RefreshShakeUI();
    EnableAD();
}

void UIHall_Real::OnClose()
{
    UIBase::OnClose();
    // The controller may be gone when the game ends with the hall open.
    if (IGameMain* gm = gm_.Get(); gm && gm->sceneReflection)
        if (ke::GameObject* light = gm->sceneReflection->GetObject("Light")) light->SetActive(true);
    // Outside the controller test, so the listener from EnableAD is released even when the
    // controller has gone.
    DisableAD();
}

// Works with one-based levels and keeps the last chapter that matches. With chapters 1-10 and
// 11-20, index 10 gives n = 11: the first matches (10 >= 10), then the second (11 >= 11) replaces
// it. The n - 1 lets the last chapter stay for one level past its end: n = 21 still shows 11-20,
// while n = 22 matches nothing and leaves the pictures as they are.
void UIHall_Real::ShowChapterBackdrop()
{
    IGameMain& gm = *gm_.Get();
    int n = gm.tables.taskCfg.CurrentTaskIndex() + 1;
    const ChapterItem* shown = nullptr;
    for (const ChapterItem& c : gm.tables.chapterCfg.Chapters)
        if (n >= c.startLevel && c.finishLevel >= n - 1) shown = &c;
    if (!shown) return;
    auto put = [&gm](ke::Image* img, const std::string& path)
    {
        if (img && !path.empty()) img->sprite = gm.Assets->Load<ke::Sprite>(path);
    };
    put(bgImg.Get(), shown->bg);
    put(sideImg.Get(), shown->side);
    put(wallImg.Get(), shown->wall);
}

// The mode's number is the child index in the strip, so the order of the pages must follow the
// enum. Null when the strip is missing or has too few pages.
ke::Transform* UIHall_Real::Page(GameMode mode) const
{
    ke::RectTransform* c = content.Get();
    int t = static_cast<int>(mode);
    return c && t >= 0 && t < c->childCount() ? c->GetChild(t) : nullptr;
}

// Pages are wired by child position: 0 starts the mode, 1 opens the level list, 2 is the lock.
// Reordering a page's children in the template changes what they do.
void UIHall_Real::WirePages()
{
    ke::Ref<UIHall_Real> self(this);
    for (int t = 0; t < 3; ++t)
    {
        auto mode = static_cast<GameMode>(t);
        ke::Transform* page = Page(mode);
        if (!page) continue;
        // Called only while this loop runs, so the hall is alive here; the click listener it adds
        // runs later and checks its Ref again.
        auto on = [self, mode](int child, void (UIHall_Real::*action)())
        {
            UIHall_Real* s = self.Get();
            ke::Transform* pg = s->Page(mode);
            ke::Button* b =
                child < pg->childCount() ? pg->GetChild(child)->GetComponent<ke::Button>() : nullptr;
            if (!b) return;
            b->onClick.AddListener(
                [self, mode, action]
                {
                    UIHall_Real* h = self.Get();
                    if (!h) return;
                    h->PlayClickSound();
                    // Has to come before the action: GameStart picks the loading state from
                    // gameMode, which may still name another page.
                    h->Controller().gameMode = mode;
                    (h->*action)();
                });
        };
        on(0, &UIHall_Real::GameStart);
        on(1, &UIHall_Real::TaskBtn);
        // Page 0 gets no lock listener, so OnLockBtn is wired for modes 1 and 2 only and 0 is free
        // to mean "none" in whichBtn.
        if (t != 0 && page->childCount() > 2)
            if (auto* lock = page->GetChild(2)->GetComponent<ke::Button>())
                lock->onClick.AddListener(
                    [self, mode]
                    {
                        if (UIHall_Real* h = self.Get())
                        {
                            h->PlayClickSound();
                            h->OnLockBtn(mode);
                        }
                    });
        RefreshLock(mode);
    }
}

/// The lock shows while the mode is locked or not in this build; its video tag only when it is.
void UIHall_Real::RefreshLock(GameMode mode)
{
    ke::Transform* page = Page(mode);
    if (!page || page->childCount() < 3 || mode == GameMode::Main) return;
    ke::Transform* lock = page->GetChild(2);
    bool playable = gm_->IsModePlayable(mode);
    // Hidden only for a mode that is both unlocked and playable; an unlocked mode that is not
    // playable still shows the lock, with "Soon" on and "Video" off.
    lock->gameObject()->SetActive(!IsModeUnlocked(mode) || !playable);
    if (ke::Transform* ad = lock->Find("Video")) ad->gameObject()->SetActive(playable);
    if (ke::Transform* soon = lock->Find("Soon")) soon->gameObject()->SetActive(!playable);
}

void UIHall_Real::OnLockBtn(GameMode mode)
{
    IGameMain& gm = *gm_.Get();
    if (!gm.IsModePlayable(mode))
    {
        gm.Tip(kComingSoon);
        return;
    }
    // Set before PlayAD, because both result paths read it to learn which mode was paid for.
    whichBtn = static_cast<int>(mode);
    if (gm.StatisticsManager)
    {
        gm.StatisticsManager->SendEvent(ZevBasic::Format("Click_NewMode:Mode_{0}", GameModeName(mode)));
        gm.StatisticsManager->SendEvent("Click_NewMode", {{"Mode", GameModeName(mode)}});
    }
    PlayAD();
}

// [SECTION] Buttons

void UIHall_Real::GameStart()
{
    IGameMain& gm = *gm_.Get();
    // A mode without a loading state gives an empty optional, and the hall stays as it is.
    std::optional<GameStatus> loading = LoadingStateOf(gm.gameMode);
    if (!loading) return;
    gm.SwitchToGameStatus(*loading);
    // A mode that cannot be entered comes back to the hall, and the hall it comes back to is this one.
    if (gm.gameStatus() != GameStatus::Hall) Close();
}

void UIHall_Real::TaskBtn()
{
    gm_->CreateUIByPath(ui_paths::UITask);
    // OnSetBtn toggles, so the test is needed: without it, opening the level list would bring out
    // a closed settings panel.
    if (setBgShow) OnSetBtn();
}

void UIHall_Real::SkinBtn()
{
    // The hall only moves aside when the skin screen really opened.
    if (!gm_->CreateUIByPath(ui_paths::UISkin)) return;
    MoveUp(true);
    if (setBgShow) OnSetBtn();
}

// [SECTION] Model, strip and captions

void UIHall_Real::RefreshModel(bool isFirstLoad)
{
    // The new model is made before the old one is destroyed, so a failed load cannot leave the
    // hall empty. The attack plays only when isFirstLoad is false.
    if (!modelPoint) return;
    GameTables& tables = gm_->tables;
    KestSkin* model =
        tables.skinCfg.CreatCurrentSkin<KestSkin>(tables.weaponCfg.CurrentWeaponType(), modelPoint.Get());
    // A body that does not load (the loader said which) leaves the model shown as it was.
    if (!model) return;
    if (KestSkin* shown = kestSkin.Get()) scene().Destroy(shown->gameObject());
    kestSkin = model;
    model->RefreshUIShow(nullptr);
    if (!isFirstLoad) model->PlayAttack();
    ke::Vec3 p = model->transform()->localPosition();
    // Moves the model 0.5 along z from where it was created, for example from 0 to -0.5. This is
    // done once per new model, so repeated refreshes do not add up.
    model->transform()->SetLocalPosition({p.x, p.y, p.z - 0.5f});
}

void UIHall_Real::RefreshContent()
{
    // Moves almost at once to the page of the mode the controller already holds, so the hall opens
    // on the mode last chosen.
    ContentMoveTo(gm_->gameMode, 0.01f);
}

void UIHall_Real::ContentMoveTo(GameMode mode, float time)
{
    if (ke::RectTransform* c = content.Get())
    {
        // Stops a slide still under way, so two tweens do not pull the strip to different pages.
        // The target is the page number times the width to the left: page 2 rests at -2 *
        // kPageWidth.
        tw::Kill(c);
        tw::AnchorPosX(c, -kPageWidth * static_cast<float>(mode), time);
    }
    // Set before the two calls below, since ChangeSkinBtnSprite reads the mode from the
    // controller.
    gm_->gameMode = mode;
    ChangeSkinBtnSprite();
    RefreshModel(true);
}

void UIHall_Real::RefreshCoinText()
{
    if (ke::Text* t = coinText.Get()) t->text = std::to_string(gm_->tables.userCfg.Gold());
}

void UIHall_Real::Swap(ke::Button* button, const ke::SpriteHandle& normal, const ke::SpriteHandle& pressed)
{
    if (!button) return;
    if (ke::Image* img = button->image()) img->sprite = normal;
    button->spriteState.pressedSprite = pressed;
}

void UIHall_Real::ChangeSkinBtnSprite()
{
    GameMode mode = gm_->gameMode;
    // Written before the locked test, so a locked page still shows its own caption.
    if (ke::Text* t = modeText.Get()) t->text = ModeCaption(mode);
    if (mode != GameMode::Main && !IsModeUnlocked(mode)) return; // a locked mode keeps the last pictures
    switch (mode)
    {
    case GameMode::Main:
        Swap(skin.Get(), skinSp_Main, skinSpDown_Main);
        break;
    case GameMode::FBmode:
        Swap(skin.Get(), skinSp_FB, skinSpDown_FB);
        break;
    case GameMode::YWDmode:
        Swap(skin.Get(), skinSp_YWD, skinSpDown_YWD);
        break;
    }
}

// The targets are fixed positions rather than steps, so calling it twice with the same value moves
// nothing further.
void UIHall_Real::MoveUp(bool isUp)
{
    if (ke::Image* bg = bgImg.Get()) tw::AnchorPosY(bg->rectTransform(), isUp ? 300.0f : 0.0f, 0.5f);
    if (ke::RectTransform* s = scroll.Get()) tw::AnchorPosY(s, isUp ? 0.0f : 560.0f, 0.5f);
    if (ke::Button* b = skin.Get()) tw::AnchorPosX(ke::AsRect(b->transform()), isUp ? -30.0f : 130.0f, 0.5f);
}

// [SECTION] Unlocks

void UIHall_Real::UnlockModeCall(GameMode mode)
{
    UnlockMode(mode);
}

void UIHall_Real::UnlockMode(GameMode mode)
{
    if (mode == GameMode::Main)
    {
        SetFlagWhenAbsent(mode);
        return;
    }
    // Runs while the mode is still locked, so ChangeSkinBtnSprite inside it changes the caption
    // but keeps the old button pictures; the delayed call below swaps them once the slide has
    // ended.
    ContentMoveTo(mode, 0.8f);
    // Stored now, shown when the strip has arrived: a hall closed within the slide keeps the unlock
    // the player has paid for with a video.
    SetFlagWhenAbsent(mode);
    ke::Ref<UIHall_Real> self(this);
    // The wait equals the slide's 0.8 seconds; change the two together, or the lock disappears
    // before or after the page arrives.
    ZevBasic::MonoBehavierEx::Wait(this, 0.8f,
                                   [self, mode]
                                   {
                                       UIHall_Real* h = self.Get();
                                       if (!h) return;
                                       h->RefreshLock(mode);
                                       // Reads the controller's mode at that moment, so if the
                                       // player has swiped on, the button follows the page now
                                       // chosen and not the one just unlocked.
                                       h->ChangeSkinBtnSprite();
                                   });
}

void UIHall_Real::EnableAD()
{
    ke::Ref<UIHall_Real> self(this);
    adListener_.Enable(*gm_.Get(),
                       [self](int id, const std::string& key)
                       {
                           if (UIHall_Real* h = self.Get()) h->OnADRewult(id, key);
                       });
}

void UIHall_Real::DisableAD()
{
    adListener_.Disable();
}

// The result can come through this listener or through the callback in PlayAD. Whichever runs
// first unlocks the mode and sets whichBtn to 0; the other then sees 0 and returns, so one video
// unlocks once.
void UIHall_Real::OnADRewult(int id, const std::string& key)
{
    if (!IsWatchedVideo(id, key) || whichBtn == 0) return;
    UnlockMode(static_cast<GameMode>(whichBtn));
    whichBtn = 0;
}

void UIHall_Real::PlayAD()
{
    ke::Ref<UIHall_Real> self(this);
    PlayRewardVideo(*gm_.Get(),
                    [self]
                    {
                        UIHall_Real* h = self.Get();
                        if (!h || h->whichBtn == 0) return;
                        h->UnlockMode(static_cast<GameMode>(h->whichBtn));
                        h->whichBtn = 0;
                    });
}

// [SECTION] Settings

void UIHall_Real::OnSetBtn()
{
    setBgShow = !setBgShow;
    if (ke::Button* b = musicBtn.Get()) b->SetInteractable(setBgShow);
    if (ke::Button* b = shakeBtn.Get()) b->SetInteractable(setBgShow);
    // The panel drops out of its mask beside the gear (clear of the logo) and goes back up above it.
    if (ke::RectTransform* panel = setBG.Get())
    {
        auto* mask = ke::AsRect(panel->parent());
        const float maskH = mask ? mask->rect().h : 214.0f;
        const float panelH = panel->rect().h;
        // Centres the panel in its mask: a mask of 214 and a panel of 200 give 214 - 7 = 207, and
        // hidden it goes to 214 + 200 + 10 = 424. A panel taller than the mask gets no margin and
        // stops at 214.
        const float shown = maskH - std::max(0.0f, maskH - panelH) * 0.5f;
        tw::AnchorPosY(panel, setBgShow ? shown : maskH + panelH + 10.0f, 0.2f);
    }
}

void UIHall_Real::OnMusicBtn()
{
    UserCfg& user = gm_->tables.userCfg;
    user.SetIsMusic(!user.IsMusic());
    // Reads the value just stored, so the icon and the audio follow the setting itself; Start
    // makes the same call to apply the saved choice.
    RefreshMusicUI();
}

void UIHall_Real::OnShakeBtn()
{
    UserCfg& user = gm_->tables.userCfg;
    user.SetIsHaptic(!user.IsHaptic());
    RefreshShakeUI();
}

void UIHall_Real::RefreshMusicUI()
{
    bool on = gm_->tables.userCfg.IsMusic();
    if (ke::Button* b = musicBtn.Get())
        if (ke::Image* img = b->image()) img->sprite = on ? musicOn : musicOff;
    if (auto* audio = gm_->AudioMgr.Get()) audio->ApplyMusicSwitch(on);
}

void UIHall_Real::RefreshShakeUI()
{
    bool on = gm_->tables.userCfg.IsHaptic();
    if (ke::Button* b = shakeBtn.Get())
        if (ke::Image* img = b->image()) img->sprite = on ? shakeOn : shakeOff;
}

ke::ScrollRect* UIHall_Real::ModeScroll()
{
    return scroll ? scroll->GetComponent<ke::ScrollRect>() : nullptr;
}

// [SECTION] The strip's swipes

void AddBeginDragLisenter(ke::GameObject* obj, std::function<void(const ke::PointerEventData&)> action)
{
    if (!obj) return;
    auto* trigger = obj->GetComponent<ke::EventTrigger>();
    // Added only when missing, so the begin and end listeners of one object share a single
    // trigger.
    if (!trigger) trigger = obj->AddComponent<ke::EventTrigger>();
    trigger->AddListener(ke::PointerEventType::BeginDrag, std::move(action));
}

void AddEndDragLisenter(ke::GameObject* obj, std::function<void(const ke::PointerEventData&)> action)
{
    if (!obj) return;
    auto* trigger = obj->GetComponent<ke::EventTrigger>();
    if (!trigger) trigger = obj->AddComponent<ke::EventTrigger>();
    trigger->AddListener(ke::PointerEventType::EndDrag, std::move(action));
}

void UIHall_Real_ScrollView::OnEnable()
{
    registered_ = EventDispatch::RegisterReceiver(EventConst::UIHallRealScroll, this,
                                                  &UIHall_Real_ScrollView::OnCanUseChange);
}

void UIHall_Real_ScrollView::OnDisable()
{
    // Unregisters only after a successful registration, with the same event, receiver and method
    // as in OnEnable.
    if (registered_)
        EventDispatch::UnRegisterReceiver(EventConst::UIHallRealScroll, this,
                                          &UIHall_Real_ScrollView::OnCanUseChange);
    registered_ = false;
}

void UIHall_Real_ScrollView::Start()
{
    uIHall_Real = GetComponentInParent<UIHall_Real>();
    if (transform()->childCount() > 0 && transform()->GetChild(0)->childCount() > 0)
        content = ke::AsRect(transform()->GetChild(0)->GetChild(0));
    // Must agree with the three pages WirePages handles, because OnEndDrag clamps to it.
    gameModeLength = 3;
    ke::Ref<UIHall_Real_ScrollView> self(this);
    AddBeginDragLisenter(gameObject(),
                         [self](const ke::PointerEventData& e)
                         {
                             if (auto* s = self.Get()) s->OnBeginDrag(e);
                         });
    AddEndDragLisenter(gameObject(),
                       [self](const ke::PointerEventData& e)
                       {
                           if (auto* s = self.Get()) s->OnEndDrag(e);
                       });
}

void UIHall_Real_ScrollView::OnCanUseChange(bool flag)
{
    canUse = flag;
}

void UIHall_Real_ScrollView::OnBeginDrag(const ke::PointerEventData&)
{
    // Recorded even while canUse is false; the flag is tested only on release.
    if (ke::RectTransform* c = content.Get()) startX = c->anchoredPosition().x;
}

void UIHall_Real_ScrollView::OnEndDrag(const ke::PointerEventData&)
{
    UIHall_Real* hall = uIHall_Real.Get();
    ke::RectTransform* c = content.Get();
    if (!canUse || !hall || !c) return;
    // Only the direction counts, not the distance. From page 1, releasing left of startX gives 2,
    // and releasing at or right of it gives 0. On page 0 a drag to the right gives -1, which the
    // clamp turns back into 0, so the strip slides home.
    int target = static_cast<int>(hall->Controller().gameMode) + (c->anchoredPosition().x >= startX ? -1 : 1);
    // Every page can be reached: the strip holds one per mode.
    target = std::clamp(target, 0, gameModeLength - 1);
    hall->ContentMoveTo(static_cast<GameMode>(target), 0.2f);
}

} // namespace kest
