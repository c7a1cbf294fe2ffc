// libFuzzer target: the weapon, effect and skin tables read from any bytes. The chosen rows stay in
// their tables, the shop and offer rules answer for any level, and what is put on sale is a weapon the
// table has and the player does not own.
#include "data/skin_cfg.h"
#include "data/weapon_cfg.h"
#include "data/weapon_effect_cfg.h"
#include "support/table_fuzz.h"

namespace
{

constexpr kest::GameMode kModes[] = {kest::GameMode::Main, kest::GameMode::FBmode, kest::GameMode::YWDmode};

// Index and row have to agree. An empty table must give index 0 and a null row; a filled one must
// give a pointer to the very element at that index, since addresses are compared and an equal copy
// would fault. With 3 rows, index 2 needs &rows[2].
template <class Row>
void CheckChosen(int i, const std::vector<Row>& rows, const Row* row, const char* what)
{
    bool inside = rows.empty() ? i == 0 : i >= 0 && size_t(i) < rows.size();
    // `!inside` is tested first so that rows is subscripted only with an index already known to be
    // in range.
    if (!inside || (rows.empty() ? row != nullptr : row != &rows[size_t(i)])) kf::Fault(what);
}

void CheckSale(const kest::WeaponCfg& t, const kest::WeaponCfg::Candidates& list)
{
    for (const auto* c : list)
    {
        // Null and range are tested before the next check uses Index as a subscript.
        if (!c || c->Index < 0 || size_t(c->Index) >= t.SkinStructs.size())
            kf::Fault("a sale names no weapon");
        if (t.SkinStructs[size_t(c->Index)].isUnLock()) kf::Fault("an owned weapon is on sale");
    }
}

void Weapons(kest::WeaponCfg& t, const std::vector<int>& probes)
{
    for (int p : probes)
    {
        t.SetCurrentWeaponSkinIndex(p);
        // A third of the probe usually gives the second hand another index than the first: probe 7
        // sets 7 and 2.
        t.SetCurrentWeaponSkinIndex_OtherHand(p / 3);
        CheckChosen(t.CurrentWeaponSkinIndex(), t.SkinStructs, t.CurrentWeapon(), "weapon outside the table");
        CheckChosen(t.CurrentWeaponSkinIndex_OtherHand(), t.SkinStructs, t.CurrentWeapon_OtherHand(),
                    "second-hand weapon outside the table");
        t.CurrentWeaponType();
        // Marked owned before the lists are built, so CheckSale has owned weapons to find; t is
        // shared by the whole loop, so later probes run on the same changed table.
        if (p >= 0 && size_t(p) < t.SkinStructs.size()) t.SkinStructs[size_t(p)].SetIsUnLock(true);
        for (auto mode : kModes)
        {
            // The answer is dropped, here and for the other bare calls: they only have to survive
            // any level.
            t.IsShopLevel(mode, p);
            t.IsWeaponSolderLevel(mode, p);
            kest::WeaponCfg::Candidates gold, advert;
            t.GetWeaponTmpList(mode, gold, advert);
            CheckSale(t, gold);
            CheckSale(t, advert);
            // Null means no offer, which is allowed, but CheckSale would fault on a null entry.
            if (auto* offer = t.GetWeaponSolderShow(mode)) CheckSale(t, {offer});
            t.IsShowWeaponShop(mode);
        }
    }
}

void Effects(kest::WeaponEffectCfg& t, const std::vector<int>& probes)
{
    for (int p : probes)
    {
        t.SetCurrentWeaponEffectIndex(p);
        t.SetCurrentWeaponEffectIndex_OtherHand(p / 3);
        CheckChosen(t.CurrentWeaponEffectIndex(), t.SkinStructs, t.CurrentWeaponEffect(),
                    "effect outside the table");
        CheckChosen(t.CurrentWeaponEffectIndex_OtherHand(), t.SkinStructs, t.CurrentWeaponEffect_OtherHand(),
                    "second-hand effect outside the table");
        if (auto* e = t.CurrentWeaponEffect()) kest::WeaponEffectCfg::UIPath(e->effectPath);
    }
}

void Skins(kest::SkinCfg& t, const std::vector<int>& probes)
{
    for (int p : probes)
    {
        t.SetCurrentSkinIndex(p);
        CheckChosen(t.CurrentSkinIndex(), t.SkinStructs, t.CurrentSkin(), "skin outside the table");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<int> probes = kf::Probes(data, size);
    // The same bytes are tried as each table in turn; a failed load skips only its own checks.
    if (kest::WeaponCfg t; kf::LoadTable("Assets/Fuzz/WeaponCfg.json", data, size, t)) Weapons(t, probes);
    if (kest::WeaponEffectCfg t; kf::LoadTable("Assets/Fuzz/WeaponEffectCfg.json", data, size, t))
        Effects(t, probes);
    if (kest::SkinCfg t; kf::LoadTable("Assets/Fuzz/SkinCfg.json", data, size, t)) Skins(t, probes);
    return 0;
}
