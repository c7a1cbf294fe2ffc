// One analytics record as the SDK stand-in writes it: a JSON object on one line.
//
//   {"seq":3,"time":"2024-05-01T12:00:00.125Z","session":"…","player":"…","type":"event",
//    "event":"GameStart","params":{"Level":"1","Mode":"Main"},"value":null,"currency":null}
//
// `seq` counts the session's records from 1; `type` is "event", "purchase" or "activate".
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace ksdk
{

using AnalyticsParams = std::map<std::string, std::string>;

struct AnalyticsRecord
{
    uint64_t seq = 0;
    std::string time; ///< UTC, ISO 8601 with milliseconds
    std::string session;
    std::string player;
    std::string type = "event";
    std::string event;
    AnalyticsParams params;
    std::optional<double> value;
    std::optional<std::string> currency;
};

/// The record as one JSON line (no line break).
std::string RecordLine(const AnalyticsRecord& r);
/// Reads a line written by RecordLine; false with the reason in `why`.
bool ParseRecordLine(const std::string& line, AnalyticsRecord& out, std::string& why);

/// The wall clock now, as RecordLine writes it.
std::string UtcNow();
/// 32 random hexadecimal digits from the system's entropy (never from a game's seeded source).
std::string RandomId();

} // namespace ksdk
