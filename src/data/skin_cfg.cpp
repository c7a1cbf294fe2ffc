/*
 * Keeps the chosen hero skin and the owned flags in the device store, and builds the chosen skin's
 * body. CreatCurrentSkin in the header drives the build: CreateBody makes the object, then either
 * PlaceBody poses it or RejectBody destroys it.
 */
#include "data/skin_cfg.h"

#include "data/placement.h"
#include "data/stored.h"
#include "data/stored_keys.h"
#include "engine/core/scene.h"

namespace kest
{

bool SkinCfg::SkinStruct::isUnLock() const
{
    return GetStoredBool(key, false);
}
void SkinCfg::SkinStruct::SetIsUnLock(bool v)
{
    SetStoredBool(key, v);
}
const std::string& SkinCfg::SkinStruct::PathFor(WeaponType weapon) const
{
    return weapon == WeaponType::knife ? SkinKnifePath : SkinPath;
}
void SkinCfg::SkinStruct::Fields(ke::StructFields<SkinStruct>& f)
{
    f.Add("key", &SkinStruct::key)
        .Add("SkinPath", &SkinStruct::SkinPath)
        .Add("UIImg", &SkinStruct::UIImg)
        .Add("SkinKnifePath", &SkinStruct::SkinKnifePath);
}

int SkinCfg::CurrentSkinIndex() const
{
    return ClampIndex(GetStoredInt(keys::CurrentSkinIndex, 0), SkinStructs.size());
}
void SkinCfg::SetCurrentSkinIndex(int v)
{
    SetStoredInt(keys::CurrentSkinIndex, ClampIndex(v, SkinStructs.size()));
}
SkinCfg::SkinStruct* SkinCfg::CurrentSkin()
{
    // The empty check must come first: the clamped index is 0 for an empty table, which would
    // still read past its end.
    return SkinStructs.empty() ? nullptr : &SkinStructs[size_t(CurrentSkinIndex())];
}

ke::GameObject* SkinCfg::CreateBody(WeaponType currentWeapon, ke::Transform* parent)
{
    const SkinStruct* row = CurrentSkin();
    if (!row)
    {
        ke::LogError("skin table is empty: no skin to create");
        return nullptr;
    }
    if (ke::GameObject* body = CreateAtZero(row->PathFor(currentWeapon), parent)) return body;
    // A skin whose body is not there (the loader said which file) must not leave the hero without one:
    // she wears the first skin's.
    if (row == &SkinStructs.front()) return nullptr;
    // Reached only when the chosen row is not the first, so a first row that failed is not tried
    // twice. The result may still be null.
    return CreateAtZero(SkinStructs.front().PathFor(currentWeapon), parent);
}

void SkinCfg::RejectBody(ke::GameObject* body)
{
    ke::LogError(ke::Str("读取皮肤不同武器时出错 (", body->name(), " has no skin component)"));
    // Nobody would own a body the hero cannot use.
    body->scene().Destroy(body);
}

void SkinCfg::PlaceBody(ke::GameObject* body)
{
    ke::Transform* t = body->transform();
    const ke::Vec3 s = t->localScale();
    // x and y keep the template's scale while z becomes -1 whatever it was: (2, 2, 2) turns into
    // (2, 2, -1).
    t->SetLocalScale({s.x, s.y, -1});
    t->SetLocalPosition({0, 0, 0});
}

void SkinCfg::Fields(ke::StructFields<SkinCfg>& f)
{
    f.Add("SkinStructs", &SkinCfg::SkinStructs);
}

} // namespace kest
