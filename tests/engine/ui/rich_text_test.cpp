#include <gtest/gtest.h>

#include "engine/ui/rich_text.h"

using namespace ke;

namespace
{

constexpr Color kBase{1, 1, 1, 0.5f};
constexpr Color kRed{1, 0, 0, 0.5f}; // tag colours take the base alpha
constexpr Color kBlue{0, 0, 1, 0.5f};

struct RichCase
{
    const char* text;
    std::vector<RichTextRun> runs;
};

} // namespace

TEST(RichText, RunsNestingAndLiteralBadTags)
{
    const RichCase cases[] = {
        {"plain", {{"plain", kBase, false}}},
        {"a<color=#FF0000>b</color>c", {{"a", kBase, false}, {"b", kRed, true}, {"c", kBase, false}}},
        // Nested: the inner colour wins until its close, then the outer one resumes.
        {"<color=#FF0000>r<color=#0000FF>b</color>r</color>",
         {{"r", kRed, true}, {"b", kBlue, true}, {"r", kRed, true}}},
        // Lower-case hex and an explicit alpha (multiplied by the base alpha).
        {"<color=#ff000080>x</color>", {{"x", {1, 0, 0, 128 / 255.0f * 0.5f}, true}}},
        // Malformed tags and tags without a partner stay in the text as written.
        {"<color=#GG0000>x</color>", {{"<color=#GG0000>x</color>", kBase, false}}},
        {"<color=red>x</color>", {{"<color=red>x</color>", kBase, false}}},
        {"<color=#FF0000>open", {{"<color=#FF0000>open", kBase, false}}},
        {"close</color>", {{"close</color>", kBase, false}}},
        {"a < b > c", {{"a < b > c", kBase, false}}},
        {"<b>bold</b>", {{"<b>bold</b>", kBase, false}}},
        {"<color=#FF0000>a</color></color>", {{"a", kRed, true}, {"</color>", kBase, false}}},
        {"<color=#FF0000><color=#0000FF>b</color>", {{"<color=#FF0000>", kBase, false}, {"b", kBlue, true}}},
        {"<color=#FF0000></color>", {}},
        // The guide format: "[word]" parts become red.
        {"Drag <color=#FF0000>back</color> to aim",
         {{"Drag ", kBase, false}, {"back", kRed, true}, {" to aim", kBase, false}}},
    };
    for (const RichCase& c : cases)
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseRichText(c.text, kBase), c.runs);
    }
    EXPECT_EQ(StripRichText("a<color=#FF0000>b<color=#00FF00>c</color></color><color=#1>d"),
              "abc<color=#1>d");
}
