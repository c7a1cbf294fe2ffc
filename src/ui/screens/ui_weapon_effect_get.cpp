/*
 * Lends a locked weapon effect for a level, then on a later showing lets the player keep it or
 * hand it back. The row is not passed between the two showings: Init runs ChooseEffect again, and
 * because lending changes neither the lock nor the decline count, an otherwise unchanged table
 * gives the same row in the same mode. Each choice that settles the offer sets done_ and closes
 * the screen, and OnClose leads on to the over screen.
 */
#include "ui/screens/ui_weapon_effect_get.h"

#include "data/stored.h"
#include "data/stored_keys.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "framework/mono_behavier_ex.h"
#include "framework/text_format.h"
#include "interfaces/i_game_main.h"
#include "ui/screens/reward_grants.h"
#include "ui/screens/ui_show_reward.h"

namespace kest
{

using ZevBasic::MonoBehavierEx;

// YWDmode accepts two types, so the hand an effect goes to has to be read from its row, as
// OtherHand does, and not from the mode. A mode without a case fits nothing, which makes
// ChooseEffect return -1.
static bool Fits(WeaponEffectType type, GameMode mode)
{
    switch (mode)
    {
    case GameMode::Main:
        return type == WeaponEffectType::Classic_Effect;
    case GameMode::FBmode:
        return type == WeaponEffectType::FB_Effect;
    case GameMode::YWDmode:
        return type == WeaponEffectType::Classic_Effect || type == WeaponEffectType::YWD_Effect;
    }
    return false;
}

int UIWeaponEffectGet::ChooseEffect(const WeaponEffectCfg& effects, GameMode mode)
{
    int best = -1;
    // Starting at the largest int lets the first fitting row win. If locked, fitting rows 1, 2 and
    // 3 were declined 2, 1 and 1 times, best becomes 1, then 2, and stays 2.
    int fewest = 2147483647;
    for (size_t i = 1; i < effects.SkinStructs.size(); ++i)
    {
        const WeaponEffectCfg::SkinStruct& row = effects.SkinStructs[i];
        if (row.isUnLock() || !Fits(row.type, mode)) continue;
        // Strictly fewer: on a tie the earlier row stays.
        if (int t = row.times(); t < fewest)
        {
            fewest = t;
            best = int(i);
        }
    }
    return best;
}

void UIWeaponEffectGet::Awake()
{
    gm_ = IGameMain::Take(*this);
}

bool UIWeaponEffectGet::OtherHand() const
{
    // The sign test has to come first: -1 cast to size_t would index far outside the table.
    const auto& rows = gm_->tables.weaponEffectCfg.SkinStructs;
    return needCheck >= 0 && rows[size_t(needCheck)].type != WeaponEffectType::Classic_Effect;
}

void UIWeaponEffectGet::Init(bool isTryMode)
{
    isTry = isTryMode;
    IGameMain& gm = *gm_.Get();
    if (ke::Button* b = OK.Get()) b->onClick.AddListener([this] { OnClickOk(); });
    if (ke::Button* b = Get.Get()) b->onClick.AddListener([this] { OnClickGet(); });
    if (ke::Button* b = No.Get()) b->onClick.AddListener([this] { OnClickNo(); });
    if (isTry)
    {
        if (Get) Get->gameObject()->SetActive(false);
        if (No) No->gameObject()->SetActive(false);
    }
    else
    {
        if (ke::Text* t = title ? title->GetComponentInChildren<ke::Text>() : nullptr) t->text = "NEW EFFECT";
        if (OK) OK->gameObject()->SetActive(false);
        if (ke::Button* no = No.Get())
        {
            // No stays unclickable for the first 1.5 seconds. The wait holds a Ref and asks it
            // again, since the button may be gone by then.
            no->SetInteractable(false);
            ke::Ref<ke::Button> ref(no);
            MonoBehavierEx::Wait(this, 1.5f,
                                 [ref]
                                 {
                                     if (ke::Button* b = ref.Get()) b->SetInteractable(true);
                                 });
        }
    }
    needCheck = ChooseEffect(gm.tables.weaponEffectCfg, gm.gameMode);
    // With nothing to offer the screen closes before it loads a picture or listens for videos; the
    // close still leads to the over screen through OnClose.
    if (needCheck < 0)
    {
        Close();
        return;
    }
    const WeaponEffectCfg::SkinStruct& row = gm.tables.weaponEffectCfg.SkinStructs[size_t(needCheck)];
    tmpTimes = row.times();
    if (ke::Image* img = showImg.Get())
    {
        if (!row.UIImg.empty() && gm.Assets->Exists(row.UIImg))
        {
            img->sprite = gm.Assets->Load<ke::Sprite>(row.UIImg);
            img->SetNativeSize();
        }
        img->SetEnabled(bool(img->sprite));
        if (ke::GameObject* light = gm.CreateGameObjectPath(kShowRewardLight, img->transform()))
            light->transform()->SetLocalScale({1, 1, 1});
    }
    // A watched video can reach OnADBack from here and from the callback given to PlayRewardVideo;
    // done_ lets only the first one count.
    adListener_.Enable(gm,
                       [this](int id, const std::string& key)
                       {
                           if (IsWatchedVideo(id, key)) OnADBack();
                       });
}

void UIWeaponEffectGet::OnClickOk()
{
    if (done_ || needCheck < 0) return;
    done_ = true;
    WeaponEffectCfg& e = gm_->tables.weaponEffectCfg;
    const bool other = OtherHand();
    StoreBatch(
        [&]
        {
            if (other)
            {
                // The current index must be saved before it is overwritten, or No would have
                // nothing to restore. With effect 4 in use and row 2 offered, 4 is stored and 2
                // becomes current. Each hand has its own key.
                SetStoredInt(keys::OnTry_OtherHand, e.CurrentWeaponEffectIndex_OtherHand());
                e.SetCurrentWeaponEffectIndex_OtherHand(needCheck);
            }
            else
            {
                SetStoredInt(keys::OnTry, e.CurrentWeaponEffectIndex());
                e.SetCurrentWeaponEffectIndex(needCheck);
            }
        });
    Close();
}

void UIWeaponEffectGet::OnClickGet()
{
    // done_ is left unset here, so if the video is not watched to the end the player can still
    // press Get again or No.
    if (done_ || needCheck < 0) return;
    SendPlayEvent(
        *gm_.Get(), "Click_FreeEffect", {},
        ZevBasic::Format("Click_FreeEffect:Mode_{0}:Level_{1}", PlayMode(*gm_.Get()), PlayLevel(*gm_.Get())));
    PlayRewardVideo(*gm_.Get(), [this] { OnADBack(); });
}

void UIWeaponEffectGet::OnADBack()
{
    if (done_ || needCheck < 0) return;
    done_ = true;
    // It was lent as the current effect already; now it is owned.
    gm_->tables.weaponEffectCfg.SkinStructs[size_t(needCheck)].SetIsUnLock(true);
    Close();
}

void UIWeaponEffectGet::OnClickNo()
{
    if (done_ || needCheck < 0) return;
    done_ = true;
    WeaponEffectCfg& e = gm_->tables.weaponEffectCfg;
    WeaponEffectCfg::SkinStruct& row = e.SkinStructs[size_t(needCheck)];
    const bool other = OtherHand();
    StoreBatch(
        [&]
        {
            // Puts back the index saved by OnClickOk for the same hand. If none was saved, the
            // default is the current index, so nothing changes.
            if (other)
                e.SetCurrentWeaponEffectIndex_OtherHand(
                    GetStoredInt(keys::OnTry_OtherHand, e.CurrentWeaponEffectIndex_OtherHand()));
            else
                e.SetCurrentWeaponEffectIndex(GetStoredInt(keys::OnTry, e.CurrentWeaponEffectIndex()));
            // The raised count moves this row back in ChooseEffect: with two rows at 0 and 0,
            // declining the first gives 1 and 0, so the second is offered next.
            row.SetTimes(row.times() + 1);
        });
    Close();
}

void UIWeaponEffectGet::OnClose()
{
    UIBase::OnClose();
    adListener_.Disable();
    IGameMain* gm = gm_.Get();
    if (!gm) return;
    // The level's result follows, unless the level is being torn down around the screen.
    const GameStatus s = gm->gameStatus();
    // Only the three OverLoading states name an over screen; in any other state over is null and
    // closing opens nothing.
    const char* over = s == GameStatus::OverLoading       ? ui_paths::UIOver
                       : s == GameStatus::OverLoading_FB  ? ui_paths::UIOver_FB
                       : s == GameStatus::OverLoading_YWD ? ui_paths::UIOver_YWD
                                                          : nullptr;
    if (over && !gm->CreateUIByPath(over))
    {
        ke::LogError(ke::Str(ui_paths::UIWeaponEffectGet, ": no over screen (", over,
                             "); going on to the over state"));
        // The over screen could not be created, so the state is switched directly to keep the game
        // from waiting on it.
        if (std::optional<GameStatus> next = OverStateOf(gm->gameMode)) gm->SwitchToGameStatus(*next);
    }
}

} // namespace kest
