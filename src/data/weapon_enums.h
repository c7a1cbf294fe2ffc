// What a weapon, a weapon effect or a weapon-effect row is. Row indexes of the effect table equal the
// WeaponEffect values, so the enemies pick their death show by the current effect index.
#pragma once

#include <utility>

#include "data/enum_fields.h"

namespace kest
{

/// `type` of a weapon row.
enum class WeaponType : int
{
    sword = 0,
    knife = 1,
    FB = 2,  ///< dart for the second hand in the dart mode
    YWD = 3, ///< teleport knife
};

/// `type` of a weapon-effect row.
enum class WeaponEffectType : int
{
    Classic_Effect = 0,
    FB_Effect = 1,
    YWD_Effect = 2,
};

/// The effect kinds, in effect-table row order.
enum class WeaponEffect : int
{
    None = 0,
    Fire = 1,
    Ice = 2,
    Thunder = 3,
    Stone = 4,
    Blood = 5,
    Soul = 6,
    Light = 7,
    Poison = 8,
    Wind = 9, ///< the default second-hand effect: the dart draws a plain trail
    Degenerator = 10,
    MegaFire = 11,
};

/// Number of WeaponEffect values (and of effect rows the game expects).
inline constexpr int kWeaponEffectCount = 12;

/// The enumerator's name; "" outside the enum.
const char* WeaponEffectName(WeaponEffect e);

} // namespace kest

template <>
struct ke::EnumNames<kest::WeaponType>
{
    static constexpr std::pair<kest::WeaponType, const char*> names[] = {{kest::WeaponType::sword, "sword"},
                                                                         {kest::WeaponType::knife, "knife"},
                                                                         {kest::WeaponType::FB, "FB"},
                                                                         {kest::WeaponType::YWD, "YWD"}};
};

template <>
struct ke::EnumNames<kest::WeaponEffectType>
{
    static constexpr std::pair<kest::WeaponEffectType, const char*> names[] = {
        {kest::WeaponEffectType::Classic_Effect, "Classic_Effect"},
        {kest::WeaponEffectType::FB_Effect, "FB_Effect"},
        {kest::WeaponEffectType::YWD_Effect, "YWD_Effect"}};
};

template <>
struct ke::EnumNames<kest::WeaponEffect>
{
    static constexpr std::pair<kest::WeaponEffect, const char*> names[] = {
        {kest::WeaponEffect::None, "None"},
        {kest::WeaponEffect::Fire, "Fire"},
        {kest::WeaponEffect::Ice, "Ice"},
        {kest::WeaponEffect::Thunder, "Thunder"},
        {kest::WeaponEffect::Stone, "Stone"},
        {kest::WeaponEffect::Blood, "Blood"},
        {kest::WeaponEffect::Soul, "Soul"},
        {kest::WeaponEffect::Light, "Light"},
        {kest::WeaponEffect::Poison, "Poison"},
        {kest::WeaponEffect::Wind, "Wind"},
        {kest::WeaponEffect::Degenerator, "Degenerator"},
        {kest::WeaponEffect::MegaFire, "MegaFire"}};
};

KEST_CHECKED_ENUM_FIELD(kest::WeaponType);
KEST_CHECKED_ENUM_FIELD(kest::WeaponEffectType);
KEST_CHECKED_ENUM_FIELD(kest::WeaponEffect);
