// A loader over several roots: a resource path is the file of the first root that has it, and every
// root keeps the rules of the asset folder (no absolute paths, no "..", no link out of the root).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "engine/assets/asset_loader.h"

namespace fs = std::filesystem;

namespace
{

// Runs real asset loaders against real files to pin down which folder answers a resource path and
// which paths are refused. The fixture lays out two roots and a third folder beside them, and the
// tests fill these with files and directory links. A test builds its loader from the roots in the
// order it needs, then compares the resolved path, existence, text and error message. Folders are
// set up before a test body runs and removed after it.
class AssetRoots : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Process id plus test name keeps test runs going on at the same time out of each other's
        // folders.
        base = fs::path(::testing::TempDir()) /
               ("kest_roots_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A crashed run with the same process id could have left files here; a folder that does
        // not exist is no error.
        fs::remove_all(base);
        fs::create_directories(base / "game");
        fs::create_directories(base / "generated");
        fs::create_directories(base / "outside");
        // canonical needs an existing folder, so it follows the creation. Resolved paths are
        // compared by equality, and a link in the temp path would otherwise give two spellings of
        // one file.
        game = fs::canonical(base / "game");
        generated = fs::canonical(base / "generated");
        outside = fs::canonical(base / "outside");
    }
    void TearDown() override { fs::remove_all(base); }

    static void Write(const fs::path& file, const std::string& text)
    {
        // An output stream creates the file but not its folders.
        fs::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }

    fs::path base, game, generated, outside;
};

TEST_F(AssetRoots, APathIsTheFileOfTheFirstRootThatHasIt)
{
    Write(game / "Both.txt", "game");
    Write(generated / "Both.txt", "generated");
    Write(game / "KestGame/OnlyGame.txt", "game");
    Write(generated / "KestGame/Audio/OnlyGenerated.wav", "generated");
    fs::create_directories(generated / "Inner");
    fs::create_directory_symlink(generated / "KestGame", generated / "Inner/Link"); // stays inside
    // Order decides: game comes before generated, so Both.txt must read "game".
    ke::AssetLoader loader({game, generated});
    struct Case
    {
        const char* path;
        fs::path file;    // what Resolve gives
        const char* text; // what ReadText gives; null: no file
    };
    // A leading "Assets/" is dropped: "Assets/KestGame/OnlyGame.txt" is expected at
    // KestGame/OnlyGame.txt below the root.
    const Case cases[] = {
        {"Both.txt", game / "Both.txt", "game"},
        {"Assets/KestGame/OnlyGame.txt", game / "KestGame/OnlyGame.txt", "game"},
        {"Assets/KestGame/Audio/OnlyGenerated.wav", generated / "KestGame/Audio/OnlyGenerated.wav",
         "generated"},
        {"Inner/Link/Audio/OnlyGenerated.wav", generated / "Inner/Link/Audio/OnlyGenerated.wav", "generated"},
        {"Assets/KestGame/Nowhere.txt", game / "KestGame/Nowhere.txt", nullptr}, // where it would be
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.path);
        std::string error;
        std::optional<fs::path> file = loader.Resolve(c.path, &error);
        ASSERT_TRUE(file) << error;
        EXPECT_EQ(*file, c.file);
        // Resolving and existing are separate answers: Nowhere.txt resolves to a path in the first
        // root, yet does not exist.
        EXPECT_EQ(loader.Exists(c.path), c.text != nullptr);
        std::optional<std::string> text = loader.ReadText(c.path, &error);
        if (c.text)
            EXPECT_EQ(text.value_or("<none>"), c.text);
        else
            EXPECT_NE(error.find((game / "KestGame/Nowhere.txt").string() + ": missing"), std::string::npos)
                << error;
    }
}

TEST_F(AssetRoots, EveryRootKeepsTheFolderRules)
{
    // The target really exists, and a missing file would still resolve, so a refusal below can
    // only come from the folder rules.
    Write(outside / "secret.txt", "secret");
    Write(game / "Shadowed/secret.txt", "fine");
    fs::create_directory_symlink(outside, game / "Out");           // the first root leads out
    fs::create_directory_symlink(outside, generated / "Escape");   // a later root leads out
    fs::create_directory_symlink(outside, generated / "Shadowed"); // never reached: the first root has it
    ke::AssetLoader loader({game, generated});
    struct Case
    {
        const char* path;
        bool resolves;
    };
    const Case cases[] = {
        {"", false},
        {"/etc/passwd", false},
        {"../outside/secret.txt", false},
        {"Assets/../../outside/secret.txt", false},
        {"Out/secret.txt", false},
        {"Escape/secret.txt", false},
        {"Assets/Escape/secret.txt", false},
        {"Shadowed/secret.txt", true},
    };
    for (const Case& c : cases)
    {
        std::string error;
        EXPECT_EQ(bool(loader.Resolve(c.path, &error)), c.resolves) << c.path;
        // The error is filled exactly when the path is refused.
        EXPECT_EQ(error.empty(), c.resolves) << c.path << ": " << error;
    }
    EXPECT_EQ(loader.ReadText("Shadowed/secret.txt").value_or(""), "fine");
}

TEST_F(AssetRoots, AGivenFolderIsFollowedByTheGeneratedAssets)
{
    const char* before = std::getenv("KEST_GENERATED_ASSETS");
    // Copied because setenv may invalidate the pointer getenv returned.
    std::string saved = before ? before : "";
    ::setenv("KEST_GENERATED_ASSETS", generated.c_str(), 1);
    Write(generated / "KestGame/Resources/Game/Audio/made.wav", "made");
    // Both loaders are built while the variable is set; it is put back before the checks, so a
    // failing one cannot leak it into other tests.
    ke::AssetLoader overGame(game);
    // The explicit vector selects the constructor that takes the roots as given and adds none.
    ke::AssetLoader onlyGame(std::vector<fs::path>{game});
    if (before)
        ::setenv("KEST_GENERATED_ASSETS", saved.c_str(), 1);
    else
        ::unsetenv("KEST_GENERATED_ASSETS");
    EXPECT_EQ(overGame.roots(), (std::vector<fs::path>{game, generated}));
    EXPECT_EQ(overGame.root(), game);
    EXPECT_TRUE(overGame.Exists("Assets/KestGame/Resources/Game/Audio/made.wav"));
    EXPECT_FALSE(onlyGame.Exists("Assets/KestGame/Resources/Game/Audio/made.wav"));
}

} // namespace
