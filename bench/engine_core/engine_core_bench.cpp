// Engine core figures: template trees, an idle frame with routines, and a Prefs round trip.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <mutex>

#include "engine/assets/template.h"
#include "engine/core/game.h"
#include "engine/storage/prefs.h"
#include "engine/storage/sqlite_store.h"

namespace
{

// Each benchmark builds its own fixture before its timing loop, so only the loop body is measured.
// The template and frame benchmarks share this component: one has it built from JSON through the
// type registry, the other adds it directly to a thousand objects. The Prefs benchmark uses no
// game at all.
struct Idle : ke::Component
{
    int ticks = 0;
    float speed = 1;
    ke::Ref<ke::GameObject> target;
    void Update() override { ++ticks; }
};

void RegisterBenchTypes()
{
    ke::RegisterCoreTypes();
    // Google Benchmark may call a benchmark function several times while it settles on an
    // iteration count, so the flag keeps Idle from being registered twice.
    static std::once_flag once;
    std::call_once(once,
                   []
                   {
                       ke::ComponentRegistry::Global()
                           .Register<Idle>("Idle")
                           .Field("speed", &Idle::speed)
                           .Field("target", &Idle::target);
                   });
}

// A root with 7 branches of 6 leaves: 50 objects, each with a component carrying a reference.
ke::Json TreeJson()
{
    ke::Json root = {{"name", "Root"}, {"components", {{{"type", "Idle"}, {"speed", 2}}}}};
    for (int b = 0; b < 7; ++b)
    {
        ke::Json branch = {{"name", "B" + std::to_string(b)}, {"position", {b, 0, 0}}};
        // Leaf names repeat in every branch but branch names do not, so each reference names one
        // object: all six leaves under B3 point at B3, their own parent.
        for (int l = 0; l < 6; ++l)
            branch["children"].push_back(
                {{"name", "L" + std::to_string(l)},
                 {"components", {{{"type", "Idle"}, {"target", {{"ref", "B" + std::to_string(b)}}}}}}});
        branch["components"] = {{{"type", "Idle"}}};
        root["children"].push_back(branch);
    }
    return root;
}

void BM_TemplateTreeCreateDestroy(benchmark::State& state)
{
    RegisterBenchTypes();
    ke::Game game;
    ke::GameScope scope(game);
    std::string err;
    ke::AssetLoader& loader = game.Service<ke::AssetLoader>();
    auto tmpl =
        std::shared_ptr<const ke::Template>(ke::Template::FromJson(TreeJson(), loader, "Tree.prefab", err));
    ke::AssetHandle<ke::Template> handle(tmpl, "Tree.prefab");
    for (auto _ : state)
    {
        ke::GameObject* go = ke::Instantiate(handle);
        game.scene.Destroy(go);
        // Flushing inside the loop charges the teardown to the iteration that built the tree.
        game.scene.FlushDestroys();
    }
    state.counters["objects"] = double(tmpl->nodes().size());
}
BENCHMARK(BM_TemplateTreeCreateDestroy)->Unit(benchmark::kMicrosecond);

ke::Routine Pulse(Idle* self)
{
    for (;;)
    {
        // The delay is worked out afresh on each pass and stays within 0.050 to 0.056 s: at 10
        // ticks, 10 % 7 = 3 gives 0.053 s.
        co_await ke::Seconds(0.05 + 0.001 * (self->ticks % 7));
        self->speed += 1;
    }
}

void BM_FrameIdleComponentsAndRoutines(benchmark::State& state)
{
    ke::Game game;
    ke::GameScope scope(game);
    for (int i = 0; i < 1000; ++i)
    {
        auto* c = game.scene.CreateObject("idle" + std::to_string(i))->AddComponent<Idle>();
        if (i < 200) c->StartRoutine(Pulse(c));
    }
    // These frames run untimed, which keeps first-frame work out of the figure.
    game.RunFrames(2);
    for (auto _ : state) game.StepFrame();
    state.counters["routines"] = double(game.scene.routines().Count());
}
BENCHMARK(BM_FrameIdleComponentsAndRoutines)->Unit(benchmark::kMicrosecond);

void BM_PrefsSetGet(benchmark::State& state)
{
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("kest_bench_prefs_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    {
        // The inner block destroys the prefs before the directory holding their database is
        // removed.
        ke::Prefs prefs(ke::SqlitePrefsStore::Open((dir / "prefs.db").string()));
        int i = 0;
        for (auto _ : state)
        {
            // The growing counter makes every write store a new value.
            prefs.SetInt("Gold", ++i);
            benchmark::DoNotOptimize(prefs.GetInt("Gold"));
        }
    }
    fs::remove_all(dir);
}
BENCHMARK(BM_PrefsSetGet)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
