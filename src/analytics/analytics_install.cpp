/*
 * Wires analytics into a game instance and derives the SDK's settings from where the game keeps
 * its preferences.
 */
#include "analytics/analytics_install.h"

#include <filesystem>

#include "analytics/ic_mgr.h"
#include "analytics/statistics_manager.h"
#include "engine/core/game.h"
#include "engine/storage/prefs.h"
#include "engine/storage/sqlite_store.h"
#include "sdk/analytics_sdk.h"

namespace kest
{

void InstallAnalytics(ke::Game& game, const ksdk::AnalyticsSettings& settings)
{
    game.SetService(std::make_unique<ksdk::AnalyticsSdk>(settings));
    // Only stored here: ICMgr::Creat runs when the factory is called, after the SDK service above
    // is in place for the back ends' Init.
    game.Service<GameParts>().makeStatistics = [](ke::Game&) -> std::unique_ptr<IStatisticsManager>
    { return std::make_unique<StatisticsManager>(InformationCollection::ICMgr::Creat()); };
}

ksdk::AnalyticsSettings AnalyticsSettingsFor(ke::Game& game)
{
    ke::Prefs* prefs = game.FindService<ke::Prefs>();
    auto* file = prefs ? dynamic_cast<ke::SqlitePrefsStore*>(&prefs->store()) : nullptr;
    if (!file) return {};
    // A store file "save/prefs.db" gives the folder "save".
    return ksdk::AnalyticsSettings::InFolder(std::filesystem::path(file->path()).parent_path().string());
}

} // namespace kest
