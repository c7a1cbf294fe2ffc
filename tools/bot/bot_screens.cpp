#include "bot_screens.h"

#include "engine/core/game.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_query.h"
#include "game/game_main.h"
#include "interfaces/flow_screens.h"
#include "ui/screens/ui_reward.h"
#include "ui/screens/ui_show_reward.h"
#include "ui/screens/ui_weapon_effect_get.h"
#include "ui/screens/ui_weapon_shop.h"
#include "ui/screens/ui_weapon_solder.h"

#include "bot_game.h"

namespace kbot
{

namespace
{

template <class T>
T* Open(kest::GameMain& gm, const char* path)
{
    return gm.UIMgr ? dynamic_cast<T*>(gm.UIMgr->GetUIByPath(path)) : nullptr;
}

/// A screen made this frame has not set itself up (its buttons still as the template has them, never
/// drawn): a player could not have pressed anything on it yet.
bool Started(const ke::Component* screen)
{
    return screen->started();
}

/// The path of `b` when a click at its centre would press it now.
std::string Pressable(BotGame& game, ke::Button* b)
{
    if (!b || !b->gameObject()->activeInHierarchy() || !b->IsInteractable()) return "";
    const std::string path = b->transform()->Path();
    ke::ClickPoint p;
    std::string error;
    return ke::FindClickPoint(game.game(), path, true, p, error) ? path : "";
}

std::string ChestPress(BotGame& game, kest::UIReward& room, bool videos)
{
    if (room.keyNum > 0 && room.boxParent)
        for (int i = 0; i < room.boxParent->childCount(); ++i)
            if (!room.IsOpened(i))
                if (std::string p = Pressable(game, room.boxParent->GetChild(i)->GetComponent<ke::Button>());
                    !p.empty())
                    return p;
    if (std::string p = Pressable(game, room.close.Get()); !p.empty()) return p;
    return Pressable(game, videos ? room.ADGetKey.Get() : room.NoThank.Get());
}

std::string ShopPress(BotGame& game, kest::UIWeaponShop& shop, int gold)
{
    for (const kest::UIWeaponItem& slot : shop.UIWeaponItems)
        if (slot.filled() && !slot.isBuyed && !slot.isAD && slot.goldVlaue <= gold)
            if (std::string p = Pressable(game, slot.buyButton.Get()); !p.empty()) return p;
    return shop.M_Buttons.empty() ? "" : Pressable(game, shop.M_Buttons.front().Get());
}

} // namespace

std::string RewardScreenPress(BotGame& game, std::string& screen)
{
    screen.clear();
    kest::GameMain* gm = game.gm();
    if (!gm) return "";
    // Videos can be had only with adverts off: then they are granted at once.
    const bool videos = gm->noAD;
    // The shown reward lies over whatever showed it.
    if (auto* shown = Open<kest::UIShowReward>(*gm, kest::ui_paths::UIShowReward))
        return screen = "UIShowReward", Started(shown) ? Pressable(game, shown->M_CloseButton.Get()) : "";
    if (auto* trial = Open<kest::UIWeaponEffectGet>(*gm, kest::ui_paths::UIWeaponEffectGet))
    {
        screen = trial->isTry ? "UIWeaponEffectGet try" : "UIWeaponEffectGet keep";
        if (!Started(trial)) return "";
        return Pressable(game, trial->isTry ? trial->OK.Get() : videos ? trial->Get.Get() : trial->No.Get());
    }
    if (auto* offer = Open<kest::UIWeaponSolder>(*gm, kest::ui_paths::UIWeaponSolder))
        return screen = "UIWeaponSolder",
               Started(offer) ? Pressable(game, videos ? offer->AD.Get() : offer->No.Get()) : "";
    if (auto* room = Open<kest::UIReward>(*gm, kest::ui_paths::UIReward))
        return screen = "UIReward", Started(room) ? ChestPress(game, *room, videos) : "";
    if (auto* shop = Open<kest::UIWeaponShop>(*gm, kest::ui_paths::UIWeaponShop))
        return screen = "UIWeaponShop",
               Started(shop) ? ShopPress(game, *shop, gm->tables.userCfg.Gold()) : "";
    return "";
}

bool AnswerRewardScreen(BotGame& game, bool& pressed, std::string& why)
{
    std::vector<std::string>& passed = game.screensPassed;
    pressed = false;
    std::string screen;
    const std::string path = RewardScreenPress(game, screen);
    if (path.empty() && !screen.empty())
    {
        // Open and not set up yet, or nothing on it takes a press now: its next frame is awaited.
        pressed = true;
        game.Wait(1);
        return true;
    }
    if (path.empty()) return true;
    // A screen is passed once per opening: the presses on one chest room count once.
    if (passed.empty() || passed.back() != screen) passed.push_back(screen);
    pressed = true;
    return game.Do("click-path " + path, why);
}

} // namespace kbot
