/*
 * Loads a network's designer asset and hands out its ad unit entries by kind. LoadADConfigAsset
 * reads the JSON, creates the class named by its "type" through ADClasses and lets that object's
 * Read fill its own lists. GetADInfo later exposes those lists as pointers to the common base
 * entry, whatever the concrete entry type. The small readers share one convention: false means
 * failure with the reason in `error`, and an absent optional key counts as success.
 */
#include "ad/ad_config.h"

#include <nlohmann/json.hpp>

#include "ad/ad_classes.h"
#include "engine/assets/asset_loader.h"

namespace ZevBasic::AD
{

namespace
{

using json = nlohmann::json;

// The pointers lead to the vector's own elements, and ADMgr::CreatAD stores one in each unit's
// m_cfg. The list must therefore not grow or be replaced while units made from it are in use.
template <class S>
std::vector<ADConfig::ADStruct*> Pointers(std::vector<S>& v)
{
    std::vector<ADConfig::ADStruct*> out;
    for (S& s : v) out.push_back(&s);
    return out;
}

// `required` matters only for an absent key, which otherwise leaves `out` at its default. A key
// that is present with the wrong type fails either way.
bool ReadString(const json& j, const char* key, std::string& out, std::string& error, bool required)
{
    auto it = j.find(key);
    if (it == j.end())
    {
        if (required) error = std::string("missing \"") + key + "\"";
        return !required;
    }
    if (!it->is_string()) return error = std::string("\"") + key + "\" is not a string", false;
    out = it->get<std::string>();
    return true;
}

bool ReadBool(const json& j, const char* key, bool& out, std::string& error)
{
    auto it = j.find(key);
    if (it == j.end()) return true;
    if (!it->is_boolean()) return error = std::string("\"") + key + "\" is not true or false", false;
    out = it->get<bool>();
    return true;
}

/// Reads the list `key` of entries with an "adUnitId" and what `extra` reads.
template <class S, class Extra>
bool ReadList(const json& j, const char* key, std::vector<S>& out, std::string& error, Extra extra)
{
    auto it = j.find(key);
    // A network may leave out a whole list; it then simply has no entries of that kind.
    if (it == j.end()) return true;
    if (!it->is_array()) return error = std::string("\"") + key + "\" is not a list", false;
    for (const json& e : *it)
    {
        S s;
        // The tests run left to right, so ReadString never sees a non-object. ReadString and
        // `extra` set `error` when they fail; if it is still empty, the object test was the one
        // that failed. This relies on the caller starting with an empty `error`.
        if (!e.is_object() || !ReadString(e, "adUnitId", s.adUnitId, error, true) || !extra(e, s))
        {
            error = std::string(key) + ": " + (error.empty() ? "an entry is not an object" : error);
            return false;
        }
        out.push_back(std::move(s));
    }
    return true;
}

// For lists whose entries carry nothing beyond "adUnitId".
constexpr auto kNoExtra = [](const json&, auto&) { return true; };

} // namespace

std::vector<ADConfig::ADStruct*> ADConfig::GetADInfo(AD::ADType)
{
    return {};
}

// InterstitialVideo has no list in this asset and gets an empty result, like None.
std::vector<ADConfig::ADStruct*> ADMOBConfig::GetADInfo(AD::ADType type)
{
    switch (type)
    {
    case AD::ADType::RewardedVideo:
        return Pointers(RewardedVideoInfo);
    case AD::ADType::Interstitial:
        return Pointers(InterstitialInfo);
    case AD::ADType::Native:
        return Pointers(NativeInfo);
    case AD::ADType::Banner:
        return Pointers(BannerInfo);
    default:
        return {};
    }
}

// The chain stops at the first failure and leaves the lists read so far filled, so an object whose
// Read failed should be dropped, as LoadADConfigAsset does. Only "adUnitId" is mandatory in an
// entry; "isTop" and "templateId" keep their defaults when absent.
bool ADMOBConfig::Read(const json& j, std::string& error)
{
    return ReadString(j, "AppID", AppID, error, false) &&
           ReadList(j, "RewardedVideoInfo", RewardedVideoInfo, error, kNoExtra) &&
           ReadList(j, "InterstitialInfo", InterstitialInfo, error, kNoExtra) &&
           ReadList(j, "BannerInfo", BannerInfo, error,
                    [&](const json& e, BannerStruct& s) { return ReadBool(e, "isTop", s.isTop, error); }) &&
           ReadList(j, "NativeInfo", NativeInfo, error,
                    [&](const json& e, NativeStruct& s)
                    { return ReadString(e, "templateId", s.templateId, error, false); });
}

// Native is not among this network's lists, so asking for it gives an empty result.
std::vector<ADConfig::ADStruct*> AudienceNetworkConfig::GetADInfo(AD::ADType type)
{
    switch (type)
    {
    case AD::ADType::RewardedVideo:
        return Pointers(RewardedVideoInfo);
    case AD::ADType::Interstitial:
        return Pointers(InterstitialInfo);
    case AD::ADType::Banner:
        return Pointers(BannerInfo);
    default:
        return {};
    }
}

bool AudienceNetworkConfig::Read(const json& j, std::string& error)
{
    return ReadList(j, "RewardedVideoInfo", RewardedVideoInfo, error, kNoExtra) &&
           ReadList(j, "InterstitialInfo", InterstitialInfo, error, kNoExtra) &&
           ReadList(j, "BannerInfo", BannerInfo, error,
                    [&](const json& e, BannerStruct& s) { return ReadBool(e, "isTop", s.isTop, error); });
}

// The file name does not choose the class, the "type" inside does. For example, `name`
// "ADMOBConfig_Android" opens "Assets/KestGame/Resources/ADMOBConfig_Android.json", and a "type"
// of "ADMOBConfig" there creates "ZevBasic.AD.ADMOBConfig".
std::unique_ptr<ADConfig> LoadADConfigAsset(ke::AssetLoader& loader, const std::string& name,
                                            std::string& error)
{
    const std::string path = std::string(kADResourceDir) + name + ".json";
    std::optional<std::string> text = loader.ReadText(path, &error);
    if (!text) return nullptr;
    json j = json::parse(*text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return error = path + ": not a JSON object", nullptr;
    std::string type;
    if (!ReadString(j, "type", type, error, true)) return error = path + ": " + error, nullptr;
    std::unique_ptr<ADConfig> cfg = ADClasses::Global().CreateConfig("ZevBasic.AD." + type);
    if (!cfg) return error = path + ": " + type + " is no ad network configuration", nullptr;
    if (!cfg->Read(j, error)) return error = path + ": " + error, nullptr;
    return cfg;
}

} // namespace ZevBasic::AD
