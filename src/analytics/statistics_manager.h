// StatisticsManager: the game's analytics facade. The controller makes it at start (GameParts) and
// screens reach it as IGameMain::StatisticsManager. Events go to the information-collection manager
// addressed to the FacebookAnalytics back end only; the single-text form delivers nothing.
#pragma once

#include <map>
#include <string>

#include "data/game_enums.h"
#include "engine/core/object.h"
#include "interfaces/game_parts.h"

namespace InformationCollection
{
class ICMgr;
}

namespace kest
{

struct GameTables;

class StatisticsManager : public IStatisticsManager
{
public:
    /// Nothing in the game fills it.
    struct StatisticsGameOver
    {
        int timerRecored = 0;
    };

    ke::Ref<InformationCollection::ICMgr> iCMgr;

    explicit StatisticsManager(InformationCollection::ICMgr* mgr);
    ~StatisticsManager() override;

    /// `str` with the parameters `dic`, to the FacebookAnalytics back end.
    void SendEvent(const std::string& str, const std::map<std::string, std::string>& dic) override;
    /// Does nothing: the text forms are delivered nowhere.
    void SendEvent(const std::string& str) override;
};

/// The "Mode" and "Level" parameters for `mode`: its enumerator name and the number of its level in play
/// (the table index + 1; -1 for a value outside the three modes).
std::map<std::string, std::string> ModeLevelParams(const GameTables& tables, GameMode mode);

} // namespace kest
