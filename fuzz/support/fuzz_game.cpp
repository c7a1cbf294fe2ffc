/*
 * Sets up the process-wide state the fuzz targets share, a game instance and a scratch folder.
 * Each is built on first use by a function-local static and then reused for later inputs. Assets
 * are written below the folder ScratchRoot returns, and a failed setup or write ends in Fault,
 * which aborts.
 */
#include "support/fuzz_game.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <system_error>
#include <unistd.h>

#include "engine/storage/memory_store.h"
#include "engine/storage/prefs.h"

namespace kf
{

ke::Game& FuzzGame()
{
    static ke::Game* game = []
    {
        auto* g = new ke::Game(ke::GameConfig{});
        g->log.SetConsoleEcho(false);
        g->SetService(std::make_unique<ke::Prefs>(std::make_unique<ke::MemoryPrefsStore>()));
        // Static so that it outlives this lambda; a plain local would end on return, and the game
        // would stop being current.
        static ke::GameScope scope(*g);
        return g;
    }();
    return *game;
}

static void RemoveScratch();

const std::filesystem::path& ScratchRoot()
{
    static std::filesystem::path root = []
    {
        // Memory-backed when the machine has it: inputs are written by the million.
        const char* tmp = std::getenv("TMPDIR");
        std::error_code ec;
        // An empty TMPDIR counts as unset. The error code overload keeps a failed look at /dev/shm
        // from throwing, and /tmp is used then.
        std::string base = tmp && *tmp                                     ? tmp
                           : std::filesystem::is_directory("/dev/shm", ec) ? "/dev/shm"
                                                                           : "/tmp";
        std::string pattern = base + "/kest-fuzz-XXXXXX";
        // mkdtemp writes the chosen name over the X's, so pattern holds the real path afterwards.
        if (!mkdtemp(pattern.data())) Fault("cannot make a scratch folder under " + pattern);
        std::atexit(RemoveScratch);
        return std::filesystem::path(pattern);
    }();
    return root;
}

static void RemoveScratch()
{
    std::error_code ec;
    std::filesystem::remove_all(ScratchRoot(), ec);
}

void WriteScratchAsset(std::string_view resourcePath, const uint8_t* data, size_t size)
{
    // Resource paths start with "Assets/": the loader maps that to the root itself.
    std::filesystem::path file =
        ScratchRoot() / std::filesystem::path(resourcePath).lexically_relative("Assets");
    std::error_code ec;
    // The error code is not read here: without the folder the file does not open, and the flush
    // check below reports it.
    std::filesystem::create_directories(file.parent_path(), ec);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    if (!out.flush()) Fault("cannot write " + file.string());
}

void Fault(const std::string& why)
{
    std::fprintf(stderr, "fuzz fault: %s\n", why.c_str());
    std::fflush(stderr);
    std::abort();
}

} // namespace kf
