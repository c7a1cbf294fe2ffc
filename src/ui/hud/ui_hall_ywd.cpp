/*
 * Runs the knife-mode HUD. Init sets up the knife icons, the caption and the count-reward bar, and
 * starts a timed chain: after kIntroSeconds OpenLevel clears the caption and calls the hero, and
 * after kOfferDelay the weapon offer is checked, 2.1 s after Init in all. During the level,
 * RefreshTimiceShow and RefreshCountSlider update the icons and the bar from the numbers passed to
 * them. The waits hold a Ref to the HUD, so they do nothing once it is gone. An offer that was
 * shown is recorded in the task manager, which CheckWeaponSolder asks first.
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
#include "hero/kest_player_ywd.h"
#include "interfaces/flow_screens.h"
#include "interfaces/i_game_main.h"
#include "level/game_logic_ywd.h"
#include "tasks/kest_task_mgr_ywd.h"
#include "ui/hud/hud_paths.h"

namespace kest
{

namespace tw = ke::tween;

namespace
{

// A null root or an unknown path both end in null, so the result needs one test only.
ke::GameObject* KnifeHudChild(ke::GameObject* root, const char* path)
{
    if (!root) return nullptr;
    ke::Transform* t = root->transform()->Find(path);
    return t ? t->gameObject() : nullptr;
}

} // namespace

void UIHall_YWD::Awake()
{
    CusUIBase::Awake();
    // Init and the later calls use gm_ without a check, so it has to be taken here.
    gm_ = IGameMain::Take(*this);
}

// Index 0 in the table is level 1. The caption, the reward span and the offer lookup share this
// number.
int UIHall_YWD::LevelNumber() const
{
    return gm_->tables.taskCfg_YWD.PlayedTaskIndex_YWD() + 1;
}

void UIHall_YWD::Init(int timice)
{
    // RefreshTimiceShow needs this total to tell which knives are used; while it is 0 that method
    // changes no icon.
    timiceMax = timice;
    if (ke::GameObject* par = TimicePar.Get())
    {
        // 50 for each knife plus a fixed 150: 4 knives make the row 350 wide.
        if (auto* rect = ke::AsRect(par->transform()))
            rect->SetSizeWithCurrentAnchors(ke::RectTransform::Axis::Horizontal, 50.0f * float(timice) + 150);
        // Shows the first icons up to the knife count and hides the rest, so one row serves levels
        // with different counts.
        for (int i = 0; i < par->transform()->childCount(); ++i)
            par->transform()->GetChild(i)->gameObject()->SetActive(i < timice);
    }
    if (ke::Text* caption = levelShow.Get())
    {
        caption->text = "LEVEL " + ke::FormatInt(LevelNumber());
        // It grows in where it rests, as the main HUD's does.
        ke::Transform* t = caption->transform();
        // The resting scale is the tween's target, so it is taken before the caption is set to 0.4
        // of it.
        const ke::Vec3 rest = t->localScale();
        t->SetLocalScale(rest * 0.4f);
        tw::Scale(t, rest, 0.45f).SetDelay(0.1f).SetEase(tw::Ease::OutBack);
    }
    ke::Ref<UIHall_YWD> self(this);
    ZevBasic::MonoBehavierEx::Wait(this, kIntroSeconds,
                                   [self]
                                   {
                                       if (UIHall_YWD* s = self.Get()) s->OpenLevel();
                                   });
    // Adds no kills; it shows those already recorded for the span, or hides the bar.
    RefreshCountSlider(0);
}

void UIHall_YWD::OpenLevel()
{
    if (ke::Text* caption = levelShow.Get())
    {
        // Switches off only the backdrop's image; its object stays active. A caption without a
        // parent, or a parent without "Images", skips this step.
        if (ke::Transform* parent = caption->transform()->parent())
            if (ke::GameObject* back = KnifeHudChild(parent->gameObject(), "Images"))
                if (auto* img = back->GetComponent<ke::Image>()) img->SetEnabled(false);
        caption->gameObject()->SetActive(false);
    }
    GameLogic_YWD* logic = GameLogic_YWD::Current();
    kest::KestTaskMgr_YWD* taskMgr = logic ? logic->KestTaskMgr_YWD.Get() : nullptr;
    // The hero is called after the caption is gone. If no hero is found, the offer check below is
    // still scheduled.
    if (KestPlayer_YWD* hero = taskMgr ? taskMgr->player_YWD.Get() : nullptr) hero->FirstOpenThisTask();
    ke::Ref<UIHall_YWD> self(this);
    ZevBasic::MonoBehavierEx::Wait(this, kOfferDelay,
                                   [self]
                                   {
                                       UIHall_YWD* s = self.Get();
                                       // The HUD or the UI manager may be gone by the time the
                                       // delay ends, so both are checked inside the callback.
                                       if (!s || !s->gm_->UIMgr) return;
                                       if (!s->gm_->UIMgr->GetUIByPath(ui_paths::UIGuid))
                                           s->CheckWeaponSolder();
                                   });
}

void UIHall_YWD::RefreshTimiceShow(int timice)
{
    ke::GameObject* par = TimicePar.Get();
    if (!par) return;
    // With 6 knives and 4 left, i takes 4 and 5, which empties icons 1 and 0. The loop recomputes
    // every used icon, so a skipped call is made good by the next one. It only empties icons and
    // never refills them.
    for (int i = std::max(timice, 0); i < timiceMax; ++i)
    {
        const int icon = timiceMax - 1 - i;
        // Guards against a level with more knives than the row has icons.
        if (icon < 0 || icon >= par->transform()->childCount()) continue;
        if (auto* img = par->transform()->GetChild(icon)->gameObject()->GetComponent<ke::Image>())
            img->sprite = YWDSpriteEmpty;
    }
}

void UIHall_YWD::RefreshCountSlider(int needAdd)
{
    ke::GameObject* bar = countSlider.Get();
    if (!bar) return;
    CountRewardsItem* item = gm_->tables.countRewardCfg.GetCurrentCountRewardsItem_YWD(LevelNumber());
    // A goal of 0 would divide by zero in the fill below, so the bar is hidden instead.
    if (!item || item->enemyNumber <= 0)
    {
        bar->SetActive(false);
        return;
    }
    bar->SetActive(true);
    const int killed = SaturatingAdd(item->killedNumberNow(), needAdd);
    if (ke::GameObject* text = KnifeHudChild(bar, "Text"))
        if (auto* t = text->GetComponent<ke::Text>())
            t->text = ke::Format("{0}/{1}", killed, item->enemyNumber);
    // Capped at 1, so kills beyond the goal leave the bar full while the text still shows the real
    // count.
    if (ke::GameObject* slider = KnifeHudChild(bar, "Slider"))
        if (auto* img = slider->GetComponent<ke::Image>())
            img->SetFillAmount(std::min(1.0f, float(killed) / float(item->enemyNumber)));
}

void UIHall_YWD::CheckWeaponSolder()
{
    GameLogic_YWD* logic = GameLogic_YWD::Current();
    kest::KestTaskMgr_YWD* taskMgr = logic ? logic->KestTaskMgr_YWD.Get() : nullptr;
    // Set by ShowWeaponSolder once an offer was shown. Without a task manager there is no flag to
    // read, and the level table decides.
    if (taskMgr && taskMgr->isWeaponSolderShowed()) return;
    if (gm_->tables.weaponCfg.IsWeaponSolderLevel(GameMode::YWDmode, LevelNumber())) ShowWeaponSolder();
}

void UIHall_YWD::ShowWeaponSolder()
{
    WeaponCfg::SkinGoldSkinIndex* item = gm_->tables.weaponCfg.GetWeaponSolderShow(GameMode::YWDmode);
    if (!item) return;
    ZevBasic::UI::UIBase* screen = gm_->CreateUIByPath<ZevBasic::UI::UIBase>(hud_paths::UIWeaponSolder);
    // The flag is set only in this branch. If the item is missing or the screen is null or of
    // another type, the level still counts as not offered.
    if (auto* offer = dynamic_cast<IWeaponSolder*>(screen))
    {
        offer->Init(item, gameObject());
        // Shown once per level: a replay of it does not offer again.
        GameLogic_YWD* logic = GameLogic_YWD::Current();
        if (KestTaskMgr_YWD* taskMgr = logic ? logic->KestTaskMgr_YWD.Get() : nullptr)
            taskMgr->SetIsWeaponSolderShowed(true);
    }
    else if (screen)
    {
        ke::LogError(ke::Str(hud_paths::UIWeaponSolder, ": the screen is no weapon offer; it is closed"));
        screen->Close();
    }
}

void UIHall_YWD::OnButtonClickCallBack(const std::string& name, ke::Button*)
{
    IGameMain& gm = *gm_.Get();
    // The YWD reset and over status keep these buttons within knife mode; a name that matches
    // neither is ignored.
    if (name == "BtnReset")
        gm.ResetGame_YWD();
    else if (name == "BtnBack")
        gm.BackToRealHall(GameStatus::Over_YWD);
}

} // namespace kest
