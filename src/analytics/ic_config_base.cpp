/*
 * Finds the analytics config files on disk and loads each into a config object of the type it
 * names. ConfigPaths yields resource paths, and LoadAsset reads one of them, leaving the choice of
 * class to ICTypes. A failed load returns null with the reason in the error string.
 */
#include "analytics/ic_config_base.h"

#include <algorithm>
#include <filesystem>

#include "analytics/ic_types.h"
#include "engine/assets/fields.h"

namespace InformationCollection
{

namespace fs = std::filesystem;

std::unique_ptr<ICConfigAsset> ICConfigAsset::LoadAsset(const ke::AssetSource& src, std::string& error)
{
    ke::Json j;
    if (!ke::ReadJsonAsset(src, j, error)) return nullptr;
    ke::ParseContext c;
    c.loader = &src.loader;
    c.file = src.resourcePath;
    if (!j.is_object() || !j.contains("type") || !j["type"].is_string())
    {
        c.Fail("an analytics config needs a \"type\" naming its config type");
        error = c.error;
        return nullptr;
    }
    const std::string type = j["type"].get<std::string>();
    // Removed so that the field parser sees only the config's own fields.
    j.erase("type");
    auto asset = std::make_unique<ICConfigAsset>();
    asset->config = ICTypes::Global().ParseConfig(type, j, c);
    if (!asset->config)
    {
        error = c.error;
        return nullptr;
    }
    return asset;
}

std::vector<std::string> ConfigPaths(const ke::AssetLoader& loader)
{
    std::vector<std::string> paths;
    for (const fs::path& root : loader.roots())
    {
        // With an error code, a root that cannot be opened gives an empty loop instead of an
        // exception.
        std::error_code ec;
        for (const fs::directory_entry& top : fs::directory_iterator(root, ec))
        {
            const fs::path folder = top.path() / kConfigFolder;
            if (!fs::is_directory(folder, ec)) continue;
            for (const fs::directory_entry& f : fs::directory_iterator(folder, ec))
                if (f.is_regular_file() && f.path().extension() == ".json")
                    paths.push_back("Assets/" + top.path().filename().string() + "/" + kConfigFolder + "/" +
                                    f.path().filename().string());
        }
    }
    // Sorting brings equal paths together, which std::unique needs, and fixes the order whatever
    // the file system returns.
    std::sort(paths.begin(), paths.end());
    paths.erase(std::unique(paths.begin(), paths.end()), paths.end());
    return paths;
}

} // namespace InformationCollection
