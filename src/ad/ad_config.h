// ADConfig: a network's designer asset listing its ad unit ids per kind; the two networks' subclasses.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "ad/ad_types.h"

namespace ke
{
class AssetLoader;
}

namespace ZevBasic::AD
{

/// Where the advertising layer's resources are ("ADRuleCfg_Android" is <dir>ADRuleCfg_Android.json).
inline constexpr const char* kADResourceDir = "Assets/KestGame/Resources/";

class ADConfig
{
public:
    struct ADStruct
    {
        virtual ~ADStruct() = default;
        std::string adUnitId; ///< the network's ad unit or placement id
        bool used = false;
    };

    virtual ~ADConfig() = default;
    /// The entries of kind `type` (empty for a kind the network does not list).
    virtual std::vector<ADStruct*> GetADInfo(AD::ADType type);
    /// Reads the asset's fields; false with the reason in `error`.
    virtual bool Read(const nlohmann::json& j, std::string& error) = 0;
};

class ADMOBConfig : public ADConfig
{
public:
    struct BannerStruct : ADStruct
    {
        bool isTop = false;
    };
    struct NativeStruct : ADStruct
    {
        std::string templateId;
    };

    std::string AppID;
    std::vector<ADStruct> RewardedVideoInfo;
    std::vector<ADStruct> InterstitialInfo;
    std::vector<BannerStruct> BannerInfo;
    std::vector<NativeStruct> NativeInfo;

    std::vector<ADStruct*> GetADInfo(AD::ADType type) override;
    bool Read(const nlohmann::json& j, std::string& error) override;
};

class AudienceNetworkConfig : public ADConfig
{
public:
    struct BannerStruct : ADStruct
    {
        bool isTop = false;
    };

    std::vector<ADStruct> RewardedVideoInfo;
    std::vector<ADStruct> InterstitialInfo;
    std::vector<BannerStruct> BannerInfo;

    std::vector<ADStruct*> GetADInfo(AD::ADType type) override;
    bool Read(const nlohmann::json& j, std::string& error) override;
};

/// Loads the designer asset `name` (a JSON object whose "type" names its class, e.g. "ADMOBConfig").
/// Null when the file is missing or unreadable, or its class is no ADConfig (`error` says which).
std::unique_ptr<ADConfig> LoadADConfigAsset(ke::AssetLoader& loader, const std::string& name,
                                            std::string& error);

} // namespace ZevBasic::AD
