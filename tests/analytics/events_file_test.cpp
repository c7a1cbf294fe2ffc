// The SDK stand-in's events file: one JSON line per record, appended across runs, rotated by size;
// a file that cannot be written is reported once and play goes on.
#include <filesystem>
#include <fstream>

#include "analytics_fixture.h"

namespace kat
{

namespace fs = std::filesystem;

namespace
{

/// An SDK over `settings`, initialised.
std::unique_ptr<ksdk::AnalyticsSdk> ReadySdk(const ksdk::AnalyticsSettings& settings)
{
    // LogAppEvent returns false until FinishInit has run, so both calls are needed before
    // LogNumbered can pass.
    auto sdk = std::make_unique<ksdk::AnalyticsSdk>(settings);
    sdk->Init({});
    sdk->FinishInit();
    return sdk;
}

// Both ends are included: 4 to 6 logs three events, with i as the text "4", "5" and "6".
void LogNumbered(ksdk::AnalyticsSdk& sdk, int from, int to)
{
    for (int i = from; i <= to; ++i)
        ASSERT_TRUE(sdk.LogAppEvent("E", std::nullopt, {{"i", std::to_string(i)}}));
}

} // namespace

TEST(EventsFile, RunsAppendToOneFileWithTheirOwnSessionsAndOnePlayer)
{
    kt::Harness h;
    ScratchDir dir("append");
    const auto settings = ksdk::AnalyticsSettings::InFolder(dir.path().string());
    // Kept outside the loop because each run's SDK is destroyed at the end of its pass, and the
    // second run is compared with the first.
    std::string first, player;
    for (int run = 0; run < 2; ++run)
    {
        auto sdk = ReadySdk(settings);
        // Run 0 logs 1 to 3 and run 1 logs 4 to 6, so i counts on across runs.
        LogNumbered(*sdk, run * 3 + 1, run * 3 + 3);
        if (run == 0)
        {
            sdk->Flush(); // written before the run ends
            EXPECT_EQ(ReadRecords(settings.eventsFile).size(), 3u);
            first = sdk->sessionId();
            player = sdk->playerId();
        }
        else
        {
            EXPECT_NE(sdk->sessionId(), first);
            EXPECT_EQ(sdk->playerId(), player);
        }
    }
    auto records = ReadRecords(settings.eventsFile);
    ASSERT_EQ(records.size(), 6u);
    for (size_t i = 0; i < records.size(); ++i)
    {
        // For i = 3, the first record of the second run, this expects the parameter "4", seq 3 % 3
        // + 1 = 1 and a session other than the first: seq restarts with each session while the
        // player stays.
        EXPECT_EQ(records[i].params["i"], std::to_string(i + 1));
        EXPECT_EQ(records[i].seq, i % 3 + 1);
        EXPECT_EQ(records[i].session == first, i < 3);
        EXPECT_EQ(records[i].player, player);
    }
}

TEST(EventsFile, RotationKeepsTheNewestFilesAndEveryLineWhole)
{
    kt::Harness h;
    ScratchDir dir("rotate");
    auto settings = ksdk::AnalyticsSettings::InFolder(dir.path().string());
    // With two kept files beside the current one, at most three exist, each held to 4000 bytes.
    settings.rotateBytes = 4000;
    settings.keptFiles = 2;
    {
        // The inner block destroys the SDK before the files are examined, so nothing is still
        // being written.
        auto sdk = ReadySdk(settings);
        // Flushed in small steps, so the file passes its size many times.
        for (int i = 1; i <= 200; i += 10)
        {
            // Twenty batches of ten, from 1 to 10 up to 191 to 200, each flushed on its own.
            LogNumbered(*sdk, i, i + 9);
            sdk->Flush();
        }
    }
    const fs::path current = settings.eventsFile;
    const fs::path one = dir.path() / "events.1.jsonl", two = dir.path() / "events.2.jsonl";
    EXPECT_FALSE(fs::exists(dir.path() / "events.3.jsonl"));
    std::vector<ksdk::AnalyticsRecord> all;
    // Oldest first: a higher number means an older file, and the seq check below relies on this
    // order across file borders.
    for (const fs::path& f : {two, one, current})
    {
        ASSERT_TRUE(fs::exists(f)) << f;
        EXPECT_LE(fs::file_size(f), settings.rotateBytes) << f;
        for (auto& r : ReadRecords(f)) all.push_back(r);
    }
    // The three files hold the newest records, contiguous and in order, up to the last.
    ASSERT_FALSE(all.empty());
    EXPECT_EQ(all.back().params["i"], "200");
    // One session wrote everything, so a lost line at a rotation would show as a gap. The first
    // seq is left unchecked, since older records may have been rotated away.
    for (size_t i = 1; i < all.size(); ++i) EXPECT_EQ(all[i].seq, all[i - 1].seq + 1);
}

TEST(EventsFile, AFileThatCannotBeWrittenIsReportedOnceAndRecordsGoOn)
{
    ScratchDir dir("unwritable");
    std::ofstream(dir.path() / "plain-file") << "x";
    struct Case
    {
        std::string path, says;
    };
    // Two different failures: a path below a regular file cannot be opened, while Linux's
    // /dev/full opens but refuses each write for lack of space.
    const Case cases[] = {
        {(dir.path() / "plain-file" / "events.jsonl").string(), "cannot open"},
        {"/dev/full", "No space left on device"},
    };
    for (const Case& c : cases)
    {
        // A new harness per case starts the log counts afresh; a shared log would reach 2 in the
        // second case.
        kt::Harness h;
        ksdk::AnalyticsSettings settings;
        settings.eventsFile = c.path;
        auto sdk = ReadySdk(settings);
        for (int round = 0; round < 3; ++round)
        {
            // Three rounds of logging, flushing and polling give the same failure repeated chances
            // to be reported, which makes the count of 1 below meaningful.
            LogNumbered(*sdk, round * 5 + 1, round * 5 + 5);
            sdk->Flush();
            sdk->Poll();
        }
        EXPECT_EQ(h.log().Count("analytics: "), 1u) << c.path;
        EXPECT_EQ(h.log().Count(c.says), 1u) << c.path;
        EXPECT_TRUE(sdk->LogAppEvent("StillThere", std::nullopt, {})) << c.path;
        // Closing must not add a second report either, so the count is taken again afterwards.
        sdk->Close();
        EXPECT_EQ(h.log().Count("analytics: "), 1u) << c.path;
    }
}

} // namespace kat
