/*
 * Finds the loader for a resource path by its extension, in one table for the process.
 */
#include "engine/assets/asset_kinds.h"

namespace ke
{

AssetKinds& AssetKinds::Global()
{
    static AssetKinds kinds;
    return kinds;
}

const AssetKinds::LoadFn* AssetKinds::Find(std::string_view resourcePath) const
{
    const size_t slash = resourcePath.find_last_of('/');
    const size_t dot = resourcePath.find_last_of('.');
    // In "a.b/c" the dot belongs to the folder, so there is no extension.
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return nullptr;
    auto it = kinds_.find(resourcePath.substr(dot));
    return it == kinds_.end() ? nullptr : &it->second;
}

} // namespace ke
