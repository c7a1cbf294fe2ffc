/*
 * Installs analytics on a bot instance so its events land in a given file, before it boots.
 */
#include "bot_events.h"

#include "analytics/analytics_install.h"
#include "bot_game.h"

namespace kbot
{

void RecordEvents(BotGame& game, const std::string& file)
{
    if (file.empty()) return;
    ksdk::AnalyticsSettings settings;
    settings.eventsFile = file;
    kest::InstallAnalytics(game.game(), settings);
}

} // namespace kbot
