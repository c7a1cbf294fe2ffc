// WeaponEffectCfg: the weapon effects (fire, ice, …), in WeaponEffect order, with the player's current
// main-hand and second-hand effect. It also creates the chosen effect objects.
#pragma once

#include <string>
#include <vector>

#include "data/game_enums.h"
#include "data/weapon_enums.h"
#include "engine/assets/fields.h"

namespace ke
{
class GameObject;
class Transform;
} // namespace ke

namespace kest
{

struct WeaponEffectCfg
{
    /// An effect row; its index is its WeaponEffect value.
    struct SkinStruct
    {
        std::string key;        ///< unique; stores the owned flag
        std::string effectPath; ///< resource path of the effect object ("…_UI.prefab" is its screen form)
        WeaponEffectType type = WeaponEffectType::Classic_Effect;
        std::string UIImg;      ///< resource path of its picture
        std::string UIImgBlack; ///< resource path of its locked picture

        /// Owned (stored under `key`).
        bool isUnLock() const;
        void SetIsUnLock(bool v);
        /// How often the effect was used ("Times" + key, default 0).
        int times() const;
        void SetTimes(int n);

        static void Fields(ke::StructFields<SkinStruct>& f);
    };

    std::vector<SkinStruct> SkinStructs;

    /// The main-hand effect ("CurrentWeaponEffectIndex", default 0), clamped into the table.
    int CurrentWeaponEffectIndex() const;
    void SetCurrentWeaponEffectIndex(int v);
    /// The second-hand effect ("CurrentWeaponEffectIndex_OtherHand", default 9), clamped into the table.
    int CurrentWeaponEffectIndex_OtherHand() const;
    void SetCurrentWeaponEffectIndex_OtherHand(int v);
    /// The current rows; null for an empty table.
    SkinStruct* CurrentWeaponEffect();
    SkinStruct* CurrentWeaponEffect_OtherHand();

    /// Creates the main-hand effect under `parent` at local position zero, 0.05 towards the viewer;
    /// shrunk to 0.4 when the current weapon is a knife. Null (logged) when it fails.
    ke::GameObject* CreatCurrentWeaponEffect(ke::Transform* parent, WeaponType currentWeapon);
    /// Dart mode only (else null): the second-hand effect under `parent` at local position zero, 0.01
    /// away from the viewer.
    ke::GameObject* CreatCurrentWeaponEffect_OtherHand(GameMode mode, ke::Transform* parent);
    /// Dart mode only (else null): the screen form of the second-hand effect, without parent.
    ke::GameObject* CreatCurrentWeaponEffect_OtherHand_UI(GameMode mode);
    /// `effectPath` with ".prefab" replaced by "_UI.prefab".
    static std::string UIPath(const std::string& effectPath);

    static void Fields(ke::StructFields<WeaponEffectCfg>& f);
};

} // namespace kest
