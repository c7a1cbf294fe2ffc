// What the reward screens hand out, stored before anything is shown: a weapon into the hand it belongs
// to, a skin, the featured prize of the chest room. Several values that change together are written in
// one transaction, so a game closed at any moment keeps all of them or none.
#pragma once

#include <map>
#include <string>

#include "data/weapon_cfg.h"

namespace kest
{

class IGameMain;
struct GameTables;

/// Whether a weapon of `type` is held in the other hand (darts, the teleport knife).
inline bool IsOtherHandWeapon(WeaponType type)
{
    return type == WeaponType::FB || type == WeaponType::YWD;
}

/// Unlocks weapon row `index` and makes it the current weapon of its hand. False (nothing stored) for
/// an index outside the table.
bool GrantWeapon(GameTables& t, int index);
/// The same, paid with `price` gold: false and nothing changes when the gold does not reach it.
bool BuyWeapon(GameTables& t, int index, int price);

/// The featured prize of a chest room, by its queue key ("Skin…" or "Weapon…").
struct FeaturedPrize
{
    enum class Kind
    {
        Gold,   ///< no prize, or a key that names no row: the room pays gold instead
        Skin,   ///< `index` into the skin table
        Weapon, ///< `index` into the weapon table
    };
    Kind kind = Kind::Gold;
    int index = -1;
    std::string picture; ///< the row's UIImg
};
FeaturedPrize FindPrize(const GameTables& t, const std::string& key);
/// Wins `prize`: the row unlocked and made current, the queue's first entry removed, all together.
void WinPrize(GameTables& t, const FeaturedPrize& prize);

/// The main-mode hero, when a level with her is live, wears the current skin again (a weapon or skin
/// changed under her).
void RefreshLiveHero(IGameMain& gm);

/// The statistics event `name` with the mode and level of play and `extra`, and its single-string
/// form `text` (made by the caller with PlayMode and PlayLevel); `textFirst` sends the text first.
void SendPlayEvent(IGameMain& gm, const std::string& name, const std::map<std::string, std::string>& extra,
                   const std::string& text, bool textFirst = false);
/// The "Mode" and "Level" values of those events. In the chest room and the weapon shop of the main
/// mode the level is the one after the won one.
std::string PlayMode(IGameMain& gm);
std::string PlayLevel(IGameMain& gm);

} // namespace kest
