// Asset kinds: how to load a file by its extension, for the assets that come with another
// (AssetLoader's companions, see asset_loader.h). Each module registers the kinds it reads once, from
// its type registration, before any game instance starts; the table is only read afterwards.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/assets/asset_loader.h"

namespace ke
{

class AssetKinds
{
public:
    using LoadFn = std::function<std::shared_ptr<const void>(AssetLoader&, const std::string& resourcePath,
                                                             std::string& error)>;

    /// The process's table.
    static AssetKinds& Global();

    /// Files ending in `extension` (".sprite") load as T; a second registration keeps the first.
    template <class T>
    void Register(std::string extension)
    {
        kinds_.emplace(std::move(extension),
                       [](AssetLoader& loader, const std::string& path, std::string& error)
                       { return std::shared_ptr<const void>(loader.TryLoad<T>(path, error).shared()); });
    }
    /// The loader for `resourcePath`'s extension, or null.
    const LoadFn* Find(std::string_view resourcePath) const;

private:
    std::map<std::string, LoadFn, std::less<>> kinds_;
};

} // namespace ke
