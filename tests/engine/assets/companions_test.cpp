// Companions: an asset whose path matches a prefix of a root's companions.json brings the assets listed
// there (a folder: every file below it of a known kind, in every root), holds them while it lives and
// lets them go with its last handle.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

#include "engine/assets/asset_kinds.h"
#include "engine/assets/asset_loader.h"

namespace fs = std::filesystem;

namespace
{

/// A text file as an asset.
struct Note
{
    // A file that cannot be opened gives an empty note, not an error, so the "missing" text a test
    // looks for cannot come from here.
    std::string text;
    static std::unique_ptr<Note> LoadAsset(const ke::AssetSource& src, std::string& error)
    {
        std::ifstream in(src.file);
        std::ostringstream s;
        s << in.rdbuf();
        // The comma sets the message first and then returns nullptr, which becomes an empty
        // pointer: the failed load one test needs.
        if (s.str() == "bad") return error = src.file.string() + ": bad note", nullptr;
        return std::make_unique<Note>(Note{s.str()});
    }
};

class Companions : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ke::AssetKinds::Global().Register<Note>(".note");
        // Process id and test name keep tests running at the same time out of each other's
        // folders.
        base = fs::path(::testing::TempDir()) /
               ("kest_companions_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(base);
        game = base / "game";
        generated = base / "generated";
        // The prefix matches Level_1.note but not Other.note. The entry ending in a slash names a
        // folder, the other a single file.
        Write(game / "companions.json",
              R"({"Assets/Levels/Level_": ["Assets/Sounds/", "Assets/Screens/Over.note"]})");
        Write(game / "Levels/Level_1.note", "level");
        Write(game / "Levels/Other.note", "other");
        Write(game / "Screens/Over.note", "over");
        Write(game / "Sounds/c.note", "c");
        Write(generated / "Sounds/a.note", "a");
        Write(generated / "Sounds/deep/b.note", "b");
        // No kind is registered for .txt, so this file must not add to the cached count.
        Write(generated / "Sounds/readme.txt", "no kind of asset");
    }
    void TearDown() override { fs::remove_all(base); }

    static void Write(const fs::path& file, const std::string& text)
    {
        fs::create_directories(file.parent_path());
        // The temporary stream closes at the end of this statement, so the file is complete when
        // Write returns.
        std::ofstream(file) << text;
    }

    fs::path base, game, generated;
};

TEST_F(Companions, ComeWithTheirAssetStayWhileItLivesAndGoWithIt)
{
    ke::AssetLoader loader({game, generated});
    ke::AssetHandle<Note> other = loader.Load<Note>("Assets/Levels/Other.note");
    ASSERT_TRUE(other);
    EXPECT_EQ(loader.CachedCount(), 1u) << "a path the prefix does not match brings nothing";

    ke::AssetHandle<Note> level = loader.Load<Note>("Assets/Levels/Level_1.note");
    ASSERT_TRUE(level);
    EXPECT_EQ(level->text, "level");
    // Five come with the level, itself included, and the sixth is Other.note, still held by its
    // own handle.
    EXPECT_EQ(loader.CachedCount(), 6u)
        << "the level, c and Over from the game, a and b from the generated root";

    // While the level lives its companions are not read again: their files may even be gone.
    for (const char* f : {"Sounds/a.note", "Sounds/deep/b.note"}) fs::remove(generated / f);
    fs::remove(game / "Screens/Over.note");
    for (const char* path : {"Assets/Sounds/a.note", "Assets/Sounds/deep/b.note", "Assets/Screens/Over.note"})
    {
        std::string error;
        // The files are gone from disk, so these loads can succeed only from what the level's
        // companions keep cached.
        EXPECT_TRUE(loader.TryLoad<Note>(path, error)) << path << ": " << error;
    }
    EXPECT_EQ(loader.Load<Note>("Assets/Sounds/c.note")->text, "c");

    // Assigning an empty handle drops the level's last one: 6 cached less the level and its four
    // companions leaves 1.
    level = {};
    EXPECT_EQ(loader.CachedCount(), 1u) << "only the other asset is left";
    std::string error;
    EXPECT_FALSE(loader.TryLoad<Note>("Assets/Sounds/a.note", error));
    EXPECT_NE(error.find("missing"), std::string::npos) << error;
}

TEST_F(Companions, OneThatFailsLeavesTheAssetAndTheOthers)
{
    Write(game / "Sounds/c.note", "bad");
    // Three ways to fail: c.note is refused by its loader, the folder Nowhere does not exist and
    // neither does No.note. Over.note is no longer listed, so it is not counted.
    Write(game / "companions.json",
          R"({"Assets/Levels/Level_": ["Assets/Sounds/", "Assets/Nowhere/", "Assets/No.note"]})");
    ke::AssetLoader loader({game, generated});
    ke::AssetHandle<Note> level = loader.Load<Note>("Assets/Levels/Level_1.note");
    ASSERT_TRUE(level);
    EXPECT_EQ(loader.CachedCount(), 3u) << "the level, a and b";
}

} // namespace
