/*
 * Changes the worn skin, weapon or effect from a script line. RegisterWearStep hands the script
 * system two functions: one only parses the words, the other parses them and then calls Wear. Wear
 * checks kind, hand and row against the live tables before Choose writes, so a refused step
 * changes nothing. Each failed check puts its reason in `why` and returns false.
 */
#include "ui/screens/wear_step.h"

#include <charconv>

#include "engine/app/script.h"
#include "engine/core/game.h"
#include "engine/core/text_format.h"
#include "interfaces/flow_screens.h"
#include "interfaces/i_game_main.h"
#include "ui/screens/ui_hall_real.h"
#include "ui/ui_mgr.h"

namespace kest
{

namespace
{

bool KnownKind(std::string_view kind)
{
    return kind == "skin" || kind == "weapon" || kind == "effect";
}

bool KnownHand(std::string_view hand)
{
    return hand.empty() || hand == "main" || hand == "other";
}

// Any kind other than skin or weapon counts as effect here, so Wear tests KnownKind first.
size_t RowCount(const GameTables& t, std::string_view kind)
{
    if (kind == "skin") return t.skinCfg.SkinStructs.size();
    if (kind == "weapon") return t.weaponCfg.SkinStructs.size();
    return t.weaponEffectCfg.SkinStructs.size();
}

// A given hand wins over the row's type: an FB weapon goes to the other hand with "", but to the
// main hand with "main". Needs a valid index and a kind other than skin, which would be read as an
// effect.
bool OnOtherHand(const GameTables& t, std::string_view kind, size_t index, std::string_view hand)
{
    if (!hand.empty()) return hand == "other";
    if (kind == "weapon")
    {
        const WeaponType type = t.weaponCfg.SkinStructs[index].type;
        return type == WeaponType::FB || type == WeaponType::YWD;
    }
    return t.weaponEffectCfg.SkinStructs[index].type != WeaponEffectType::Classic_Effect;
}

void Choose(GameTables& t, std::string_view kind, int index, std::string_view hand)
{
    const bool other = kind != "skin" && OnOtherHand(t, kind, size_t(index), hand);
    if (kind == "skin")
        t.skinCfg.SetCurrentSkinIndex(index);
    else if (kind == "weapon" && other)
        t.weaponCfg.SetCurrentWeaponSkinIndex_OtherHand(index);
    else if (kind == "weapon")
        t.weaponCfg.SetCurrentWeaponSkinIndex(index);
    else if (other)
        t.weaponEffectCfg.SetCurrentWeaponEffectIndex_OtherHand(index);
    else
        t.weaponEffectCfg.SetCurrentWeaponEffectIndex(index);
}

/// The words of a `wear` step: KIND, N and an optional hand.
bool ParseArgs(const std::vector<std::string>& args, int& index, std::string& why)
{
    // The comma stores the reason and then returns false. args[0] and args[1] exist because the
    // step is registered with at least two words.
    if (!KnownKind(args[0])) return why = "KIND is skin, weapon or effect", false;
    const std::string& n = args[1];
    auto [end, ec] = std::from_chars(n.data(), n.data() + n.size(), index);
    // The whole word must be a number: "12x" stops at the x and is refused, "-1" parses but is
    // below 0, and a value too big for int sets ec. The upper limit is left to Wear, which has the
    // tables.
    if (ec != std::errc() || end != n.data() + n.size() || index < 0)
        return why = "N is a row number from 0", false;
    if (args.size() < 3) return true;
    if (args[0] == "skin") return why = "a skin is worn whole: no hand after N", false;
    if (!KnownHand(args[2])) return why = "the hand after N is main or other", false;
    return true;
}

} // namespace

bool Wear(std::string_view kind, int index, std::string& why, std::string_view hand)
{
    IGameMain* gm = IGameMain::Ins();
    if (!gm) return why = "the game has not started", false;
    if (!KnownKind(kind)) return why = ke::Str("no table of ", kind), false;
    if (!KnownHand(hand) || (kind == "skin" && !hand.empty()))
        return why = ke::Str("a ", kind, " is not worn on the ", hand, " hand"), false;
    const size_t rows = RowCount(gm->tables, kind);
    // The sign is tested before the cast, which would turn -1 into a huge row number. With 5 rows,
    // 0 to 4 pass.
    if (index < 0 || size_t(index) >= rows)
        return why = ke::Str("the ", kind, " table has ", rows, " rows; there is no row ", index), false;
    Choose(gm->tables, kind, index, hand);
    // With the hall closed there is no model to rebuild, and the choice stands all the same.
    if (gm->UIMgr)
        if (auto* hall = dynamic_cast<UIHall_Real*>(gm->UIMgr->GetUIByPath(ui_paths::UIHall_Real)))
            hall->RefreshModel(false);
    return true;
}

void RegisterWearStep(ke::Game& game)
{
    // The second function needs no running controller, so a script's words can be checked before
    // the game has started.
    game.Service<ke::ScriptCommands>().Register(
        "wear", 2, 3, "wear skin|weapon|effect N [main|other]",
        [](const std::vector<std::string>& args, std::string& why)
        {
            int index = 0;
            return ParseArgs(args, index, why) &&
                   Wear(args[0], index, why,
                        args.size() > 2 ? std::string_view(args[2]) : std::string_view());
        },
        [](const std::vector<std::string>& args, std::string& why)
        {
            int index = 0;
            return ParseArgs(args, index, why);
        });
}

} // namespace kest
