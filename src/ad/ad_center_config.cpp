/*
 * Turns the bytes of the ad rule configuration into typed units and rules. ParseADCenterConfig
 * parses the text and hands each of the two arrays to ReadArray, which runs ReadUnit or ReadRule
 * on one element after another. Reading stops at the first fault, and its message is the one the
 * caller gets. A `where` string grows along the way, so a bad unit number deep inside is reported
 * as, say, "RuleInfo[2].Ads[0] is not an integer".
 */
#include "ad/ad_center_config.h"

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

namespace ZevBasic::AD
{

namespace
{

using json = nlohmann::json;

// The pointer returned leads into `obj` itself, so it is usable only while the parsed document
// lives and stays unchanged.
const json* Field(const json& obj, const char* key, std::string& error, const std::string& where)
{
    auto it = obj.find(key);
    if (it == obj.end())
    {
        error = where + ": missing \"" + key + "\"";
        return nullptr;
    }
    return &*it;
}

// `max` is inclusive, and `out` is written only on success. The callers pass 11 for the network
// and the int32_t maximum for the rest, which is why the final narrowing loses nothing.
bool ReadId(const json& v, int32_t& out, int64_t max, std::string& error, const std::string& where)
{
    // The comma operator stores the message and then yields false; the other readers use the same
    // form. A number written as 3.0 is a float to the JSON library and is refused here.
    if (!v.is_number_integer()) return error = where + " is not an integer", false;
    // An unsigned value past int64's range reads as negative here and is refused below.
    int64_t n = v.is_number_unsigned() && v.get<uint64_t>() > uint64_t(std::numeric_limits<int64_t>::max())
                    ? -1
                    : v.get<int64_t>();
    // The message dumps the JSON value rather than `n`, so an oversized unsigned number is shown
    // as written and not as the -1 standing for it.
    if (n < 0 || n > max) return error = where + " is out of range (" + v.dump() + ")", false;
    out = int32_t(n);
    return true;
}

bool ReadUnit(const json& e, ADCenterConfig::ADStruct& s, std::string& error, const std::string& where)
{
    if (!e.is_object()) return error = where + " is not an object", false;
    // Each lookup runs only if the one before succeeded, so `error` names the first missing key
    // and the last pointer alone tells whether all three exist.
    const json* id = Field(e, "Id", error, where);
    const json* type = id ? Field(e, "ADMgrType", error, where) : nullptr;
    const json* adid = type ? Field(e, "ADId", error, where) : nullptr;
    if (!adid) return false;
    if (!ReadId(*id, s.Id, std::numeric_limits<int32_t>::max(), error, where + ".Id")) return false;
    if (!ReadId(*type, s.ADMgrType, 11, error, where + ".ADMgrType")) return false;
    if (!adid->is_string()) return error = where + ".ADId is not a string", false;
    s.ADId = adid->get<std::string>();
    if (s.ADId.empty() || s.ADId.size() > kMaxADIdLength)
        return error = where + ".ADId must have 1 to " + std::to_string(kMaxADIdLength) + " bytes", false;
    return true;
}

bool ReadRule(const json& e, ADCenterConfig::RuleStruct& r, std::string& error, const std::string& where)
{
    if (!e.is_object()) return error = where + " is not an object", false;
    const json* id = Field(e, "Id", error, where);
    const json* ads = id ? Field(e, "Ads", error, where) : nullptr;
    const json* dur = ads ? Field(e, "PlayDur", error, where) : nullptr;
    if (!dur) return false;
    if (!ReadId(*id, r.Id, std::numeric_limits<int32_t>::max(), error, where + ".Id")) return false;
    if (!ads->is_array()) return error = where + ".Ads is not an array", false;
    for (size_t i = 0; i < ads->size(); ++i)
    {
        int32_t a = 0;
        if (!ReadId((*ads)[i], a, std::numeric_limits<int32_t>::max(), error,
                    where + ".Ads[" + std::to_string(i) + "]"))
            return false;
        r.Ads.push_back(a);
    }
    if (!dur->is_number()) return error = where + ".PlayDur is not a number", false;
    double d = dur->get<double>();
    // The upper bound has to be tested before narrowing: 1e39 is a finite double but lies beyond
    // float's range of about 3.4e38, where the conversion would be undefined.
    if (!std::isfinite(d) || d < 0 || d > std::numeric_limits<float>::max())
        return error = where + ".PlayDur must be a finite number >= 0", false;
    r.PlayDur = float(d);
    return true;
}

// `read` fills a fresh item, which is appended only when it succeeds. Items before a faulty one
// stay in `out`, so the caller must pass a vector it can throw away.
template <class T, class F>
bool ReadArray(const json& root, const char* key, std::vector<T>& out, std::string& error, F read)
{
    const json* arr = Field(root, key, error, "the configuration");
    if (!arr) return false;
    if (!arr->is_array()) return error = std::string(key) + " is not an array", false;
    for (size_t i = 0; i < arr->size(); ++i)
    {
        T item;
        if (!read((*arr)[i], item, error, std::string(key) + "[" + std::to_string(i) + "]")) return false;
        out.push_back(std::move(item));
    }
    return true;
}

} // namespace

bool ParseADCenterConfig(std::string_view bytes, ADCenterConfig& out, std::string& error)
{
    // The reader refuses invalid UTF-8 in strings; outside them any stray byte is a syntax error.
    json root = json::parse(bytes.begin(), bytes.end(), nullptr, false);
    // With exceptions turned off in the parse call, bad syntax comes back as a discarded value;
    // empty input ends here too.
    if (root.is_discarded()) return error = "not UTF-8 JSON", false;
    if (!root.is_object()) return error = "the configuration is not a JSON object", false;
    ADCenterConfig cfg;
    if (!ReadArray(root, "ADInfo", cfg.ADInfo, error, ReadUnit)) return false;
    if (!ReadArray(root, "RuleInfo", cfg.RuleInfo, error, ReadRule)) return false;
    // Both arrays have been read by now. Filling the local `cfg` first is what keeps the caller's
    // configuration intact on a failure.
    out = std::move(cfg);
    return true;
}

} // namespace ZevBasic::AD
