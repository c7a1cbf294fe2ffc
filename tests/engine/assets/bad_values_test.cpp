// Values no reader can hold and trees no walk should follow: each is one error naming the file and the
// JSON path, never an exception, an abort or a stack overflow.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <mutex>
#include <unistd.h>

#include "engine/assets/template.h"
#include "engine/core/game.h"
#include "support/harness.h"

namespace fs = std::filesystem;

namespace
{

// Feeds broken JSON to the template and table loaders and checks the message each input yields. A
// component and a self-nesting row offer fields of different types, so one bad value can be aimed
// at one reader. Each test lists JSON texts with the expected start of their message, and a shared
// loop writes, loads and compares them. Depth tests build their input by wrapping objects, and
// also load trees exactly at the limit to show that it is still allowed. The component type must
// be registered before a template naming it is loaded.
enum class Small : uint8_t
{
    A,
    B
};

struct Gauge : ke::Component
{
    int level = 0;
    // Holds 0 to 255, so 256 and -1 are the nearest values outside on either side.
    uint8_t tick = 0;
    float reading = 0;
    // Backed by uint8_t, so 300 does not fit the underlying type, let alone name an enumerator.
    Small small = Small::A;
    // Vector parts are checked as coordinates, with a tighter limit than a plain float: 100001 is
    // refused here although a float could hold it.
    ke::Vec2 spot{};
    // An error in an element carries its index, as in /components/0/marks/1.
    std::vector<float> marks;
    ke::Ref<Gauge> other;
};

// A table row that holds rows of its own, so that errors can sit below the top level, as in
// /rows/1/at/2.
struct Row
{
    std::string key;
    int gold = 0;
    float speed = 0;
    ke::Vec3 at{};
    std::vector<Row> rows;
    // Binds JSON keys to members; the key given here is what an error path shows.
    static void Fields(ke::StructFields<Row>& f)
    {
        f.Add("key", &Row::key).Add("gold", &Row::gold).Add("speed", &Row::speed).Add("at", &Row::at);
        f.Add("rows", &Row::rows);
    }
};

// Safe to call from every SetUp: the registry is global to the process, so the once flag keeps
// Gauge from being registered again by the next test.
void RegisterGauge()
{
    ke::RegisterCoreTypes();
    static std::once_flag once;
    std::call_once(once,
                   []
                   {
                       ke::ComponentRegistry::Global()
                           .Register<Gauge>("Gauge")
                           .Field("level", &Gauge::level)
                           .Field("tick", &Gauge::tick)
                           .Field("reading", &Gauge::reading)
                           .Field("small", &Gauge::small)
                           .Field("spot", &Gauge::spot)
                           .Field("marks", &Gauge::marks)
                           .Field("other", &Gauge::other);
                   });
}

// `inner` wrapped in `levels` objects, each the only child of the one above.
std::string NestedChildren(int levels, const std::string& inner = R"({"name": "Leaf"})")
{
    // NestedChildren(2) gives {"children": [{"children": [{"name": "Leaf"}]}]}, which is three
    // levels of objects: the result is always one level deeper than `levels` when `inner` is a
    // single object.
    std::string s;
    for (int i = 0; i < levels; ++i) s += R"({"children": [)";
    s += inner;
    for (int i = 0; i < levels; ++i) s += "]}";
    return s;
}

class BadValues : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterGauge();
        dir = fs::path(::testing::TempDir()) /
              ("kest_bad_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
        // The loader becomes a service of the harness game, where loader() fetches it. The folder
        // is created first so that the loader gets an existing root.
        h.game().SetService(std::make_unique<ke::AssetLoader>(dir));
    }
    void TearDown() override { fs::remove_all(dir); }
    void Write(const std::string& path, const std::string& text)
    {
        fs::create_directories((dir / path).parent_path());
        std::ofstream(dir / path) << text;
    }
    ke::AssetLoader& loader() { return h.game().Service<ke::AssetLoader>(); }
    // Gives the message for one template text, or an empty string if it loads. Every text goes to
    // the same file name, which is why the expected messages all start with "Bad.prefab".
    std::string TemplateError(const std::string& json)
    {
        Write("Bad.prefab", json);
        std::string err;
        loader().TryLoad<ke::Template>("Bad.prefab", err); // the cache is empty: each load reads anew
        return err;
    }

    kt::Harness h;
    fs::path dir;
};

struct Case
{
    std::string json;
    std::string expect; ///< the whole start of the message: file, path, reason
};

// Runs each text through `load`, which returns the error message, and compares only as many
// characters as the case expects. A text that loads without error yields an empty message and so
// fails. Texts are cut to 200 characters in the output, since some are hundreds of thousands long.
void ExpectErrors(const std::vector<Case>& cases, const std::function<std::string(const std::string&)>& load)
{
    for (const Case& c : cases)
    {
        std::string err = load(c.json);
        EXPECT_EQ(err.substr(0, c.expect.size()), c.expect) << "for " << c.json.substr(0, 200);
        // A message must stay on one line, so no library text with line breaks may slip through.
        EXPECT_EQ(err.find('\n'), std::string::npos) << err;
    }
}

TEST_F(BadValues, NumbersNoFieldCanHoldAreErrorsAtTheirPath)
{
    // Each group fails at a different limit. A double ends near 1.8e308, so 1e309 cannot even be
    // parsed, and is refused under the unused key "extra" too. A float ends near 3.4e38, so 3.5e38
    // parses but does not fit. An integer too long for 64 bits is held as a double, so
    // 99999999999999999999 is reported as 1e+20.
    const std::vector<Case> cases = {
        // Beyond a double: the JSON library itself refuses it.
        {R"({"components": [{"type": "Gauge", "reading": 1e309}]})",
         "Bad.prefab: /components/0/reading: number 1e309 is beyond the range of a float"},
        {R"({"position": [0, -1e309, 0]})", "Bad.prefab: /position/1: number -1e309 is beyond"},
        {R"({"name": "X", "extra": [1, 2, 1e400]})", "Bad.prefab: /extra/2: number 1e400 is beyond"},
        {"1e309", "Bad.prefab: /: number 1e309 is beyond"},
        // Beyond a float.
        {R"({"components": [{"type": "Gauge", "reading": 3.5e38}]})",
         "Bad.prefab: /components/0/reading: number 3.5e38 is beyond the range of a float"},
        {R"({"components": [{"type": "Gauge", "marks": [1, 1e39]}]})",
         "Bad.prefab: /components/0/marks/1: number 1e39 is beyond"},
        // Integers out of their field's range, however they are written.
        {R"({"components": [{"type": "Gauge", "level": 3000000000}]})",
         "Bad.prefab: /components/0/level: integer 3000000000 out of range"},
        {R"({"components": [{"type": "Gauge", "level": 1e19}]})",
         "Bad.prefab: /components/0/level: integer 1e+19 out of range"},
        {R"({"components": [{"type": "Gauge", "level": 99999999999999999999}]})",
         "Bad.prefab: /components/0/level: integer 1e+20 out of range"},
        {R"({"components": [{"type": "Gauge", "level": -9.3e18}]})",
         "Bad.prefab: /components/0/level: integer -9.3e+18 out of range"},
        {R"({"components": [{"type": "Gauge", "tick": 256}]})",
         "Bad.prefab: /components/0/tick: integer 256 out of range"},
        {R"({"components": [{"type": "Gauge", "tick": -1}]})", "Bad.prefab: /components/0/tick: integer -1"},
        {R"({"components": [{"type": "Gauge", "small": 300}]})",
         "Bad.prefab: /components/0/small: integer 300 out of range"},
        {R"({"layer": 1e20})", "Bad.prefab: /layer: integer 1e+20 out of range"},
        // Coordinates beyond any level or screen.
        {R"({"position": [1e30, 0, 0]})", "Bad.prefab: /position/0: coordinate 1e+30 is out of range"},
        {R"({"scale": 1e6})", "Bad.prefab: /scale: coordinate 1e+06 is out of range"},
        {R"({"scale": [1, -2e5, 1]})", "Bad.prefab: /scale/1: coordinate -200000 is out of range"},
        {R"({"components": [{"type": "Gauge", "spot": [0, 100001]}]})",
         "Bad.prefab: /components/0/spot/1: coordinate 100001 is out of range"},
    };
    ExpectErrors(cases, [&](const std::string& j) { return TemplateError(j); });
}

TEST_F(BadValues, ValuesOfTheWrongTypeAreErrorsAtTheirPath)
{
    // The override cases need a template that loads, otherwise the error would be about the
    // template and not about the override.
    Write("Two.prefab", R"({"name": "Two", "components": [{"type": "Gauge"}, {"type": "Gauge"}]})");
    const std::vector<Case> cases = {
        {R"({"name": 5})", "Bad.prefab: /name: expected a string, got an integer"},
        {R"({"active": "yes"})", "Bad.prefab: /active: expected true or false, got a string"},
        {R"({"position": {"x": 1}})", "Bad.prefab: /position: expected an array of 2 to 3 numbers"},
        {R"({"rotation": [0, "z", 0]})", "Bad.prefab: /rotation/1: expected a number, got a string"},
        {R"({"scale": null})", "Bad.prefab: /scale: expected an array of 2 to 3 numbers"},
        {R"({"components": [{"type": "Gauge", "level": 1.5}]})",
         "Bad.prefab: /components/0/level: expected an integer, got a number"},
        {R"({"components": [{"type": "Gauge", "other": {"ref": 5}}]})",
         "Bad.prefab: /components/0/other: expected a reference"},
        {R"({"components": [{"type": "Gauge", "other": {"ref": "", "component": 3}}]})",
         "Bad.prefab: /components/0/other: \"component\" must be a type name"},
        {R"({"components": [{"type": "Gauge", "other": {"ref": "", "component": "Gauge#x"}}]})",
         "Bad.prefab: /components/0/other: bad component \"Gauge#x\""},
        {R"({"components": [{"type": "Gauge", "other": {"ref": "", "component": "Gauge#99999999999"}}]})",
         "Bad.prefab: /components/0/other: bad component"},
        {R"({"children": [{"template": "Two.prefab", "overrides": {"": {"Gauge#-1": {}}}}]})",
         "Bad.prefab: /children/0/overrides//Gauge#-1: bad component \"Gauge#-1\""},
        {R"({"children": [{"template": 7}]})", "Bad.prefab: /children/0/template: expected a string"},
        {R"({"children": [{"template": "Two.prefab", "overrides": []}]})",
         "Bad.prefab: /children/0/overrides: \"overrides\" must be an object"},
        {R"({"components": {"type": "Gauge"}})", "Bad.prefab: /components: \"components\" must be an array"},
        {R"({"components": [{"type": ["Gauge"]}]})", "Bad.prefab: /components/0: a component needs \"type\""},
        {R"({"children": "none"})", "Bad.prefab: /children: \"children\" must be an array"},
        {R"([1, 2])", "Bad.prefab: /: expected an object node, got an array"},
    };
    ExpectErrors(cases, [&](const std::string& j) { return TemplateError(j); });
}

TEST_F(BadValues, DeepTreesAreRefusedBeforeAnythingWalksThem)
{
    const std::string deep64 = NestedChildren(63); // the leaf is on the 64th level
    // Only the start of the path is compared, because the place where a deep text is given up
    // depends on which limit stops it.
    const std::vector<Case> cases = {
        // Far too deep for the compiler's recursion: refused while the text is read.
        {NestedChildren(3000), "Bad.prefab: /children/0"},
        {NestedChildren(100000), "Bad.prefab: /children/0"},
        {std::string(200000, '[') + std::string(200000, ']'), "Bad.prefab: /0/0/0/0"},
        // Deep enough to be read, too deep for a scene.
        {NestedChildren(64), "Bad.prefab: /children/0"},
    };
    ExpectErrors(cases, [&](const std::string& j) { return TemplateError(j); });
    // Two limits are told apart by their wording. 3000 wraps break the limit on nested JSON
    // values, which applies while reading.
    EXPECT_NE(TemplateError(NestedChildren(3000)).find("values nest deeper than 256 levels"),
              std::string::npos);
    // 64 wraps make 65 objects with 64 arrays between them, 129 nested values. That passes the
    // limit of 256 for reading and fails only the limit of 64 for objects.
    EXPECT_NE(TemplateError(NestedChildren(64)).find("objects nest deeper than 64 levels"),
              std::string::npos);

    Write("Deep64.prefab", deep64);
    ke::AssetHandle<ke::Template> ok = loader().Load<ke::Template>("Deep64.prefab");
    ASSERT_TRUE(ok) << "64 levels are allowed";
    EXPECT_EQ(ok->depth(), 64);
    ke::GameObject* go = ke::Instantiate(ok);
    ASSERT_NE(go, nullptr);
    // Starts at 1 for the root, then follows the first child down 63 steps, so the instantiated
    // tree is shown to keep every level.
    int levels = 1;
    for (ke::Transform* t = go->transform(); t->childCount() > 0; t = t->GetChild(0)) ++levels;
    EXPECT_EQ(levels, 64);
}

TEST_F(BadValues, NestedTemplatesCountTheirDepthInTheirHost)
{
    Write("Tall.prefab", NestedChildren(39)); // 40 levels
    // The nested template takes the place of the leaf, so depths add up: 24 wraps and 40 levels
    // make 64, just allowed, while 25 and 40 make 65. Each file alone is far below the limit, so
    // only counting across files can refuse the second.
    Write("Host.prefab", NestedChildren(24, R"({"template": "Tall.prefab"})"));
    Write("TooTall.prefab", NestedChildren(25, R"({"template": "Tall.prefab"})"));
    std::string err;
    EXPECT_TRUE(loader().TryLoad<ke::Template>("Host.prefab", err)) << err;
    EXPECT_FALSE(loader().TryLoad<ke::Template>("TooTall.prefab", err));
    // rfind from position 0 tests the start of the message. It must name the host that was loaded
    // and a path within it, not Tall.prefab, which is valid on its own.
    EXPECT_EQ(err.rfind("TooTall.prefab: /children/0/children/0", 0), 0u) << err;
    EXPECT_NE(err.find("objects nest deeper than 64 levels"), std::string::npos) << err;
}

TEST_F(BadValues, TablesReportTheSameWay)
{
    // Tables share the number, type and depth checks of templates. The 300 wraps exceed 256 nested
    // values even though Row has no "children" field. The last text is 22 bytes long and lacks its
    // closing brace, so the error is at byte 23, just past the end.
    const std::vector<Case> cases = {
        {R"({"key": "a", "speed": 1e309})",
         "Cfg/Row.json: /speed: number 1e309 is beyond the range of a float"},
        {R"({"rows": [{"gold": 1e10}]})", "Cfg/Row.json: /rows/0/gold: integer 1e+10 out of range"},
        {R"({"rows": [{}, {"at": [0, 0, 1e9]}]})",
         "Cfg/Row.json: /rows/1/at/2: coordinate 1e+09 is out of range"},
        {R"({"rows": [{"key": ["a"]}]})", "Cfg/Row.json: /rows/0/key: expected a string, got an array"},
        {R"({"rows": {"key": "a"}})", "Cfg/Row.json: /rows: expected an array, got an object"},
        {R"({"rows": [)" + NestedChildren(300) + "]}", "Cfg/Row.json: /rows/0/children/0"},
        {R"({"key": "a", "gold": 1)", "Cfg/Row.json: /: JSON syntax error at byte 23"},
    };
    ExpectErrors(cases,
                 [&](const std::string& j)
                 {
                     Write("Cfg/Row.json", j);
                     // A fresh row for each case, so nothing read from an earlier text carries
                     // over.
                     Row row;
                     std::string err;
                     // The return value is checked here because the shared loop sees only the
                     // message.
                     EXPECT_FALSE(ke::LoadJsonAsset(loader(), "Cfg/Row.json", row, err));
                     return err;
                 });
}

} // namespace
