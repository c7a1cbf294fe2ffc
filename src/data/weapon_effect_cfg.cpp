/*
 * Keeps the chosen weapon effects, their ownership and use counts in the device store, and creates
 * the effect objects. A stored index is clamped into SkinStructs, the row gives the path, and the
 * placement helpers create the object, which is then moved in depth. The second-hand creators
 * answer only in dart mode, and the screen form derives its path from the same row through UIPath.
 */
#include "data/weapon_effect_cfg.h"

#include "data/placement.h"
#include "data/stored.h"
#include "data/stored_keys.h"
#include "engine/core/game_object.h"

namespace kest
{

bool WeaponEffectCfg::SkinStruct::isUnLock() const
{
    return GetStoredBool(key, false);
}
void WeaponEffectCfg::SkinStruct::SetIsUnLock(bool v)
{
    SetStoredBool(key, v);
}
int WeaponEffectCfg::SkinStruct::times() const
{
    // The owned flag uses the bare key, so the count needs the prefix to get an entry of its own.
    return GetStoredInt(keys::Prefixed(keys::TimesPrefix, key), 0);
}
void WeaponEffectCfg::SkinStruct::SetTimes(int n)
{
    SetStoredInt(keys::Prefixed(keys::TimesPrefix, key), n);
}
void WeaponEffectCfg::SkinStruct::Fields(ke::StructFields<SkinStruct>& f)
{
    f.Add("key", &SkinStruct::key)
        .Add("effectPath", &SkinStruct::effectPath)
        .Add("type", &SkinStruct::type)
        .Add("UIImg", &SkinStruct::UIImg)
        .Add("UIImgBlack", &SkinStruct::UIImgBlack);
}

int WeaponEffectCfg::CurrentWeaponEffectIndex() const
{
    return ClampIndex(GetStoredInt(keys::CurrentWeaponEffectIndex, 0), SkinStructs.size());
}
void WeaponEffectCfg::SetCurrentWeaponEffectIndex(int v)
{
    SetStoredInt(keys::CurrentWeaponEffectIndex, ClampIndex(v, SkinStructs.size()));
}
int WeaponEffectCfg::CurrentWeaponEffectIndex_OtherHand() const
{
    // The default is clamped too: in a table of 6 rows, 9 reads as 5.
    return ClampIndex(GetStoredInt(keys::CurrentWeaponEffectIndex_OtherHand, 9), SkinStructs.size());
}
void WeaponEffectCfg::SetCurrentWeaponEffectIndex_OtherHand(int v)
{
    SetStoredInt(keys::CurrentWeaponEffectIndex_OtherHand, ClampIndex(v, SkinStructs.size()));
}
WeaponEffectCfg::SkinStruct* WeaponEffectCfg::CurrentWeaponEffect()
{
    return SkinStructs.empty() ? nullptr : &SkinStructs[size_t(CurrentWeaponEffectIndex())];
}
WeaponEffectCfg::SkinStruct* WeaponEffectCfg::CurrentWeaponEffect_OtherHand()
{
    return SkinStructs.empty() ? nullptr : &SkinStructs[size_t(CurrentWeaponEffectIndex_OtherHand())];
}

// Passes the row through and logs a null one. The current-row methods return null only for an
// empty table, which is why the message can name that cause.
static const WeaponEffectCfg::SkinStruct* Require(WeaponEffectCfg::SkinStruct* row)
{
    if (!row) ke::LogError("weapon-effect table is empty: no effect to create");
    return row;
}

ke::GameObject* WeaponEffectCfg::CreatCurrentWeaponEffect(ke::Transform* parent, WeaponType currentWeapon)
{
    const SkinStruct* row = Require(CurrentWeaponEffect());
    ke::GameObject* go = row ? CreateAtZero(row->effectPath, parent) : nullptr;
    if (!go) return nullptr;
    // The depth shift comes after creation, because CreateAtZero places the object at local zero.
    MoveDepth(go, -0.05f);
    // The factor multiplies the template's own scale, so a scale of 0.5 becomes 0.2.
    if (currentWeapon == WeaponType::knife)
        go->transform()->SetLocalScale(go->transform()->localScale() * 0.4f);
    return go;
}

ke::GameObject* WeaponEffectCfg::CreatCurrentWeaponEffect_OtherHand(GameMode mode, ke::Transform* parent)
{
    // The mode is tested before the row, so other modes return null without logging an empty
    // table.
    if (mode != GameMode::FBmode) return nullptr;
    const SkinStruct* row = Require(CurrentWeaponEffect_OtherHand());
    ke::GameObject* go = row ? CreateAtZero(row->effectPath, parent) : nullptr;
    if (go) MoveDepth(go, 0.01f);
    return go;
}

ke::GameObject* WeaponEffectCfg::CreatCurrentWeaponEffect_OtherHand_UI(GameMode mode)
{
    if (mode != GameMode::FBmode) return nullptr;
    const SkinStruct* row = Require(CurrentWeaponEffect_OtherHand());
    return row ? CreateFree(UIPath(row->effectPath)) : nullptr;
}

std::string WeaponEffectCfg::UIPath(const std::string& effectPath)
{
    static constexpr std::string_view from = ".prefab", to = "_UI.prefab";
    std::string out;
    size_t at = 0;
    // Copies the text before each match, then the replacement, and searches on after the match.
    // For "a/Fire.prefab" the hit is at 6, "a/Fire" and "_UI.prefab" are appended, and `at`
    // becomes 13.
    for (size_t hit; (hit = effectPath.find(from, at)) != std::string::npos; at = hit + from.size())
    {
        out.append(effectPath, at, hit - at);
        out += to;
    }
    // Adds what follows the last match: nothing when the path ends in ".prefab", the whole path
    // when there was no match.
    out.append(effectPath, at);
    return out;
}

void WeaponEffectCfg::Fields(ke::StructFields<WeaponEffectCfg>& f)
{
    f.Add("SkinStructs", &WeaponEffectCfg::SkinStructs);
}

} // namespace kest
