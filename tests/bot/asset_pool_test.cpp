// The asset pool a worker thread's instances share: a loader given it takes what an earlier loader
// read, and adds what it reads itself.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/assets/asset_loader.h"

namespace kbt
{

namespace fs = std::filesystem;

/// A text asset.
struct Note
{
    std::string text;
    static std::unique_ptr<Note> LoadAsset(const ke::AssetSource& src, std::string& error)
    {
        auto text = src.loader.ReadText(src.resourcePath, &error);
        if (!text) return nullptr;
        return std::make_unique<Note>(Note{*text});
    }
};

TEST(AssetPool, ALaterLoaderTakesWhatAnEarlierOneReadAndAddsItsOwn)
{
    fs::path root = fs::path(::testing::TempDir()) / ("kest_bot_pool_" + std::to_string(::getpid()));
    fs::create_directories(root);
    std::ofstream(root / "a.txt") << "first";
    auto pool = std::make_shared<ke::AssetPool>();
    const Note* first = nullptr;
    {
        ke::AssetLoader loader(root);
        loader.UsePool(pool);
        ke::AssetHandle<Note> a = loader.Load<Note>("a.txt");
        ASSERT_TRUE(a);
        first = a.get();
    }
    // The first loader and its handles are gone; the pool still holds the asset, so the file is not
    // read again.
    std::ofstream(root / "a.txt") << "changed";
    std::ofstream(root / "b.txt") << "second";
    ke::AssetLoader next(root);
    next.UsePool(pool);
    ke::AssetHandle<Note> a = next.Load<Note>("a.txt");
    ASSERT_TRUE(a);
    EXPECT_EQ(a.get(), first);
    EXPECT_EQ(a->text, "first");
    EXPECT_TRUE(next.Load<Note>("b.txt"));
    EXPECT_EQ(pool->size(), 2u);
    // A loader without the pool reads the files.
    ke::AssetLoader plain(root);
    EXPECT_EQ(plain.Load<Note>("a.txt")->text, "changed");
    fs::remove_all(root);
}

} // namespace kbt
