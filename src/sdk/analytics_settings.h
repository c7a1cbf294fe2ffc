// AnalyticsSettings: where the analytics SDK stand-in keeps its events and where it sends them. Plain
// data, set by the composition root before the game starts.
#pragma once

#include <cstddef>
#include <string>

namespace ksdk
{

struct AnalyticsSettings
{
    std::string eventsFile;   ///< one JSON line per event is appended here; "" keeps them in memory
    std::string outboxDir;    ///< sealed batches wait here until the collector took them; "" in memory
    std::string playerIdFile; ///< the anonymous player id; "" makes a new one for each run
    std::string collectorUrl; ///< batches are POSTed here; "" sends none (see CheckCollectorUrl)

    size_t rotateBytes = size_t(8) << 20; ///< the events file is rotated when it would pass this size
    int keptFiles = 4;                    ///< rotated files kept beside it (events.1.jsonl is the newest)
    double flushSeconds = 1;              ///< the file is written at least this often
    int batchEvents = 100;                ///< a batch is sealed at this many events…
    double batchSeconds = 5;              ///< …or when its first event is this old
    double requestSeconds = 10;           ///< one POST may take this long
    double retryFirstSeconds = 1;         ///< the wait after a failed POST, doubled on each failure…
    double retryMaxSeconds = 60;          ///< …up to this
    double closeGraceSeconds = 3;         ///< at quit, batches left are still sent for this long

    /// The files of a data folder: DIR/events.jsonl, DIR/analytics-outbox/, DIR/analytics-player.
    static AnalyticsSettings InFolder(const std::string& dir)
    {
        AnalyticsSettings s;
        s.eventsFile = dir + "/events.jsonl";
        s.outboxDir = dir + "/analytics-outbox";
        s.playerIdFile = dir + "/analytics-player";
        return s;
    }
};

} // namespace ksdk
