// SkinCfg: the hero skins and the current choice. It creates the current skin's body, in its sword or
// knife form by the current weapon.
#pragma once

#include <string>
#include <vector>

#include "data/weapon_enums.h"
#include "engine/assets/fields.h"
#include "engine/core/game_object.h"

namespace kest
{

struct SkinCfg
{
    /// A skin row.
    struct SkinStruct
    {
        std::string key;           ///< unique; stores the owned flag (after-boss prizes begin with "Skin")
        std::string SkinPath;      ///< resource path of the hero body holding a sword-like weapon
        std::string UIImg;         ///< resource path of its picture
        std::string SkinKnifePath; ///< resource path of the same skin holding a knife

        /// Owned (stored under `key`).
        bool isUnLock() const;
        void SetIsUnLock(bool v);
        /// The body for a weapon of type `weapon`: the knife form for a knife, else the sword form.
        const std::string& PathFor(WeaponType weapon) const;

        static void Fields(ke::StructFields<SkinStruct>& f);
    };

    std::vector<SkinStruct> SkinStructs;

    /// The chosen skin ("CurrentSkinIndex", default 0), clamped into the table.
    int CurrentSkinIndex() const;
    void SetCurrentSkinIndex(int v);
    /// The current row; null for an empty table.
    SkinStruct* CurrentSkin();

    /// Creates the current skin's body for the current weapon type under `parent`, at local position
    /// zero with local scale (x, y, -1), and returns its Skin component (the hero's appearance model).
    /// Null (logged) when the body cannot be created or has no Skin component; the body is then
    /// removed again.
    template <class Skin>
    Skin* CreatCurrentSkin(WeaponType currentWeapon, ke::Transform* parent);

    static void Fields(ke::StructFields<SkinCfg>& f);

private:
    ke::GameObject* CreateBody(WeaponType currentWeapon, ke::Transform* parent);
    static void RejectBody(ke::GameObject* body);
    static void PlaceBody(ke::GameObject* body);
};

template <class Skin>
Skin* SkinCfg::CreatCurrentSkin(WeaponType currentWeapon, ke::Transform* parent)
{
    ke::GameObject* body = CreateBody(currentWeapon, parent);
    if (!body) return nullptr;
    Skin* skin = body->GetComponent<Skin>();
    if (!skin)
    {
        RejectBody(body);
        return nullptr;
    }
    PlaceBody(body);
    return skin;
}

} // namespace kest
