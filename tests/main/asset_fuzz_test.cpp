// Broken copies of a real level template and a real table, made by seeded mutations: truncated text,
// values of the wrong type, numbers no field holds, deep nesting, random bytes. Each either loads or
// fails with one line naming its file; none may crash (the asan preset runs this too).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <unistd.h>

#include "data/task_cfg.h"
#include "engine/anim/anim_controller.h"
#include "engine/assets/template.h"
#include "engine/physics/physics_layers.h"
#include "engine/physics/physics_material2d.h"
#include "engine/physics/physics_world.h"
#include "engine/render/material.h"
#include "engine/render/sprite.h"
#include "main/register_types.h"
#include "support/harness.h"

namespace fs = std::filesystem;

namespace
{

std::string ReadAsset(const std::string& relative)
{
    std::ifstream in(fs::path(KEST_SOURCE_ASSETS) / relative, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

/// A value or key of the JSON text, as a span of bytes.
struct Token
{
    size_t begin, end;
};

/// The values of JSON text that a mutation can replace: strings, numbers, true, false, null (keys are
/// left alone: a key replaced by a value is only a syntax error).
std::vector<Token> Tokens(const std::string& t)
{
    std::vector<Token> out;
    for (size_t i = 0; i < t.size();)
    {
        const char ch = t[i];
        size_t j = i + 1;
        if (ch == '"')
        {
            while (j < t.size() && t[j] != '"') j += t[j] == '\\' ? 2 : 1;
            j = std::min(j + 1, t.size());
        }
        else if (ch == '-' || (ch >= '0' && ch <= '9'))
            while (j < t.size() && std::string_view("0123456789+-.eE").find(t[j]) != std::string_view::npos)
                ++j;
        else if (ch == 't' || ch == 'f' || ch == 'n')
            while (j < t.size() && std::isalpha(static_cast<unsigned char>(t[j]))) ++j;
        else
        {
            ++i;
            continue;
        }
        const size_t next = t.find_first_not_of(" \t\r\n", j);
        if (next == std::string::npos || t[next] != ':') out.push_back({i, j});
        i = j;
    }
    return out;
}

class Mutator
{
public:
    explicit Mutator(uint32_t seed) : rng_(seed) {}

    std::string Mutate(std::string text)
    {
        const int rounds = Pick(4) == 0 ? 2 : 1;
        for (int r = 0; r < rounds; ++r) text = MutateOnce(text);
        return text;
    }

private:
    size_t Pick(size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng_); }

    template <size_t N>
    std::string OneOf(const char* const (&list)[N])
    {
        return list[Pick(N)];
    }

    std::string Replace(const std::string& text, const std::string& with)
    {
        std::vector<Token> tokens = Tokens(text);
        if (tokens.empty()) return text;
        const Token t = tokens[Pick(tokens.size())];
        return text.substr(0, t.begin) + with + text.substr(t.end);
    }

    std::string Nested(size_t depth)
    {
        if (Pick(2) == 0) return std::string(depth, '[') + "0" + std::string(depth, ']');
        std::string s;
        for (size_t i = 0; i < depth; ++i) s += R"({"children": [)";
        s += "{}";
        for (size_t i = 0; i < depth; ++i) s += "]}";
        return s;
    }

    std::string MutateOnce(const std::string& text)
    {
        static const char* const kNumbers[] = {"1e309",
                                               "-1e309",
                                               "1e39",
                                               "-3.5e38",
                                               "3.4e38",
                                               "1e30",
                                               "-1e30",
                                               "1e-400",
                                               "99999999999999999999",
                                               "-9223372036854775809",
                                               "2147483648",
                                               "0.5",
                                               "-1",
                                               "65536",
                                               "1e5",
                                               "100001"};
        static const char* const kWrongTypes[] = {"\"text\"",
                                                  "true",
                                                  "null",
                                                  "[]",
                                                  "{}",
                                                  "[1, 2, 3, 4, 5]",
                                                  "{\"ref\": 5}",
                                                  "\"#\"",
                                                  "\"\"",
                                                  "[[]]",
                                                  "\"Type#99999999999\""};
        if (text.empty()) return text;
        switch (Pick(6))
        {
        case 0: // cut off anywhere
            return text.substr(0, Pick(text.size()));
        case 1:
            return Replace(text, OneOf(kNumbers));
        case 2:
            return Replace(text, OneOf(kWrongTypes));
        case 3:
        {
            static const size_t kDepths[] = {40, 70, 200, 300, 3000};
            return Replace(text, Nested(kDepths[Pick(std::size(kDepths))]));
        }
        case 4: // a few random bytes, NUL and non-ASCII ones included
        {
            std::string s = text;
            for (size_t n = 1 + Pick(8); n > 0; --n) s[Pick(s.size())] = char(Pick(256));
            return s;
        }
        default: // a slice dropped or doubled
        {
            const size_t a = Pick(text.size()), b = std::min(text.size(), a + 1 + Pick(64));
            return Pick(2) == 0 ? text.substr(0, a) + text.substr(b) : text.substr(0, b) + text.substr(a);
        }
        }
    }

    std::mt19937 rng_;
};

struct AssetFuzz : ::testing::Test
{
    void SetUp() override
    {
        kest::RegisterAllTypes();
        root = fs::path(::testing::TempDir()) /
               ("kest_fuzz_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root / "Fuzz");
        // The broken copies shadow nothing: what they name (nested templates, sprites) comes from the game.
        loader = &h.game().SetService(
            std::make_unique<ke::AssetLoader>(std::vector<fs::path>{root, KEST_SOURCE_ASSETS}));
        ASSERT_TRUE(h.game().Service<ke::PhysicsWorld>().LoadLayers("Assets/KestGame/Scene/Layers.json"));
    }
    void TearDown() override { fs::remove_all(root); }

    std::string Write(const std::string& name, const std::string& text)
    {
        std::ofstream(root / "Fuzz" / name, std::ios::binary) << text;
        return "Assets/Fuzz/" + name;
    }

    kt::Harness h;
    fs::path root;
    ke::AssetLoader* loader = nullptr;
};

constexpr uint32_t kCases = 300;

/// Loads `kCases` broken copies of `relative` (under the game's assets) with `load`;
/// returns how many failed. Seeds run from `firstSeed`.
template <class Load>
uint32_t FuzzFile(AssetFuzz& f, const std::string& relative, uint32_t firstSeed, const Load& load)
{
    const std::string original = ReadAsset(relative);
    EXPECT_FALSE(original.empty()) << relative;
    const std::string ext = fs::path(relative).extension().string();
    uint32_t failed = 0;
    for (uint32_t seed = firstSeed; seed < firstSeed + kCases; ++seed)
    {
        const std::string path = f.Write(ke::Str("Case_", seed, ext), Mutator(seed).Mutate(original));
        std::string error;
        if (load(path, error)) continue;
        ++failed;
        EXPECT_EQ(error.rfind(path + ": ", 0), 0u) << "seed " << seed << ": " << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << "seed " << seed << ": " << error;
    }
    return failed;
}

template <class T>
auto Loads(ke::AssetLoader& loader)
{
    return [&loader](const std::string& path, std::string& error)
    { return bool(loader.TryLoad<T>(path, error)); };
}

TEST_F(AssetFuzz, BrokenLevelTemplatesFailClearly)
{
    // The nested templates stay loaded across the cases.
    ke::AssetHandle<ke::Template> original =
        loader->Load<ke::Template>("Assets/KestGame/Resources/Game/Task/Task_01.prefab");
    ASSERT_TRUE(original);
    const uint32_t failed =
        FuzzFile(*this, "KestGame/Resources/Game/Task/Task_01.prefab", 1, Loads<ke::Template>(*loader));
    EXPECT_GT(failed, kCases / 2) << "the mutations should break most copies";
}

TEST_F(AssetFuzz, BrokenTablesFailClearly)
{
    const uint32_t failed = FuzzFile(*this, "KestGame/Resources/Game/Cfg/TaskCfg.json", 100000,
                                     [&](const std::string& path, std::string& error)
                                     {
                                         kest::TaskCfg cfg;
                                         return ke::LoadJsonAsset(*loader, path, cfg, error);
                                     });
    EXPECT_GT(failed, kCases / 2);
}

// The engine's other JSON assets, through their own readers.
TEST_F(AssetFuzz, OtherBrokenAssetsFailClearly)
{
    FuzzFile(*this, "KestGame/Resources/Game/FB/FB.controller", 200000, Loads<ke::AnimController>(*loader));
    FuzzFile(*this, "KestGame/Resources/Game/FB/FB.sprite", 300000, Loads<ke::Sprite>(*loader));
    FuzzFile(*this, "KestGame/Resources/Game/Skin/Skin_00/HeroTrail.mat", 400000,
             Loads<ke::Material>(*loader));
    FuzzFile(*this, "KestGame/Scene/Layers.json", 500000, Loads<ke::PhysicsLayers>(*loader));
    FuzzFile(*this, "KestGame/Resources/Game/Task/BankWall.physicsMaterial2D", 600000,
             Loads<ke::PhysicsMaterial2D>(*loader));
    FuzzFile(*this, "KestGame/Scene/Main.prefab", 700000, Loads<ke::Template>(*loader));
}

} // namespace
