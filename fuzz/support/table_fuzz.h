// Loading a designer table from fuzz bytes through the game's own reader, and the small draws a target
// uses to exercise what it loaded.
#pragma once

#include <cstring>
#include <string>
#include <string_view>

#include "engine/assets/asset_loader.h"
#include "engine/assets/fields.h"
#include "engine/storage/prefs.h"
#include "support/fuzz_game.h"

namespace kf
{

/// A loader over the scratch folder alone (tables name assets, never read them), and the instance's
/// store emptied for this input.
inline ke::AssetLoader& TableLoader()
{
    static ke::AssetLoader loader(std::vector<std::filesystem::path>{ScratchRoot()});
    FuzzGame().Service<ke::Prefs>().DeleteAll();
    return loader;
}

/// Reads the bytes as the text of the table's asset, the way the game reads the file. A refusal must
/// say why.
template <class V>
bool LoadTable(std::string_view path, const uint8_t* data, size_t size, V& out)
{
    ke::AssetLoader& loader = TableLoader();
    std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    if (ke::ParseJsonAsset(text, loader, path, out, error)) return true;
    if (error.empty()) Fault(std::string(path) + ": a refused table says nothing");
    return false;
}

/// Level numbers and stored indexes to try: the edges, and a few taken from the input itself.
inline std::vector<int> Probes(const uint8_t* data, size_t size)
{
    std::vector<int> v = {-2147483647 - 1, -1, 0, 1, 2, 3, 15, 100, 2147483647};
    for (size_t i = 0; i + 4 <= size && v.size() < 16; i += size / 4 + 1)
    {
        int x;
        std::memcpy(&x, data + i, 4);
        v.push_back(x);
    }
    return v;
}

} // namespace kf
