/*
 * Forwards game events to the analytics manager and builds the mode and level parameters sent with
 * them.
 */
#include "analytics/statistics_manager.h"

#include "analytics/ic_mgr.h"
#include "data/game_tables.h"

namespace kest
{

using InformationCollection::IcSdkEnum;

StatisticsManager::StatisticsManager(InformationCollection::ICMgr* mgr) : iCMgr(mgr) {}

StatisticsManager::~StatisticsManager()
{
    iCMgr = {};
}

void StatisticsManager::SendEvent(const std::string& str, const std::map<std::string, std::string>& dic)
{
    // Without a manager, for instance when it was built with null, the event is dropped silently.
    if (InformationCollection::ICMgr* mgr = iCMgr.Get())
        mgr->SendEvent(str, dic, IcSdkEnum::FacebookAnalytics);
}

void StatisticsManager::SendEvent(const std::string&) {}

std::map<std::string, std::string> ModeLevelParams(const GameTables& tables, GameMode mode)
{
    // Stays -1 when no case matches. Main asks for the played index, while the other two modes use
    // their current index.
    int level = -1;
    switch (mode)
    {
    case GameMode::Main:
        // The level in play: a win moves the current level on before its over screen is left.
        level = tables.taskCfg.PlayedTaskIndex() + 1;
        break;
    case GameMode::FBmode:
        level = tables.taskCfg_FB.CurrentTaskIndex_FB() + 1;
        break;
    case GameMode::YWDmode:
        level = tables.taskCfg_YWD.CurrentTaskIndex_YWD() + 1;
        break;
    }
    // A table index of 4 is sent as "Level" "5", as text because event parameters are strings.
    return {{"Mode", GameModeName(mode)}, {"Level", std::to_string(level)}};
}

} // namespace kest
