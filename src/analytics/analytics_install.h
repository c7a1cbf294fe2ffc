// How a program gives its game instance analytics: the SDK stand-in with its settings, and the factory
// through which the controller's start makes the information-collection manager and the statistics
// manager. Call before the game's scene loads.
#pragma once

#include "sdk/analytics_settings.h"

namespace ke
{
class Game;
}

namespace kest
{

/// Installs the analytics SDK with `settings` and registers GameParts::makeStatistics in `game`.
void InstallAnalytics(ke::Game& game, const ksdk::AnalyticsSettings& settings);

/// The settings of the game's data folder (where its device store keeps its file; see
/// AnalyticsSettings::InFolder), or none — events in memory — when the store is in memory.
ksdk::AnalyticsSettings AnalyticsSettingsFor(ke::Game& game);

} // namespace kest
