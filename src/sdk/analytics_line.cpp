/*
 * Turns an analytics record into a line of JSON and back, and makes the time stamps and random
 * ids. Writing puts down each key, even for absent values; reading insists on a few keys and fills
 * in the rest.
 */
#include "sdk/analytics_line.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <random>

#include <nlohmann/json.hpp>

namespace ksdk
{

std::string RecordLine(const AnalyticsRecord& r)
{
    nlohmann::ordered_json j;
    // An ordered_json keeps insertion order, so the order of these assignments is the order of the
    // keys in the line.
    j["seq"] = r.seq;
    j["time"] = r.time;
    j["session"] = r.session;
    j["player"] = r.player;
    j["type"] = r.type;
    j["event"] = r.event;
    // Set explicitly so that a record without parameters writes {} and not null.
    j["params"] = nlohmann::ordered_json::object();
    for (const auto& [k, v] : r.params) j["params"][k] = v;
    j["value"] = r.value ? nlohmann::ordered_json(*r.value) : nlohmann::ordered_json();
    j["currency"] = r.currency ? nlohmann::ordered_json(*r.currency) : nlohmann::ordered_json();
    // Event names and values come from the game; invalid UTF-8 is replaced rather than thrown on.
    return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

bool ParseRecordLine(const std::string& line, AnalyticsRecord& out, std::string& why)
{
    nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return why = "not a JSON object", false;
    try
    {
        // Filled as a local so that `out` stays untouched on failure. A key read with at() is
        // required, and its absence throws into the handler below.
        AnalyticsRecord r;
        r.seq = j.at("seq").get<uint64_t>();
        r.time = j.at("time").get<std::string>();
        r.session = j.at("session").get<std::string>();
        r.player = j.value("player", std::string());
        r.type = j.value("type", std::string("event"));
        r.event = j.at("event").get<std::string>();
        // A parameter that is not a string is kept as its JSON text: 3 becomes "3".
        if (j.contains("params") && !j["params"].is_null())
            for (auto& [k, v] : j["params"].items())
                r.params[k] = v.is_string() ? v.get<std::string>() : v.dump();
        if (j.contains("value") && j["value"].is_number()) r.value = j["value"].get<double>();
        if (j.contains("currency") && j["currency"].is_string())
            r.currency = j["currency"].get<std::string>();
        out = std::move(r);
        return true;
    }
    catch (const nlohmann::json::exception& e)
    {
        why = e.what();
        return false;
    }
}

std::string UtcNow()
{
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t t = system_clock::to_time_t(now);
    // Taken from the same `now` as the seconds, so the two cannot disagree: 1700000000125 ms
    // leaves 125.
    const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[96];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", tm.tm_year + 1900, tm.tm_mon + 1,
                  tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, int(ms));
    return buf;
}

std::string RandomId()
{
    std::random_device rd;
    char buf[33];
    // Each pass writes 8 digits at offset 0, 8, 16 or 24 plus a terminator that the next pass
    // overwrites; the last one fills the 33rd byte.
    for (int i = 0; i < 4; ++i) std::snprintf(buf + 8 * i, 9, "%08x", unsigned(rd()));
    return buf;
}

} // namespace ksdk
