// The assets that come with another (see AssetLoader in asset_loader.h).
#include <algorithm>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/assets/asset_kinds.h"
#include "engine/assets/asset_loader.h"
#include "engine/core/log.h"

namespace ke
{

namespace fs = std::filesystem;

// The flag is set before reading, so a missing or malformed file is not tried again for each
// asset. Entries of all roots are appended: a prefix listed in two roots keeps both lists.
void AssetLoader::ReadCompanions()
{
    companionsRead_ = true;
    for (const fs::path& root : roots_)
    {
        std::error_code ec;
        const fs::path file = root / "companions.json";
        if (!fs::is_regular_file(file, ec)) continue;
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        // With exceptions off, malformed text gives a discarded value, which is not an object and
        // so takes the error branch below.
        nlohmann::json j = nlohmann::json::parse(text.str(), nullptr, false);
        if (!j.is_object())
        {
            LogError(Str(file.string(), ": not an object of path prefixes and their companions"));
            continue;
        }
        for (const auto& [prefix, list] : j.items())
        {
            std::vector<std::string> paths;
            // Entries that are not strings are dropped, and the size comparison then reports them.
            // A list of one path and one number logs an error, yet the path is still used.
            for (const nlohmann::json& p : list.is_array() ? list : nlohmann::json::array())
                if (p.is_string()) paths.push_back(p.get<std::string>());
            if (!list.is_array() || paths.size() != list.size())
                LogError(Str(file.string(), ": /", prefix, ": a list of resource paths is needed"));
            companions_.emplace_back(prefix, std::move(paths));
        }
    }
}

// Takes a non-empty resource folder such as "Assets/UI/" and searches it in every root. The
// leading "Assets" stands for the root itself, so it is removed for the disk path and put back in
// the results.
std::vector<std::string> AssetLoader::FilesBelow(const std::string& folder) const
{
    std::vector<std::string> out;
    fs::path rel(folder);
    if (*rel.begin() == "Assets") rel = rel.lexically_relative("Assets");
    for (const fs::path& root : roots_)
    {
        std::error_code ec;
        const fs::path dir = root / rel;
        if (!fs::is_directory(dir, ec)) continue;
        // An error while walking ends the search of this root without a message, and the files
        // found so far are kept.
        for (auto it = fs::recursive_directory_iterator(dir, ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
        {
            if (!it->is_regular_file(ec)) continue;
            std::string path = "Assets/" + (rel / it->path().lexically_relative(dir)).generic_string();
            // Files of no registered kind are skipped, so stray files in a folder cause no load
            // errors.
            if (AssetKinds::Global().Find(path)) out.push_back(std::move(path));
        }
    }
    // The same relative file in two roots gives the same resource path twice. Sorting puts such
    // pairs side by side for unique and makes the order independent of the file system.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

// Every matching prefix adds its companions, not just the longest. A companion that fails to load
// is logged, and the asset is still returned.
AssetLoader::Loaded AssetLoader::WithCompanions(std::string_view path, Loaded asset)
{
    if (!companionsRead_) ReadCompanions();
    struct Holder
    {
        Loaded asset;
        std::vector<Loaded> companions;
    };
    std::shared_ptr<Holder> holder;
    for (const auto& [prefix, list] : companions_)
    {
        if (!path.starts_with(prefix)) continue;
        // Made at the first match only, so an asset without companions is returned as it came,
        // with no extra allocation.
        if (!holder) holder = std::make_shared<Holder>(Holder{asset, {}});
        for (const std::string& entry : list)
        {
            // A trailing slash marks a folder, which expands to the files below it; other entries
            // name a single file.
            std::vector<std::string> files =
                entry.ends_with('/') ? FilesBelow(entry) : std::vector<std::string>{entry};
            if (files.empty()) LogWarning(Str("companions of '", path, "': nothing at '", entry, "'"));
            for (const std::string& file : files)
            {
                const AssetKinds::LoadFn* load = AssetKinds::Global().Find(file);
                std::string error;
                Loaded p = load ? (*load)(*this, file, error) : Loaded{};
                if (p)
                    holder->companions.push_back(std::move(p));
                else
                    LogAssetError(load ? error
                                       : Str("companions of '", path, "': no kind of asset is '", file, "'"));
            }
        }
    }
    // The asset's handles own the holder, so the companions go with the asset's last handle.
    return holder ? Loaded(holder, asset.get()) : asset;
}

} // namespace ke
