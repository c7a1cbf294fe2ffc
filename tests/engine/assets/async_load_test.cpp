// Asynchronous loads: the file is read on a worker, the asset made and handed over by FinishAsyncLoads on
// the calling thread, in the order the loads were started.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/assets/asset_loader.h"
#include "engine/core/game.h"

namespace fs = std::filesystem;

namespace
{

/// An asset that is its file's text; "bad" refuses to load.
struct TextNote
{
    std::string text;
    // Failure is a null result with `error` filled. A failed read keeps the message ReadText
    // wrote, while a refused text gets its own message.
    static std::unique_ptr<TextNote> LoadAsset(const ke::AssetSource& src, std::string& error)
    {
        auto text = src.loader.ReadText(src.resourcePath, &error);
        if (!text) return nullptr;
        if (*text == "bad")
        {
            // The path and reason end up in the log, where the failure test looks for "bad note".
            error = src.resourcePath + ": bad note";
            return nullptr;
        }
        return std::make_unique<TextNote>(TextNote{*text});
    }
};

class AsyncLoad : public ::testing::Test
{
protected:
    void SetUp() override
    {
        root = fs::path(::testing::TempDir()) /
               ("kest_async_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root);
        // Passed as a list, so this folder is the only root.
        loader = std::make_unique<ke::AssetLoader>(std::vector<fs::path>{root});
    }
    void TearDown() override
    {
        // The loader goes first, since its workers may still be reading files below root.
        loader.reset();
        fs::remove_all(root);
    }
    void Write(const std::string& name, const std::string& text) { std::ofstream(root / name) << text; }
    /// Starts a load whose result is appended to `got` as its text ("-" for none).
    void Start(const std::string& path)
    {
        // The callback appends to the fixture, so the order of `got` is the order of handing over.
        // An empty handle must not be dereferenced and becomes "-".
        loader->LoadAsync<TextNote>(path, [this](ke::AssetHandle<TextNote> h)
                                    { got.push_back(h ? h->text : "-"); });
    }

    fs::path root;
    std::unique_ptr<ke::AssetLoader> loader;
    std::vector<std::string> got;
};

TEST_F(AsyncLoad, LoadsFinishOnlyWhenAskedAndInTheOrderStarted)
{
    Write("a.txt", "A");
    Write("b.txt", "B");
    Write("c.txt", "C");
    // Started as b, a, c so that neither alphabetical order nor the order of writing can pass for
    // the order of starting.
    Start("b.txt");
    Start("a.txt");
    Start("c.txt");
    // Holds even if the workers have already read the files, because callbacks run only inside
    // FinishAsyncLoads.
    EXPECT_TRUE(got.empty());
    EXPECT_EQ(loader->PendingAsyncLoads(), 3u);
    // With true, one call must deliver all three, whether or not their reads had ended when it
    // began.
    EXPECT_EQ(loader->FinishAsyncLoads(true), 3u);
    EXPECT_EQ(got, (std::vector<std::string>{"B", "A", "C"}));
    EXPECT_EQ(loader->PendingAsyncLoads(), 0u);
    // Nothing is left over, so a further call returns 0 instead of waiting.
    EXPECT_EQ(loader->FinishAsyncLoads(true), 0u);
}

TEST_F(AsyncLoad, TheAssetIsTheCachedOneAndAFailureHandsOverNothing)
{
    Write("a.txt", "A");
    Write("bad.txt", "bad");
    // Loaded first and held, so the asynchronous load has a cached asset to find.
    ke::AssetHandle<TextNote> sync = loader->Load<TextNote>("a.txt");
    ke::AssetHandle<TextNote> async;
    loader->LoadAsync<TextNote>("a.txt", [&](ke::AssetHandle<TextNote> h) { async = h; });
    Start("bad.txt");
    Start("missing.txt");
    ke::Game game;
    // Failures are logged while loads finish, so the game scope and the sink must be in place
    // before FinishAsyncLoads, though not before the loads start.
    ke::GameScope scope(game);
    game.log.SetConsoleEcho(false);
    std::vector<std::string> errors;
    game.log.AddSink([&](const ke::LogRecord& r) { errors.push_back(r.text); });
    loader->FinishAsyncLoads(true);
    // Comparing addresses shows one shared asset; equal text would also fit two copies.
    EXPECT_EQ(async.get(), sync.get());
    EXPECT_EQ(got, (std::vector<std::string>{"-", "-"}));
    // Stops here on a wrong count, as the next lines index both entries.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("bad note"), std::string::npos);
    EXPECT_NE(errors[1].find("missing.txt"), std::string::npos);
}

TEST_F(AsyncLoad, ALoadStartedWhileFinishingWaitsForTheNextCall)
{
    Write("a.txt", "A");
    Write("b.txt", "B");
    loader->LoadAsync<TextNote>("a.txt",
                                [this](ke::AssetHandle<TextNote> h)
                                {
                                    got.push_back(h->text);
                                    Start("b.txt");
                                });
    // Returns 1, not 2: the load of b.txt started by the callback stays pending until the second
    // call.
    EXPECT_EQ(loader->FinishAsyncLoads(true), 1u);
    EXPECT_EQ(got, std::vector<std::string>{"A"});
    EXPECT_EQ(loader->FinishAsyncLoads(true), 1u);
    EXPECT_EQ(got, (std::vector<std::string>{"A", "B"}));
}

TEST_F(AsyncLoad, ALoaderGoesWithItsReadsUnderWay)
{
    for (int i = 0; i < 8; ++i) Write("n" + std::to_string(i) + ".txt", "N");
    // Eight loads make it likely that some reads are still running at the reset.
    for (int i = 0; i < 8; ++i) Start("n" + std::to_string(i) + ".txt");
    loader.reset(); // waits for the workers; nothing is handed over
    EXPECT_TRUE(got.empty());
}

} // namespace
