/*
 * Checks the script language that plays input and expectations against a game, first as text and
 * then as running steps. The parser tests mostly compare whole messages, with the file name, the
 * line and the command as written. The run tests parse a script, hand it to a ScriptRunner and
 * alternate its steps with frames until it is done or fails. Objects spawned by one script stay in
 * the scene for the next scripts of the same test.
 */
#include "engine/app/script.h"
#include "engine/assets/template.h"
#include "fixture/click_counter.h"
#include "ui_fixture.h"

using namespace ke;

namespace
{

struct ParseCase
{
    const char* text;
    const char* error; // "" when it parses
};

} // namespace

TEST(Script, ParseNamesTheLineOfEachError)
{
    const ParseCase cases[] = {
        {"# only a comment\n\n  wait 1\n", ""},
        {"wait 0\nclick A\nclick-path a/b\ndrag 1 2 3 4 0.5\nkey esc\nexpect-state Hall\nexpect-text T a b\n"
         "expect-active X\nexpect-inactive X\nscreenshot x.png\nspawn Assets/x.prefab\n",
         ""},
        {"wait\n", "s.txt:1: 'wait': expected wait SECONDS"},
        {"wait 1\nwait -1\n", "s.txt:2: 'wait -1': SECONDS must be a number >= 0"},
        {"\n\nfly away\n", "s.txt:3: unknown command 'fly'"},
        {"drag 1 2 3 x 1\n", "s.txt:1: 'drag 1 2 3 x 1': expected drag X0 Y0 X1 Y1 SECONDS with numbers"},
        {"drag 1 2 3\n", "s.txt:1: 'drag 1 2 3': expected drag X0 Y0 X1 Y1 SECONDS"},
        {"key Hyper\n", "s.txt:1: 'key Hyper': unknown key 'Hyper'"},
        {"click a b\n", "s.txt:1: 'click a b': expected click NAME"},
    };
    for (const ParseCase& c : cases)
    {
        SCOPED_TRACE(c.text);
        Script s;
        std::string error;
        // An empty expected message means that the parse must succeed, and the next check then
        // wants the error string left empty.
        EXPECT_EQ(Script::Parse(c.text, "s.txt", s, error), *c.error == 0);
        EXPECT_EQ(error, c.error);
    }
    Script s;
    std::string error;
    EXPECT_FALSE(Script::Load("/nonexistent/x.script", s, error));
    EXPECT_EQ(error, "/nonexistent/x.script: cannot read the script");
}

// A wait too long to count in frames used to wrap around to no wait at all.
TEST(Script, NumbersBeyondWhatARunCountsAreErrors)
{
    // Both limits are inclusive: 10000000 seconds and 100000 either way still parse. 1e39 is
    // beyond a 32-bit float, whose largest value is about 3.4e38, and gets the same message as
    // inf, while 1e30 fits and is refused as too large.
    const ParseCase cases[] = {
        {"wait 10000000\n", ""},
        {"wait 40000000\n", "s.txt:1: 'wait 40000000': SECONDS must be at most 10000000"},
        {"wait 1e30\n", "s.txt:1: 'wait 1e30': SECONDS must be at most 10000000"},
        {"wait inf\n", "s.txt:1: 'wait inf': SECONDS must be a number >= 0"},
        {"wait nan\n", "s.txt:1: 'wait nan': SECONDS must be a number >= 0"},
        {"wait 1e39\n", "s.txt:1: 'wait 1e39': SECONDS must be a number >= 0"},
        {"drag 0 0 100000 -100000 1\n", ""},
        {"\ndrag 0 0 1e6 0 1\n", "s.txt:2: 'drag 0 0 1e6 0 1': coordinates must be within 100000 either way"},
        {"drag -1e30 0 1 0 1\n",
         "s.txt:1: 'drag -1e30 0 1 0 1': coordinates must be within 100000 either way"},
        {"drag 0 0 1 1 5e7\n", "s.txt:1: 'drag 0 0 1 1 5e7': SECONDS must be at most 10000000"},
        {"drag 0 0 1 1 inf\n", "s.txt:1: 'drag 0 0 1 1 inf': expected drag X0 Y0 X1 Y1 SECONDS with numbers"},
    };
    for (const ParseCase& c : cases)
    {
        SCOPED_TRACE(c.text);
        Script s;
        std::string error;
        EXPECT_EQ(Script::Parse(c.text, "s.txt", s, error), *c.error == 0);
        EXPECT_EQ(error, c.error);
    }
}

TEST(Script, AFolderIsNotAnEmptyScript)
{
    Script s;
    std::string error;
    const std::string dir = ::testing::TempDir();
    // Read as text, a folder could pass for a script without commands, which would succeed without
    // checking anything.
    EXPECT_FALSE(Script::Load(dir, s, error));
    EXPECT_EQ(error, dir + ": is a folder, not a script");
}

struct ScriptRunTest : kt::UiTest
{
    void SetUp() override
    {
        // The types must be registered before a script spawns a prefab that uses them. The loader
        // set below makes spawn paths resolve in the test's own asset folder.
        kt::RegisterUiFixtureTypes();
        h.game().SetService(std::make_unique<AssetLoader>(KEST_UI_TEST_DIR "/assets"));
    }
    /// Runs a script to its end like the run loop does; returns the frames it took.
    int Run(const std::string& text, ScriptRunner::Status want = ScriptRunner::Status::Done)
    {
        Script s;
        std::string error;
        // EXPECT and not ASSERT, because a failing ASSERT returns without a value, which a
        // function returning int cannot do.
        EXPECT_TRUE(Script::Parse(text, "t.script", s, error)) << error;
        runner = std::make_unique<ScriptRunner>(h.game(), std::move(s));
        int frames = 0;
        ScriptRunner::Status st;
        // A frame runs only after a step that reports Running, so steps that finish at once cost
        // no frames and the last Step is not counted. The cap ends a script that never finishes;
        // its status is then still Running and the check below fails.
        while ((st = runner->Step()) == ScriptRunner::Status::Running && frames < 10000)
        {
            h.RunFrames(1);
            ++frames;
        }
        EXPECT_EQ(st, want) << runner->error();
        return frames;
    }
    // Kept after Run returns so that tests can read its error. The next Run replaces it.
    std::unique_ptr<ScriptRunner> runner;
};

TEST_F(ScriptRunTest, TheLongestWaitStillWaits)
{
    Script s;
    std::string error;
    // At 60 frames per second this is 600,000,000 frames, which fits a 32-bit int; 40000000
    // seconds would need 2,400,000,000 and would not.
    ASSERT_TRUE(Script::Parse("wait 10000000\nwait 0\n", "t.script", s, error)) << error;
    ScriptRunner r(h.game(), std::move(s));
    // Stepped by hand, as Run would go on to its cap and report a failure.
    for (int i = 0; i < 100; ++i)
    {
        ASSERT_EQ(r.Step(), ScriptRunner::Status::Running);
        EXPECT_EQ(r.line(), 1);
        h.RunFrames(1);
    }
}

TEST_F(ScriptRunTest, StepsTakeTheirFramesAndDriveTheRealUi)
{
    // 0.5 s is 30 frames; the spawn adds none.
    EXPECT_EQ(Run("spawn Assets/Tests/UI/ClickText.prefab\nwait 0.5\n"), 30);
    EXPECT_EQ(ui.Text("Status"), "Ready");
    EXPECT_EQ(Run("click BtnHit\nexpect-text Status Clicked 1\n"), 2);
    // 0.2 s is 12 frames, and the drag takes two more. The text shows the distance, 300 - 100 =
    // 200, and the quotes are not part of the expected text.
    EXPECT_EQ(Run("drag 540 100 540 300 0.2\nexpect-text Status \"Dragged 200\"\n"), 12 + 2);
    EXPECT_EQ(
        Run("key Escape\nexpect-text Status Back\nexpect-inactive Nothing\n", ScriptRunner::Status::Failed),
        2);
    // An object that does not exist does not count as inactive, so a misspelt name cannot pass.
    EXPECT_EQ(runner->error(), "t.script:3: expect-inactive Nothing: no object 'Nothing'");
    Run("expect-text Status Clicked 9\n", ScriptRunner::Status::Failed);
    EXPECT_EQ(runner->error(),
              "t.script:1: expect-text Status Clicked 9: the text reads \"Back\", not \"Clicked 9\"");
    Run("wait 0.1\nexpect-active BtnHidden\nexpect-inactive Status\n", ScriptRunner::Status::Failed);
    EXPECT_EQ(runner->error(), "t.script:3: expect-inactive Status: 'ClickText(Clone)/Status' is active");
}

TEST_F(ScriptRunTest, StatesComeFromRegisteredChecks)
{
    std::string state = "Hall";
    // The check reads the local state by reference, so changing it between runs changes the
    // verdict without registering again. The detail ends up in parentheses in the failure message.
    h.game().Service<ScriptChecks>().Register("Hall",
                                              [&](std::string& detail)
                                              {
                                                  detail = "in " + state;
                                                  return state == "Hall";
                                              });
    Run("expect-state Hall\n");
    state = "Play";
    Run("expect-state Hall\n", ScriptRunner::Status::Failed);
    EXPECT_EQ(runner->error(), "t.script:1: expect-state Hall: the game is not in state 'Hall' (in Play)");
    // A name nobody registered gets its own error, which lists the known ones, so it is not
    // mistaken for a check that said no.
    Run("expect-state Loading\n", ScriptRunner::Status::Failed);
    EXPECT_EQ(runner->error(), "t.script:1: expect-state Loading: unknown state 'Loading' (known: Hall)");
}

TEST_F(ScriptRunTest, MissingOrCoveredTargetsFail)
{
    Run("spawn Assets/Tests/UI/ClickText.prefab\nwait 0.1\n");
    Run("click Nobody\n", ScriptRunner::Status::Failed);
    EXPECT_EQ(runner->error(), "t.script:1: click Nobody: no active object named 'Nobody'");
    Run("click Status\n", ScriptRunner::Status::Failed);
    EXPECT_EQ(runner->error(), "t.script:1: click Status: 'ClickText(Clone)/Status' takes no clicks");
    // Once inactive, the button is reported just like a name that does not exist.
    scene().Find("BtnHit")->SetActive(false);
    Run("click BtnHit\n", ScriptRunner::Status::Failed);
    EXPECT_EQ(runner->error(), "t.script:1: click BtnHit: no active object named 'BtnHit'");
    Run("spawn Assets/Tests/UI/Missing.prefab\n", ScriptRunner::Status::Failed);
    // Compares the message only up to this point; what follows is left open.
    EXPECT_NE(runner->error().find("t.script:1: spawn Assets/Tests/UI/Missing.prefab: cannot instantiate"),
              std::string::npos);
}
