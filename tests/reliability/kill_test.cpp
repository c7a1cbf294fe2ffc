// The game killed with SIGKILL at random moments of play — a level won and its gold credited, a key
// taken, the default items unlocked, the settings toggled — over the device's SQLite store. After each
// kill the file passes SQLite's integrity check, holds exactly what the game had stored before the kill
// (every transaction whole or not at all, none that had landed lost), and the game restarts into a
// consistent state: the gold is what the wins earned, no level is past the furthest, and a key taken
// is a key held.
//
// KEST_KILL_ROUNDS sets how many kills the long test makes (20 by default; docs/arch/storage.md gives
// the command for 1,000).
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <poll.h>
#include <random>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

#include "data/stored_keys.h"
#include "engine/storage/sqlite_store.h"
#include "game/start_level.h"
#include "interfaces/flow_screens.h"
#include "items/gold_item.h"
#include "level_fixture.h"
#include "write_log.h"

namespace krt
{

namespace fs = std::filesystem;

/// A drag that wins each of the first three shipped levels (level 3 carries a key in this test's table).
struct Win
{
    int level;
    float dx, dy;
};
constexpr Win kWins[] = {{1, -150, -120}, {2, -120, -120}, {3, -125, -215}};

/// How a round ends: at the n-th store change, at the first change of a key, after some time, or not.
struct Kill
{
    int atChange = 0;
    std::string atKey;
    double afterSeconds = -1;
};

struct Round
{
    std::vector<std::string> lines;
    int status = 0;
    double seconds = 0;
    bool Killed() const { return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL; }
};

/// Decoded int of a stored value ("0:<n>"), or `def`.
int IntOf(const std::map<std::string, std::string>& rows, std::string_view key, int def = 0)
{
    auto it = rows.find(std::string(key));
    if (it == rows.end() || it->second.rfind("0:", 0) != 0) return def;
    return std::stoi(it->second.substr(2));
}

class KillTest : public klt::LevelTest
{
protected:
    KillTest() : klt::LevelTest(KEST_RELIABILITY_TEST_ASSETS)
    {
        db = (root.parent_path() / (root.filename().string() + "_prefs.db")).string();
        FreshStore();
    }
    ~KillTest() override { RemoveStore(); }

    void RemoveStore()
    {
        for (const char* suffix : {"", "-wal", "-shm", "-journal"}) fs::remove(db + suffix);
    }
    void FreshStore()
    {
        RemoveStore();
        stored.clear();
    }

    // [SECTION] The child: plays until it is killed

    void Say(int fd, const std::string& line)
    {
        std::string msg = line + "\n";
        if (write(fd, msg.data(), msg.size()) != ssize_t(msg.size())) _exit(20);
    }

    [[noreturn]] void Play(int fd, const Kill& kill)
    {
        auto file = ke::SqlitePrefsStore::Open(db);
        if (!file) _exit(10);
        auto store = std::make_unique<ReportingStore>(std::move(file), fd, kill.atChange, kill.atKey);
        ReportingStore* reporting = store.get();
        h.game().SetService(std::make_unique<ke::Prefs>(std::move(store)));
        Boot();
        if (!kest::GameMain::Ins()) _exit(11);
        // What the restarted game reads, before it plays.
        kest::GameTables& t = gm().tables;
        Say(fd, ke::Str("B ", t.userCfg.VictoryCoinNum, " ", t.userCfg.Gold(), " ", t.userCfg.Key(), " ",
                        t.taskCfg.CurrentTaskIndex(), " ", t.taskCfg.BiggestLevel(), " ",
                        t.taskCfg.taskStructs[2].isKeyOut()));
        h.RunSeconds(0.3); // the default items are unlocked 0.2 s after the start
        ToggleSettings();
        for (const Win& w : kWins)
        {
            // The gate is by the game's own state: a failed expectation of the parent's is in this
            // process's copy of the test as well.
            std::string why;
            if (!kest::StartLevel(kest::GameMode::Main, w.level, why)) _exit(12);
            if (!RunUntil([this] { return gm().gameStatus() == kest::GameStatus::Play && CanAim(); }, 6))
                _exit(12);
            Say(fd, ke::Str("P ", w.level, " ", CoinsInLevel()));
            DragBy(w.dx, w.dy);
            bool over =
                RunUntil([this] { return gm().UIMgr->GetUIByPath(kest::ui_paths::UIOver) != nullptr; }, 14);
            if (!over || t.taskCfg.curStarCount <= 0)
            {
                std::fprintf(stderr, "level %d was not won (state %s)\n", w.level,
                             kest::GameStatusName(gm().gameStatus()));
                _exit(12);
            }
            Say(fd, ke::Str("V ", w.level));
            h.RunSeconds(1.5); // the over screen's show
        }
        Say(fd, ke::Str("E ", reporting->changes()));
        _exit(0);
    }

    /// The gold the level's coins would credit, all picked up.
    int CoinsInLevel()
    {
        int sum = 0;
        for (kest::GoldItem* coin : h.scene().FindObjectsOfType<kest::GoldItem>())
            if (!coin->isDropCoin) sum += coin->goldOffset;
        return sum;
    }

    void ToggleSettings()
    {
        if (!ui.Click("Set")) _exit(13);
        h.RunSeconds(0.3);
        if (!ui.Click("MusicBtn") || !ui.Click("ShakeBtn") || !ui.Click("Set")) _exit(13);
    }

    // [SECTION] The parent: runs a child, kills it, checks what it left

    Round RunChild(const Kill& kill)
    {
        int fds[2];
        EXPECT_EQ(pipe(fds), 0);
        auto start = std::chrono::steady_clock::now();
        pid_t pid = fork();
        if (pid == 0)
        {
            close(fds[0]);
            Play(fds[1], kill);
        }
        close(fds[1]);
        Round r;
        std::string pending;
        bool sent = false;
        for (;;)
        {
            double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            if (kill.afterSeconds >= 0 && !sent && elapsed >= kill.afterSeconds)
                sent = ::kill(pid, SIGKILL) == 0;
            pollfd p{fds[0], POLLIN, 0};
            int wait = kill.afterSeconds >= 0 && !sent ? 1 : 1000;
            if (poll(&p, 1, wait) <= 0) continue;
            char buf[4096];
            ssize_t n = read(fds[0], buf, sizeof buf);
            if (n <= 0) break; // the child is gone and every report is read
            pending.append(buf, size_t(n));
            for (size_t nl; (nl = pending.find('\n')) != std::string::npos; pending.erase(0, nl + 1))
                r.lines.push_back(pending.substr(0, nl));
        }
        close(fds[0]);
        waitpid(pid, &r.status, 0);
        r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        return r;
    }

    /// Checks the store and the restart after `round`, then takes the store as the new "before".
    void Check(const Round& round, const std::string& what)
    {
        SCOPED_TRACE(what);
        // Killed before it made its file, the game left no store: an empty one.
        std::optional<std::map<std::string, std::string>> now = std::map<std::string, std::string>{};
        if (fs::exists(db) || !stored.empty())
        {
            ASSERT_EQ(IntegrityCheck(db), "ok");
            now = ReadStoreFile(db);
        }
        ASSERT_TRUE(now) << "the store cannot be read";
        WriteLog log = Replay(stored, round.lines);
        const bool whole = *now == log.landed || (log.open && *now == log.inFlight);
        ASSERT_TRUE(whole)
            << "the store holds neither what had landed nor that plus the transaction under way";
        CheckRestart(log.other);
        CheckGold(log.other, *now);
        CheckProgress(*now);
        EXPECT_TRUE(!fs::exists(db + ".corrupt-")) << "the store was set aside as damaged";
        stored = *now;
    }

    /// The restarted game read what the store held.
    void CheckRestart(const std::vector<std::string>& said)
    {
        for (const std::string& line : said)
        {
            if (line.rfind("B ", 0) != 0) continue;
            std::istringstream in(line.substr(2));
            int gold = -1, keys = -1, index = -1, biggest = -1, keyOut = -1;
            in >> victoryCoins >> gold >> keys >> index >> biggest >> keyOut;
            EXPECT_EQ(gold, IntOf(stored, kest::keys::Gold));
            EXPECT_LE(index, biggest) << "the current level is past the furthest";
            EXPECT_EQ(keys, keyOut) << "level 3's key is out " << keyOut << " time(s) but " << keys
                                    << " are held";
        }
    }

    /// Every win decided kept its gold, and no more gold came than the wins and the levels' coins: the
    /// last level played may have been won just before the kill.
    void CheckGold(const std::vector<std::string>& said, const std::map<std::string, std::string>& now)
    {
        int wins = 0, coins = 0;
        bool playing = false;
        for (const std::string& line : said)
        {
            if (line.rfind("P ", 0) == 0) playing = true, coins += std::stoi(line.substr(line.rfind(' ')));
            if (line.rfind("V ", 0) == 0) ++wins, playing = false;
        }
        int earned = IntOf(now, kest::keys::Gold) - IntOf(stored, kest::keys::Gold);
        EXPECT_GE(earned, wins * victoryCoins) << "gold of a decided win was lost";
        EXPECT_LE(earned, (wins + (playing ? 1 : 0)) * victoryCoins + coins)
            << earned << " gold for " << wins << " wins" << (playing ? " and one under way" : "") << " and "
            << coins << " gold in coins";
    }

    /// No level past the furthest, and the furthest no further than the levels won.
    void CheckProgress(const std::map<std::string, std::string>& now)
    {
        int index = IntOf(now, kest::keys::CurrentTaskIndex), biggest = IntOf(now, kest::keys::BiggestLevel);
        EXPECT_LE(index, biggest);
        EXPECT_LE(biggest, 3) << "only levels 1 to 3 are ever won here";
        const auto& rows = gm_rows();
        for (size_t i = 3; i < rows.size(); ++i) EXPECT_EQ(IntOf(now, rows[i]), 0) << rows[i] << " has stars";
    }

    const std::vector<std::string>& gm_rows()
    {
        static const std::vector<std::string> keys = []
        {
            std::vector<std::string> k;
            for (int i = 1; i <= 15; ++i) k.push_back(ke::Str("Task_", i < 10 ? "0" : "", i));
            return k;
        }();
        return keys;
    }

    std::string db;
    std::map<std::string, std::string> stored; ///< the store as the last check found it
    int victoryCoins = 0;                      ///< a win's gold, as the game read it
};

// A clean round first (it measures a round's changes and time), then kills at a random change or a
// random moment, alternately; every tenth round starts a new player.
TEST_F(KillTest, EveryKillLeavesAWholeStoreAndAConsistentRestart)
{
    const char* env = std::getenv("KEST_KILL_ROUNDS");
    const int target = env ? std::atoi(env) : 20;
    std::mt19937 rng(20270101);
    int kills = 0, byChange = 0, byTime = 0, clean = 0, rounds = 0, changes = 0;
    double seconds = 0;
    while (kills < target)
    {
        if (rounds % 10 == 0) FreshStore();
        Kill kill;
        if (changes > 0 && rounds % 2 == 1) kill.atChange = 1 + int(rng() % unsigned(changes));
        if (changes > 0 && rounds % 2 == 0) kill.afterSeconds = seconds * double(rng() % 1000) / 1000.0;
        Round r = RunChild(kill);
        ++rounds;
        if (r.Killed())
            ++kills, ++(kill.atChange ? byChange : byTime);
        else
        {
            ASSERT_TRUE(WIFEXITED(r.status) && WEXITSTATUS(r.status) == 0)
                << "the game stopped by itself (status " << r.status << ")";
            ++clean;
            for (const std::string& line : r.lines)
                if (line.rfind("E ", 0) == 0) changes = std::stoi(line.substr(2));
            seconds = r.seconds;
        }
        Check(r, ke::Str("round ", rounds, kill.atChange ? ke::Str(", killed at change ", kill.atChange) : "",
                         kill.afterSeconds >= 0 ? ke::Str(", killed after ", kill.afterSeconds, " s") : ""));
        if (HasFatalFailure()) return;
    }
    std::printf("kill test: %d rounds, %d kills (%d at a random change, %d at a random moment), %d clean; "
                "0 damaged stores, 0 inconsistent restarts\n",
                rounds, kills, byChange, byTime, clean);
}

// A kill just before the first write of each value a moment of play changes, then a restart that plays
// on: the moments that write several values must land them together.
TEST_F(KillTest, AKillBeforeAnyOneWriteLeavesAConsistentGame)
{
    const char* keys[] = {"Weapon_40",    "Guid_Main_1",     "Kest_IsMusic",          "Kest_IsHaptic",
                          "Gold",         "Task_01",         "isEnemyCountedTask_02", "CurrentTaskIndex",
                          "BiggestLevel", "isKeyOutTask_03", "9_Reward_Key"};
    for (const char* key : keys)
    {
        SCOPED_TRACE(key);
        FreshStore();
        Kill kill;
        kill.atKey = key;
        Round killed = RunChild(kill);
        ASSERT_TRUE(killed.Killed()) << "the game never wrote " << key;
        Check(killed, "killed");
        Round restarted = RunChild({});
        ASSERT_TRUE(WIFEXITED(restarted.status) && WEXITSTATUS(restarted.status) == 0);
        Check(restarted, "restarted");
    }
}

} // namespace krt
