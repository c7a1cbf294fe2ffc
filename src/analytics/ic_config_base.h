// ICConfigBase: a designer asset that enables one analytics back end. Every such asset under a
// resource folder "InformationCollection" is read at start:
//
//   assets/KestGame/Resources/InformationCollection/FacebookAnalyticsConfig.json
//   { "type": "FacebookAnalyticsConfig", "isEnabled": true }
//
// "type" names the config type (registered in ICTypes); the other keys are its fields.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/asset_loader.h"

namespace InformationCollection
{

class ICConfigBase
{
public:
    virtual ~ICConfigBase() = default;
    bool isEnabled = false;
    /// The full class name of the back end this asset enables ("IC.Analytics.FacebookAnalyticsMgr").
    virtual std::string IcMgrPath() const = 0;
};

/// The asset file: the config it holds.
struct ICConfigAsset
{
    std::unique_ptr<ICConfigBase> config;
    static std::unique_ptr<ICConfigAsset> LoadAsset(const ke::AssetSource& src, std::string& error);
};

/// The resource folder of the config assets, below each top folder of the asset roots.
inline constexpr const char* kConfigFolder = "Resources/InformationCollection";

/// The resource paths of every config asset ("Assets/<top>/Resources/InformationCollection/<name>.json")
/// over the loader's roots, sorted; a path found in two roots is listed once.
std::vector<std::string> ConfigPaths(const ke::AssetLoader& loader);

} // namespace InformationCollection
