// libFuzzer target: the template loader on any bytes, with every game component type registered and
// the game's own templates reachable as nested ones. A template that loads must instantiate: its
// objects, fields and references are applied before anything runs.
#include <memory>

#include "engine/assets/asset_loader.h"
#include "engine/assets/template.h"
#include "engine/core/scene.h"
#include "main/register_types.h"
#include "support/fuzz_game.h"

namespace
{

constexpr const char* kPath = "Assets/Fuzz/Input.prefab";

ke::AssetLoader& Loader()
{
    static ke::AssetLoader* loader = []
    {
        kest::RegisterAllTypes();
        ke::Game& game = kf::FuzzGame();
        auto l = std::make_unique<ke::AssetLoader>(
            std::vector<std::filesystem::path>{kf::ScratchRoot(), KEST_SOURCE_ASSETS});
        ke::AssetLoader* raw = l.get();
        game.SetService(std::move(l));
        return raw;
    }();
    return *loader;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ke::AssetLoader& loader = Loader();
    kf::WriteScratchAsset(kPath, data, size);
    std::string error;
    ke::AssetHandle<ke::Template> t = loader.TryLoad<ke::Template>(kPath, error);
    if (!t)
    {
        if (error.empty()) kf::Fault("a template that does not load says nothing");
        return 0;
    }
    if (t->nodes().empty() || t->depth() < 1 || t->depth() > ke::kMaxTemplateDepth)
        kf::Fault("a loaded template breaks its own bounds");
    ke::GameObject* obj = ke::Instantiate(t);
    if (!obj) kf::Fault("a loaded template does not instantiate");
    ke::Scene& scene = kf::FuzzGame().scene;
    scene.DestroyImmediate(obj);
    return 0;
}
