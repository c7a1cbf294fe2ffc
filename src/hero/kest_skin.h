// KestSkin: the root component of every hero skin model (the animated body the heroes and the hall's
// preview create from the skin table). It owns the animator, hangs the chosen weapon and weapon effect
// on the hand bone, fades the body, and prepares a copy of the model for a screen camera. Two
// animation-state hooks mirror a bone while their state plays.
#pragma once

#include <string_view>
#include <vector>

#include "data/weapon_cfg.h"
#include "engine/anim/state_hook.h"
#include "engine/core/component.h"

namespace ke
{
class Animator;
class GameObject;
class Renderer;
class TrailRenderer;
class Transform;
} // namespace ke

namespace kest
{

class IGameMain;

/// Bone names every skin model provides.
inline constexpr std::string_view kWeaponBone = "Bone009"; ///< the weapon hand
inline constexpr std::string_view kFBBone = "Bone024";     ///< the other hand (darts, the teleport knife)
inline constexpr std::string_view kKnifeBone = "Bone007";  ///< mirrored by KestKnife

class KestSkin : public ke::Component
{
public:
    ke::Ref<ke::Animator> animator;                  ///< on the same object (found at creation)
    std::vector<ke::Ref<ke::Renderer>> meshRenderer; ///< every renderer below, inactive ones too
    ke::Ref<ke::Transform> weaponBone;               ///< "Bone009"
    ke::Ref<ke::Transform> FBBone;                   ///< "Bone024"
    ke::Ref<ke::Renderer> defaultWeapon;             ///< the built-in blade (template)
    ke::Ref<ke::TrailRenderer> trailRenderer;      ///< the blade's trail (template); heroes switch its object
    ke::Ref<ke::GameObject> weapon;                ///< the attached weapon skin, or none
    ke::Ref<ke::GameObject> weaponEffect;          ///< the attached weapon effect, or none
    ke::Ref<ke::GameObject> weaponOtherHand;       ///< the other-hand weapon shown on screens
    ke::Ref<ke::GameObject> weaponEffectOtherHand; ///< its effect, beside the model on screens

    /// Sets every renderer's shared material colour to white with alpha `a` (0..1): every model that
    /// shares those materials fades with it.
    void RendererAlpha(float a);
    /// Cross-fades to `stateName` over 0.1 of the current state's length.
    void PlayAnimaStatus(std::string_view stateName);
    /// Re-attaches the weapon: `info` shows that weapon row (no effect); none shows the player's current
    /// weapon and effect.
    void RefreshWeapon(const WeaponCfg::SkinStruct* info);
    /// Prepares the model for a screen camera (layer "UI", scale 0.75, the mode's other-hand weapon).
    void RefreshUIShow(const WeaponCfg::SkinStruct* info);
    /// The other-hand weapon (and its effect in the dart mode) for a screen.
    void RefreshOtherHandWeapon_UI();
    /// "AttackUI" in the main mode.
    void PlayAttack();
    /// "ModelShow" in the main mode.
    void PlayerWeaponSolder();

    void Awake() override;
    void OnDestroy() override;

private:
    GameMode CurrentMode() const;

    ke::Ref<IGameMain> gm_;
};

/// Mirrors "Bone007" (local scale z) while its state plays.
class KestKnife : public ke::StateHook
{
public:
    void OnStateEnter(ke::Animator& animator, const ke::AnimStateInfo& state) override;
    void OnStateExit(ke::Animator& animator, const ke::AnimStateInfo& state) override;
};

/// Mirrors the weapon bone (local scale y) while its state plays.
class KestAttackBehaviour : public ke::StateHook
{
public:
    ke::Ref<ke::Transform> bone;
    void OnStateEnter(ke::Animator& animator, const ke::AnimStateInfo& state) override;
    void OnStateExit(ke::Animator& animator, const ke::AnimStateInfo& state) override;
};

/// The first object named `name` below `root` (depth first, inactive ones included), or null.
ke::Transform* FindDeep(ke::Transform* root, std::string_view name);

} // namespace kest
