/*
 * Dresses a character model: Awake finds the renderers, the animator and the two hand bones, and
 * weapons and effects made from the game's tables are then hung on it. RefreshWeapon rebuilds the
 * main hand; RefreshUIShow turns the model into a screen figure and adds the other hand's weapon
 * in FBmode and YWDmode. Created objects are kept in references and destroyed before their
 * replacements are made. The weapon code reads gm_ unchecked, so it needs a game.
 */
#include "hero/kest_skin.h"

#include "data/placement.h"
#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/render/trail_renderer.h"
#include "hero/kest_player_fb_fb.h"
#include "hero/kest_player_ywd_ywd.h"
#include "interfaces/i_game_main.h"

namespace kest
{

namespace
{

void DestroyObject(ke::Ref<ke::GameObject>& ref)
{
    if (ke::GameObject* go = ref.Get()) go->scene().Destroy(go);
    ref = {};
}

void SetLayerDeep(ke::GameObject* go, int layer)
{
    if (!go) return;
    go->SetLayer(layer);
    for (ke::Transform* c : go->transform()->children()) SetLayerDeep(c->gameObject(), layer);
}

// Axis 1 means y, other values z. A second call restores the scale, (1, 1, 1) to (1, 1, -1) and
// back, which the enter and exit hooks below rely on.
void NegateScale(ke::Transform* t, int axis)
{
    if (!t) return;
    ke::Vec3 s = t->localScale();
    (axis == 1 ? s.y : s.z) = -(axis == 1 ? s.y : s.z);
    t->SetLocalScale(s);
}

void SetShown(const ke::Ref<ke::Renderer>& r, bool on)
{
    if (ke::Renderer* p = r.Get()) p->SetEnabled(on);
}

} // namespace

// Searches depth first: a child is tested, then its whole branch, then its next sibling, so of two
// equal names the one met first wins. The root's own name is not tested.
ke::Transform* FindDeep(ke::Transform* root, std::string_view name)
{
    if (!root) return nullptr;
    for (ke::Transform* c : root->children())
    {
        if (c->gameObject()->name() == name) return c;
        if (ke::Transform* t = FindDeep(c, name)) return t;
    }
    return nullptr;
}

void KestSkin::Awake()
{
    gm_ = IGameMain::Take(*this);
    meshRenderer.clear();
    // Gathered before RefreshWeapon runs, so weapons made later are not in the list that
    // RendererAlpha walks.
    for (ke::Renderer* r : GetComponentsInChildren<ke::Renderer>(true)) meshRenderer.emplace_back(r);
    animator = GetComponent<ke::Animator>();
    weaponBone = FindDeep(transform(), kWeaponBone);
    FBBone = FindDeep(transform(), kFBBone);
    RendererAlpha(1);
    if (gm_) RefreshWeapon(nullptr); // the weapons come from the tables: none without a game
}

GameMode KestSkin::CurrentMode() const
{
    return gm_->gameMode;
}

void KestSkin::OnDestroy()
{
    // The screen form of the other-hand effect lives beside the model, not under it.
    DestroyObject(weaponEffectOtherHand);
}

void KestSkin::RendererAlpha(float a)
{
    for (auto& ref : meshRenderer)
        if (ke::Renderer* r = ref.Get()) r->sharedMaterial()->SetColor(ke::Color(1, 1, 1, a));
}

void KestSkin::PlayAnimaStatus(std::string_view stateName)
{
    if (ke::Animator* a = animator.Get()) a->CrossFade(stateName, 0.1f);
}

// With info it shows that skin and makes no effect, leaving the trail as it was. With null the
// tables decide: index 0 means the model's own weapon or trail, another index a created one in its
// place.
void KestSkin::RefreshWeapon(const WeaponCfg::SkinStruct* info)
{
    GameTables& tables = gm_->tables;
    if (ke::Animator* a = animator.Get()) a->SetBool("IsYWDmode", CurrentMode() == GameMode::YWDmode);
    DestroyObject(weapon);
    DestroyObject(weaponEffect);
    ke::Transform* hand = weaponBone.Get();
    auto hang = [&](ke::GameObject* w)
    {
        weapon = w;
        if (w) NegateScale(w->transform(), 2);
    };
    if (info)
    {
        SetShown(defaultWeapon, false);
        hang(CreateAtZero(info->weaponPath, hand));
    }
    else
    {
        if (tables.weaponCfg.CurrentWeaponSkinIndex() != 0)
        {
            SetShown(defaultWeapon, false);
            hang(tables.weaponCfg.CreatCurrentSkin(hand));
        }
        else
            SetShown(defaultWeapon, true);
        if (tables.weaponEffectCfg.CurrentWeaponEffectIndex() != 0)
        {
            SetShown(trailRenderer, false);
            ke::GameObject* w = weapon.Get();
            // The weapon must be hung first, because the effect goes on it when there is one. Both
            // routes end at the same angle: on a weapon the effect stays at 0 and turns with the
            // 90 set below, on the bare hand it takes the 90 itself.
            ke::GameObject* fx = tables.weaponEffectCfg.CreatCurrentWeaponEffect(
                w ? w->transform() : hand, tables.weaponCfg.CurrentWeaponType());
            if (fx) fx->transform()->SetLocalEulerAngles(w ? ke::Vec3{0, 0, 0} : ke::Vec3{0, 0, 90});
            weaponEffect = fx;
        }
        else
            SetShown(trailRenderer, true);
    }
    if (ke::GameObject* w = weapon.Get()) w->transform()->SetLocalEulerAngles({0, 0, 90});
}

void KestSkin::RefreshUIShow(const WeaponCfg::SkinStruct* info)
{
    if (info) RefreshWeapon(info);
    const int ui = scene().layers().NameToLayer("UI");
    // Runs after RefreshWeapon so that a new weapon under the hand moves to the UI layer as well.
    for (ke::Renderer* r : GetComponentsInChildren<ke::Renderer>(true)) r->gameObject()->SetLayer(ui);
    SetLayerDeep(weaponEffect.Get(), ui);
    transform()->SetLocalScale(transform()->localScale() * 0.75f);
    const GameMode mode = CurrentMode();
    if (mode == GameMode::FBmode)
    {
        // The dart mode's hand holds the dart only: everything of the main hand goes away.
        if (defaultWeapon && defaultWeapon->enabled()) SetShown(defaultWeapon, false);
        if (weapon && weapon->activeSelf()) weapon->SetActive(false);
        if (trailRenderer && trailRenderer->enabled()) trailRenderer->SetEnabled(false);
        if (weaponEffect && weaponEffect->activeSelf()) weaponEffect->SetActive(false);
    }
    if (mode != GameMode::FBmode && mode != GameMode::YWDmode) return;
    RefreshOtherHandWeapon_UI();
    // The other hand's objects were made after the layer pass above, so they need their own.
    SetLayerDeep(weaponOtherHand.Get(), ui);
    SetLayerDeep(weaponEffectOtherHand.Get(), ui);
}

void KestSkin::RefreshOtherHandWeapon_UI()
{
    // Both are dropped before the early returns below, so a case that yields nothing leaves the
    // references empty instead of showing the old pieces.
    DestroyObject(weaponOtherHand);
    DestroyObject(weaponEffectOtherHand);
    GameTables& tables = gm_->tables;
    const GameMode mode = gm_->gameMode;
    ke::GameObject* w = tables.weaponCfg.CreatCurrentSkin_OtherHand(mode, FBBone.Get());
    weaponOtherHand = w;
    if (!w) return;
    w->transform()->SetLocalEulerAngles({0, 0, 0});
    w->transform()->SetLocalScale(ke::Vec3::One() * 0.77f);
    // A weapon on a screen must not fly off: its body stays where the model holds it.
    if (auto* body = w->GetComponent<ke::Rigidbody2D>()) body->SetBodyType(ke::RigidbodyType2D::Kinematic);
    if (auto* dart = w->GetComponent<KestPlayerFB_FB>()) dart->SetEnabled(false);
    if (auto* knife = w->GetComponent<KestPlayerYWD_YWD>()) knife->SetEnabled(false);
    if (mode != GameMode::FBmode) return;
    if (tables.weaponEffectCfg.CurrentWeaponEffectIndex_OtherHand() == int(WeaponEffect::Wind)) return;
    ke::GameObject* fx = tables.weaponEffectCfg.CreatCurrentWeaponEffect_OtherHand_UI(mode);
    if (!fx) return;
    // Hung beside the model, so the model's 0.75 scale does not shrink it.
    fx->transform()->SetParent(transform()->parent(), false);
    fx->transform()->SetLocalPosition({-110, 90, 0});
    fx->transform()->SetLocalEulerAngles({0, 90, 0});
    fx->transform()->SetLocalScale(ke::Vec3::One());
    weaponEffectOtherHand = fx;
}

void KestSkin::PlayAttack()
{
    if (CurrentMode() != GameMode::Main) return;
    if (ke::Animator* a = animator.Get()) a->Play("AttackUI");
}

void KestSkin::PlayerWeaponSolder()
{
    if (CurrentMode() != GameMode::Main) return;
    if (ke::Animator* a = animator.Get()) a->Play("ModelShow");
}

// [SECTION] Animation-state hooks

void KestKnife::OnStateEnter(ke::Animator& animator, const ke::AnimStateInfo&)
{
    // Exit makes the same flip again, so the bone is mirrored while the state runs; a model
    // without that bone is left alone.
    NegateScale(FindDeep(animator.transform(), kKnifeBone), 2);
}

void KestKnife::OnStateExit(ke::Animator& animator, const ke::AnimStateInfo&)
{
    NegateScale(FindDeep(animator.transform(), kKnifeBone), 2);
}

void KestAttackBehaviour::OnStateEnter(ke::Animator& animator, const ke::AnimStateInfo&)
{
    auto* skin = animator.GetComponent<KestSkin>();
    // Kept from enter to exit so that both flips hit the same transform, even if the skin's
    // weaponBone changes meanwhile. Without a KestSkin it is empty and both do nothing.
    bone = skin ? skin->weaponBone : ke::Ref<ke::Transform>{};
    NegateScale(bone.Get(), 1);
}

void KestAttackBehaviour::OnStateExit(ke::Animator&, const ke::AnimStateInfo&)
{
    NegateScale(bone.Get(), 1);
}

} // namespace kest
