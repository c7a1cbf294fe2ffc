/*
 * Runs the FB-mode HUD: a caption, a row of icons for the timice left, and the count-reward bar.
 * Init lays these out and starts a wait; OpenLevel then removes the caption, tells the hero that
 * the level is open and starts a second, short wait before the weapon offer check. Both waits hold
 * a Ref to the HUD, so closing it in between ends the chain. Awake must come before Init, which
 * needs gm_, and Init before RefreshTimiceShow, which counts from timiceMax.
 */
#include "ui/hud/ui_hall_fb.h"

#include <algorithm>

#include "data/stored.h"
#include "engine/core/game_object.h"
#include "engine/core/text_format.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_tweens.h"
#include "framework/mono_behavier_ex.h"
#include "hero/kest_player_fb.h"
#include "interfaces/flow_screens.h"
#include "interfaces/i_game_main.h"
#include "level/game_logic_fb.h"
#include "tasks/kest_task_mgr_fb.h"
#include "ui/hud/hud_paths.h"

namespace kest
{

namespace tw = ke::tween;

namespace
{

// Null for a null root as well as for an unknown path, so lookups can be chained with a single
// test.
ke::GameObject* Child(ke::GameObject* root, const char* path)
{
    if (!root) return nullptr;
    ke::Transform* t = root->transform()->Find(path);
    return t ? t->gameObject() : nullptr;
}

} // namespace

void UIHall_FB::Awake()
{
    CusUIBase::Awake();
    gm_ = IGameMain::Take(*this);
}

// Turns the 0-based table index into the level number used by the caption and the lookups: index 4
// is level 5.
int UIHall_FB::LevelNumber() const
{
    return gm_->tables.taskCfg_FB.PlayedTaskIndex_FB() + 1;
}

void UIHall_FB::Init(int timice)
{
    // Kept because RefreshTimiceShow works out the used icons from this total.
    timiceMax = timice;
    if (ke::GameObject* par = TimicePar.Get())
    {
        // The row is 50 wide per icon plus a fixed 150, so 3 timice give 300.
        if (auto* rect = ke::AsRect(par->transform()))
            rect->SetSizeWithCurrentAnchors(ke::RectTransform::Axis::Horizontal, 50.0f * float(timice) + 150);
        // Children past the count are hidden. A count above the number of children shows them all
        // and creates no more.
        for (int i = 0; i < par->transform()->childCount(); ++i)
            par->transform()->GetChild(i)->gameObject()->SetActive(i < timice);
    }
    if (ke::Text* caption = levelShow.Get())
    {
        caption->text = "LEVEL " + ke::FormatInt(LevelNumber());
        // It grows in where it rests, as the main HUD's does.
        ke::Transform* t = caption->transform();
        // Read before the shrink below, since the tween has to end at the resting scale.
        const ke::Vec3 rest = t->localScale();
        t->SetLocalScale(rest * 0.4f);
        tw::Scale(t, rest, 0.45f).SetDelay(0.1f).SetEase(tw::Ease::OutBack);
    }
    ke::Ref<UIHall_FB> self(this);
    ZevBasic::MonoBehavierEx::Wait(this, kIntroSeconds,
                                   [self]
                                   {
                                       if (UIHall_FB* s = self.Get()) s->OpenLevel();
                                   });
    RefreshCountSlider(0);
    IGameMain& gm = *gm_.Get();
    if (gm.StatisticsManager)
        gm.StatisticsManager->SendEvent("GameStart",
                                        {{"Mode", "FBmode"}, {"Level", ke::FormatInt(LevelNumber())}});
}

void UIHall_FB::OpenLevel()
{
    if (ke::Text* caption = levelShow.Get())
    {
        // The backdrop hangs beside the caption, under the same parent. Only its image is
        // disabled, so the object itself stays active.
        if (ke::Transform* parent = caption->transform()->parent())
            if (ke::GameObject* back = Child(parent->gameObject(), "Images"))
                if (auto* img = back->GetComponent<ke::Image>()) img->SetEnabled(false);
        caption->gameObject()->SetActive(false);
    }
    GameLogic_FB* logic = GameLogic_FB::Current();
    kest::KestTaskMgr_FB* taskMgr = logic ? logic->KestTaskMgr_FB.Get() : nullptr;
    // If a link to the hero is missing, only this call is skipped; the wait for the offer still
    // starts.
    if (KestPlayer_FB* hero = taskMgr ? taskMgr->player_FB.Get() : nullptr) hero->FirstOpenThisTask();
    ke::Ref<UIHall_FB> self(this);
    ZevBasic::MonoBehavierEx::Wait(this, kOfferDelay,
                                   [self]
                                   {
                                       UIHall_FB* s = self.Get();
                                       if (!s || !s->gm_->UIMgr) return;
                                       // Looked up when the delay is over, not before it, so a
                                       // UIGuid screen that opened in the meantime holds the offer
                                       // back.
                                       if (!s->gm_->UIMgr->GetUIByPath(ui_paths::UIGuid))
                                           s->CheckWeaponSolder();
                                   });
}

void UIHall_FB::RefreshTimiceShow(int timice)
{
    ke::GameObject* par = TimicePar.Get();
    if (!par) return;
    // Empties the first icons first: with timiceMax 5 and 3 left, i runs over 3 and 4 and icons 1
    // and 0 change. A negative count is treated as 0. Sprites are never restored here, so a higher
    // count than before refills nothing.
    for (int i = std::max(timice, 0); i < timiceMax; ++i)
    {
        const int icon = timiceMax - 1 - i;
        // timiceMax can be larger than the number of child icons; positions without a child are
        // passed over.
        if (icon < 0 || icon >= par->transform()->childCount()) continue;
        if (auto* img = par->transform()->GetChild(icon)->gameObject()->GetComponent<ke::Image>())
            img->sprite = FBSpriteEmpty;
    }
}

void UIHall_FB::RefreshCountSlider(int needAdd)
{
    ke::GameObject* bar = countSlider.Get();
    if (!bar) return;
    CountRewardsItem* item = gm_->tables.countRewardCfg.GetCurrentCountRewardsItem_FB(LevelNumber());
    if (!item || item->enemyNumber <= 0)
    {
        bar->SetActive(false);
        return;
    }
    bar->SetActive(true);
    const int killed = SaturatingAdd(item->killedNumberNow(), needAdd);
    if (ke::GameObject* text = Child(bar, "Text"))
        if (auto* t = text->GetComponent<ke::Text>())
            t->text = ke::Format("{0}/{1}", killed, item->enemyNumber);
    // The text may run past the goal but the fill may not: 12 kills of 10 read "12/10" with a full
    // bar.
    if (ke::GameObject* slider = Child(bar, "Slider"))
        if (auto* img = slider->GetComponent<ke::Image>())
            img->SetFillAmount(std::min(1.0f, float(killed) / float(item->enemyNumber)));
}

void UIHall_FB::CheckWeaponSolder()
{
    GameLogic_FB* logic = GameLogic_FB::Current();
    kest::KestTaskMgr_FB* taskMgr = logic ? logic->KestTaskMgr_FB.Get() : nullptr;
    // A missing task manager does not stop the offer; only a flag that is set does.
    if (taskMgr && taskMgr->isWeaponSolderShowed()) return;
    if (gm_->tables.weaponCfg.IsWeaponSolderLevel(GameMode::FBmode, LevelNumber())) ShowWeaponSolder();
}

void UIHall_FB::ShowWeaponSolder()
{
    WeaponCfg::SkinGoldSkinIndex* item = gm_->tables.weaponCfg.GetWeaponSolderShow(GameMode::FBmode);
    if (!item) return;
    ZevBasic::UI::UIBase* screen = gm_->CreateUIByPath<ZevBasic::UI::UIBase>(hud_paths::UIWeaponSolder);
    // Only a screen that implements IWeaponSolder can take the item. Another kind is logged and
    // closed, and a null screen is passed over.
    if (auto* offer = dynamic_cast<IWeaponSolder*>(screen))
        offer->Init(item, gameObject());
    else if (screen)
    {
        ke::LogError(ke::Str(hud_paths::UIWeaponSolder, ": the screen is no weapon offer; it is closed"));
        screen->Close();
    }
}

void UIHall_FB::OnButtonClickCallBack(const std::string& name, ke::Button*)
{
    IGameMain& gm = *gm_.Get();
    // Both actions use the FB variants of the reset and the over status. Other names are ignored.
    if (name == "BtnReset")
        gm.ResetGame_FB();
    else if (name == "BtnBack")
        gm.BackToRealHall(GameStatus::Over_FB);
}

} // namespace kest
