// Start-up: `kest --headless --frames 1` timed from its spawn to its exit — the first hall frame with the
// program's start and its teardown around it — against a bare program that starts SDL and opens the
// same saved data with SQLite (the bench itself, run as `--bare FILE`). Each is the median of 21 runs
// after one untimed run; the last line is the ratio.
//
// Peak memory: with --window, kest plays window_play.script in a window (under Xvfb when there is no
// display and Xvfb is installed) and its peak resident set is printed, as the kernel counted it.
#include <SDL2/SDL.h>
#include <sqlite3.h>

#include <fcntl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace
{

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kRuns = 21;

struct Run
{
    double ms = 0;
    long maxRssKb = 0;
    int status = -1;
};

/// Spawns `args` with stdout and stderr to /dev/null (the game's lines are not the bench's) and waits.
Run Spawn(const std::vector<std::string>& args)
{
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t io;
    posix_spawn_file_actions_init(&io);
    posix_spawn_file_actions_addopen(&io, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&io, 2, "/dev/null", O_WRONLY, 0);
    Run r;
    auto start = Clock::now();
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &io, nullptr, argv.data(), environ) == 0)
    {
        rusage use{};
        wait4(pid, &r.status, 0, &use);
        r.ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        r.maxRssKb = use.ru_maxrss;
    }
    posix_spawn_file_actions_destroy(&io);
    return r;
}

bool Ok(const Run& r)
{
    return WIFEXITED(r.status) && WEXITSTATUS(r.status) == 0;
}

double MedianMs(const std::vector<std::string>& args, const char* what)
{
    Spawn(args); // the untimed first run: files into the page cache, the store made
    std::vector<double> ms;
    for (int i = 0; i < kRuns; ++i)
    {
        Run r = Spawn(args);
        if (!Ok(r))
        {
            std::fprintf(stderr, "bench_startup: %s failed (status %d)\n", what, r.status);
            std::exit(1);
        }
        ms.push_back(r.ms);
    }
    std::nth_element(ms.begin(), ms.begin() + kRuns / 2, ms.end());
    return ms[kRuns / 2];
}

/// The bare program: SDL's start and the store's open and read, as the game does them, and nothing else.
int Bare(const char* file)
{
    if (SDL_Init(SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) return 3;
    sqlite3* db = nullptr;
    int rows = 0;
    bool ok = sqlite3_open_v2(file, &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
              sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA quick_check;", nullptr, nullptr, nullptr) ==
                  SQLITE_OK &&
              sqlite3_exec(
                  db, "SELECT * FROM prefs",
                  [](void* n, int, char**, char**) { return ++*static_cast<int*>(n), 0; }, &rows,
                  nullptr) == SQLITE_OK;
    sqlite3_close(db);
    SDL_Quit();
    return ok ? 0 : 4;
}

std::string TempDir()
{
    std::string pattern = (fs::temp_directory_path() / "kest-startup-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::exit(1);
    return pattern;
}

/// Starts Xvfb on a free display and points DISPLAY at it; its pid, or -1.
pid_t StartXvfb()
{
    int fds[2];
    if (pipe(fds) != 0) return -1;
    pid_t pid = fork();
    if (pid == 0)
    {
        close(fds[0]);
        std::string fd = std::to_string(fds[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1080x1920x24", "-nolisten", "tcp",
               static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    char buf[16] = {};
    ssize_t n = read(fds[0], buf, sizeof buf - 1);
    close(fds[0]);
    if (n <= 0)
    {
        waitpid(pid, nullptr, 0);
        return -1;
    }
    std::string display = ":";
    for (ssize_t i = 0; i < n && buf[i] != '\n'; ++i) display += buf[i];
    setenv("DISPLAY", display.c_str(), 1);
    return pid;
}

int Window(const std::string& dir)
{
    pid_t xvfb = -1;
    if (!std::getenv("DISPLAY") && (xvfb = StartXvfb()) < 0)
    {
        std::fprintf(stderr, "bench_startup: no display and no Xvfb to start (apt-get install xvfb)\n");
        return 1;
    }
    setenv("SDL_AUDIODRIVER", "dummy", 0); // heard or not, the mixer's buffers count
    Run r = Spawn({KEST_PROGRAM, "--data-dir", dir + "/window", "--script", KEST_PLAY_SCRIPT});
    if (xvfb > 0) kill(xvfb, SIGTERM), waitpid(xvfb, nullptr, 0);
    if (!Ok(r))
    {
        std::fprintf(stderr, "bench_startup: the window run failed (status %d)\n", r.status);
        return 1;
    }
    std::printf("window run: peak RSS %.1f MB over %.1f s (budget 80 MB)\n", double(r.maxRssKb) / 1024.0,
                r.ms / 1000.0);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::strcmp(argv[1], "--bare") == 0) return Bare(argv[2]);
    bool window = false;
    for (int i = 1; i < argc; ++i) window = window || std::strcmp(argv[i], "--window") == 0;
    if (!std::getenv("KEST_ASSETS")) setenv("KEST_ASSETS", KEST_SOURCE_ASSETS, 1);
    std::string dir = TempDir();
    const std::string self = fs::canonical("/proc/self/exe").string();
    double game = MedianMs({KEST_PROGRAM, "--headless", "--frames", "1", "--data-dir", dir}, "kest");
    double bare = MedianMs({self, "--bare", dir + "/prefs.db"}, "the bare open");
    std::printf("startup: first hall frame %.1f ms (spawn to exit of a one-frame headless run, median of %d; "
                "budget 150 ms)\n",
                game, kRuns);
    std::printf("startup: bare SDL + SQLite open of the same data %.1f ms\n", bare);
    std::printf("ratio: first hall frame / bare open %.1f\n", game / bare);
    int rc = window ? Window(dir) : 0;
    fs::remove_all(dir);
    return rc;
}
