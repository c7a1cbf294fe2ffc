/*
 * Runs the offer of one weapon for a video. Init takes the offer and the HUD, shows picture and
 * model and wires the buttons. From there OnADClick leads, at once or through the video's result,
 * to OnADBack, which grants the weapon, while OnNoClick raises the price instead. Both endings set
 * done_, so only the first one counts. Both then ask for Close, and OnClose puts back the light
 * and the HUD that Init switched off.
 */
#include "ui/screens/ui_weapon_solder.h"

#include "engine/ui/image.h"
#include "framework/text_format.h"
#include "hero/kest_skin.h"
#include "interfaces/i_game_main.h"
#include "level/game_logic.h"
#include "tasks/kest_task_mgr.h"
#include "ui/screens/reward_grants.h"
#include "ui/screens/ui_show_reward.h"

namespace kest
{

static void SetLight(IGameMain& gm, bool on)
{
    if (gm.sceneReflection)
        if (ke::GameObject* light = gm.sceneReflection->GetObject("Light")) light->SetActive(on);
}

void UIWeaponSolder::Awake()
{
    gm_ = IGameMain::Take(*this);
}

// Null when weaponIndex is -1 (no offer) or past the end of the table, so each caller tests the
// result before using it.
const WeaponCfg::SkinStruct* UIWeaponSolder::WeaponInfo() const
{
    const auto& rows = gm_->tables.weaponCfg.SkinStructs;
    return weaponIndex >= 0 && size_t(weaponIndex) < rows.size() ? &rows[size_t(weaponIndex)] : nullptr;
}

void UIWeaponSolder::Init(WeaponCfg::SkinGoldSkinIndex* item, ke::GameObject* hud)
{
    IGameMain& gm = *gm_.Get();
    SetLight(gm, false);
    uihall = hud;
    info = item;
    weaponIndex = item ? item->Index : -1;
    const WeaponCfg::SkinStruct* w = WeaponInfo();
    if (ke::Image* img = showImg.Get(); img && w && gm.Assets->Exists(w->UIImg))
    {
        img->sprite = gm.Assets->Load<ke::Sprite>(w->UIImg);
        img->preserveAspect = true;
    }
    // An image that still has no sprite is switched off instead of being drawn empty.
    if (ke::Image* img = showImg.Get()) img->SetEnabled(bool(img->sprite));
    if (ke::Button* b = AD.Get()) b->onClick.AddListener([this] { OnADClick(); });
    if (ke::Button* b = No.Get()) b->onClick.AddListener([this] { OnNoClick(); });
    CreateModel();
    adListener_.Enable(gm,
                       [this](int id, const std::string& key)
                       {
                           if (IsWatchedVideo(id, key)) OnADBack();
                       });
    if (ke::GameObject* h = uihall.Get()) h->SetActive(false);
}

void UIWeaponSolder::CreateModel()
{
    const WeaponCfg::SkinStruct* w = WeaponInfo();
    // Only swords and knives get a model; for other types the picture alone shows the offer.
    if (!w || !modelPoint || (w->type != WeaponType::sword && w->type != WeaponType::knife)) return;
    IGameMain& gm = *gm_.Get();
    std::string path = w->type == WeaponType::knife ? kSolderKnifeModel : kSolderSwordModel;
    // Without the showcase body the current skin shows the weapon.
    if (!gm.Assets->Exists(path))
        if (const SkinCfg::SkinStruct* s = gm.tables.skinCfg.CurrentSkin()) path = s->PathFor(w->type);
    ke::GameObject* body = gm.CreateGameObjectPath(path, modelPoint.Get());
    KestSkin* skin = body ? body->GetComponent<KestSkin>() : nullptr;
    if (!skin)
    {
        if (body) scene().Destroy(body);
        return;
    }
    model = skin;
    ke::Transform* t = body->transform();
    const ke::Vec3 s = t->localScale();
    // The model grows by a tenth in x and y (2 becomes 2.2), while z becomes -1 whatever it was.
    t->SetLocalScale({1.1f * s.x, 1.1f * s.y, -1});
    t->SetLocalPosition({});
    skin->RefreshUIShow(w);
    // Read again after RefreshUIShow, so the step of 0.5 starts from where the model stands by
    // then: from z = 0 it ends at -0.5.
    const ke::Vec3 p = t->localPosition();
    t->SetLocalPosition({p.x, p.y, p.z - 0.5f});
    skin->PlayerWeaponSolder();
}

void UIWeaponSolder::OnADClick()
{
    const WeaponCfg::SkinStruct* w = WeaponInfo();
    if (done_ || !w) return;
    IGameMain& gm = *gm_.Get();
    SendPlayEvent(
        gm, "Click_Get", {{"WeaponId", w->key}},
        ZevBasic::Format("Click_Get:Mode_{0}:Level_{1}:WeaponId_{2}", PlayMode(gm), PlayLevel(gm), w->key));
    PlayRewardVideo(gm, [this] { OnADBack(); });
}

void UIWeaponSolder::OnNoClick()
{
    if (done_) return;
    done_ = true;
    IGameMain& gm = *gm_.Get();
    if (info) info->RaiseGoldOffset();
    SendPlayEvent(gm, "Click_No", {},
                  ZevBasic::Format("Click_No:Mode_{0}:Level_{1}", PlayMode(gm), PlayLevel(gm)));
    Close();
}

void UIWeaponSolder::OnADBack()
{
    const WeaponCfg::SkinStruct* w = WeaponInfo();
    if (done_ || !w) return;
    // Set before the grant, so a second video result cannot grant the weapon again.
    done_ = true;
    IGameMain& gm = *gm_.Get();
    GrantWeapon(gm.tables, weaponIndex);
    RefreshLiveHero(gm);
    // Copied to a local, like gm above, because Close may hand this screen over for destruction
    // and its members are not read afterwards.
    const std::string picture = w->UIImg;
    Close();
    UIShowReward::Show(gm, picture, "NEW WEAPON");
}

void UIWeaponSolder::OnClose()
{
    UIBase::OnClose();
    adListener_.Disable();
    // Without a controller there is no light to restore, and the HUD is left as it is.
    IGameMain* gm = gm_.Get();
    if (!gm) return;
    SetLight(*gm, true);
    if (ke::GameObject* h = uihall.Get()) h->SetActive(true);
    if (GameLogic* logic = GameLogic::Current())
        if (KestTaskMgr* taskMgr = logic->KestTaskMgr.Get()) taskMgr->SetIsWeaponSolderShowed(true);
}

} // namespace kest
