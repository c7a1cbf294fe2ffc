// A game killed at any moment keeps every value whose set had returned.
#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/storage/prefs.h"
#include "engine/storage/sqlite_store.h"
#include "storage_test_util.h"
#include "support/harness.h"

namespace
{

using ke::Prefs;
using ke::SqlitePrefsStore;

// The child: writes without end and reports each finished step on `fd`. Every 10th step also moves a
// pair of keys together in a batch. Exit codes tell what went wrong.
[[noreturn]] void WriteUntilKilled(const std::string& path, const std::string& prefix, int fd)
{
    auto store = SqlitePrefsStore::Open(path);
    if (!store) _exit(2);
    Prefs prefs(std::move(store));
    for (int i = 0;; ++i)
    {
        if (!prefs.SetInt(ke::Str(prefix, i), i * 7)) _exit(3);
        if (!prefs.SetString(ke::Str(prefix, "s", i), ke::Str("value ", i, " it's"))) _exit(3);
        if (i % 10 == 0 && !prefs.Batch(
                               [&]
                               {
                                   prefs.SetInt(prefix + "pairA", i);
                                   prefs.SetInt(prefix + "pairB", i);
                               }))
            _exit(4);
        if (write(fd, &i, sizeof i) != ssize_t(sizeof i)) _exit(5);
    }
}

/// Kills and reaps the child however the test leaves.
struct Child
{
    pid_t pid = -1;
    int status = 0;
    void Kill()
    {
        if (pid <= 0) return;
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        pid = -1;
    }
    ~Child() { Kill(); }
};

// Returns the last step the child reported before it was killed after `killAfter` steps; -1 on failure.
int RunAndKill(const std::string& path, const std::string& prefix, int killAfter, int& childStatus)
{
    int fds[2];
    if (pipe(fds) != 0) return -1;
    Child child;
    child.pid = fork();
    if (child.pid == 0)
    {
        close(fds[0]);
        WriteUntilKilled(path, prefix, fds[1]);
    }
    close(fds[1]);
    int last = -1, value = 0;
    size_t got = 0;
    char* bytes = reinterpret_cast<char*>(&value);
    for (;;)
    {
        ssize_t n = read(fds[0], bytes + got, sizeof value - got);
        if (n <= 0) break; // the child is gone and every report is read
        got += size_t(n);
        if (got < sizeof value) continue;
        got = 0;
        last = value;
        if (last + 1 >= killAfter && child.pid > 0) kill(child.pid, SIGKILL);
    }
    close(fds[0]);
    child.Kill();
    childStatus = child.status;
    return last;
}

TEST(PrefsDurability, EveryReportedWriteSurvivesSigkill)
{
    kt::TempDir dir;
    std::string path = dir.File("prefs.db");
    // Kill after a few, a few hundred and a few thousand steps: early, and around log checkpoints.
    const int killAfter[] = {3, 300, 3000};
    int lastOf[3] = {};
    for (int round = 0; round < 3; ++round)
    {
        int status = 0;
        lastOf[round] = RunAndKill(path, ke::Str("r", round, "_"), killAfter[round], status);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the child stopped by itself (exit " << (WIFEXITED(status) ? WEXITSTATUS(status) : -1) << ")";
        ASSERT_GE(lastOf[round] + 1, killAfter[round]);
    }

    kt::Harness h;
    Prefs prefs(SqlitePrefsStore::Open(path));
    for (int round = 0; round < 3; ++round)
    {
        std::string prefix = ke::Str("r", round, "_");
        for (int i = 0; i <= lastOf[round]; ++i)
        {
            ASSERT_EQ(prefs.GetInt(ke::Str(prefix, i), -1), i * 7) << prefix << i;
            ASSERT_EQ(prefs.GetString(ke::Str(prefix, "s", i)), ke::Str("value ", i, " it's")) << prefix << i;
        }
        int a = prefs.GetInt(prefix + "pairA", -1);
        EXPECT_EQ(a, prefs.GetInt(prefix + "pairB", -2)) << "a batch lands whole or not at all";
        EXPECT_GE(a, lastOf[round] / 10 * 10);
    }
    EXPECT_TRUE(h.log().records().empty()) << "a killed writer leaves no damage behind";
    EXPECT_TRUE(dir.Entries("prefs.db.corrupt-").empty());
}

} // namespace
