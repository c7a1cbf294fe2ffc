/*
 * Turns resource paths into files, and files into shared assets. LoadRaw tries the weak cache,
 * then the pool, and only then resolves the path and runs the type's loader, which may load
 * further assets through the same AssetLoader. An asynchronous load splits this work: the starting
 * thread resolves the path, a worker reads the file, and FinishAsyncLoads makes the asset on its
 * caller's thread. The maps and the loading stack have no lock, so only the worker's read may run
 * on another thread.
 */
#include "engine/assets/asset_loader.h"

#include <chrono>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <sstream>

#include "engine/core/log.h"

#ifndef KEST_DEFAULT_ASSETS
#define KEST_DEFAULT_ASSETS "assets"
#endif
#ifndef KEST_DEFAULT_GENERATED_ASSETS
#define KEST_DEFAULT_GENERATED_ASSETS "generated-assets"
#endif

namespace ke
{

namespace fs = std::filesystem;

namespace
{

fs::path FromEnv(const char* name, const char* fallback)
{
    // A variable set to the empty string counts as unset.
    if (const char* env = std::getenv(name); env && *env) return fs::path(env);
    return fs::path(fallback);
}

fs::path Canonical(const fs::path& p)
{
    std::error_code ec;
    // The weak form accepts a path whose last parts do not exist, so a folder not made yet can
    // still be a root.
    fs::path canon = fs::weakly_canonical(p, ec);
    return ec ? p : canon;
}

// False when `full`, followed through its links, is not under `root`.
bool Inside(const fs::path& root, const fs::path& full)
{
    std::error_code ec;
    fs::path canon = fs::weakly_canonical(full, ec);
    if (ec) return true; // nothing to follow
    // Compared part by part, not as text: "/a/assets-old/x" begins with the characters of
    // "/a/assets", but "assets-old" is not the part "assets".
    auto c = canon.begin();
    for (auto r = root.begin(); r != root.end(); ++r, ++c)
        if (c == canon.end() || *r != *c) return false;
    return true;
}

} // namespace

fs::path AssetLoader::DefaultRoot()
{
    return FromEnv("KEST_ASSETS", KEST_DEFAULT_ASSETS);
}

fs::path AssetLoader::DefaultGeneratedRoot()
{
    return FromEnv("KEST_GENERATED_ASSETS", KEST_DEFAULT_GENERATED_ASSETS);
}

AssetLoader::AssetLoader() : AssetLoader(DefaultRoot()) {}

AssetLoader::AssetLoader(fs::path root) : AssetLoader(std::vector<fs::path>{root, DefaultGeneratedRoot()}) {}

AssetLoader::AssetLoader(std::vector<fs::path> roots)
{
    // Keeps roots_ from being empty: root() and the end of Resolve call front() on it.
    if (roots.empty()) roots = {DefaultRoot(), DefaultGeneratedRoot()};
    // Inside compares these with canonical file paths, so they must be canonical too.
    for (const fs::path& r : roots) roots_.push_back(Canonical(r));
}

std::optional<fs::path> AssetLoader::Resolve(std::string_view resourcePath, std::string* error) const
{
    auto fail = [&](const std::string& why) -> std::optional<fs::path>
    {
        if (error) *error = Str("asset path '", resourcePath, "' ", why);
        return std::nullopt;
    };
    // Only paths that passed the checks below and existed get here, so a hit skips both the checks
    // and the search.
    if (auto it = resolved_.find(resourcePath); it != resolved_.end()) return it->second;
    if (resourcePath.empty()) return fail("is empty");
    if (resourcePath.find('\0') != std::string_view::npos) return fail("contains a NUL byte");
    fs::path rel(resourcePath);
    // On Windows "C:x" has a root name and "\x" a root directory, yet neither is absolute; joined
    // to a root, either could replace part of it.
    if (rel.is_absolute() || rel.has_root_name() || rel.has_root_directory()) return fail("is absolute");
    for (const auto& part : rel)
        if (part == "..") return fail("leaves the asset folder");
    // The game names resources from the project's "Assets/" folder, which is each root itself.
    if (*rel.begin() == "Assets") rel = rel.lexically_relative("Assets");
    for (const fs::path& root : roots_)
    {
        fs::path full = root / rel;
        // A link inside a root may not lead out of it.
        if (!Inside(root, full)) return fail("leaves the asset folder");
        std::error_code ec;
        // A folder counts as existing too, so callers that need a file test for one themselves.
        if (fs::exists(full, ec)) return resolved_.emplace(std::string(resourcePath), full).first->second;
    }
    // Not stored in resolved_, so a file created later is found by the next call.
    return roots_.front() / rel;
}

bool AssetLoader::Exists(std::string_view resourcePath) const
{
    auto p = Resolve(resourcePath);
    std::error_code ec;
    return p && fs::is_regular_file(*p, ec);
}

std::optional<std::string> AssetLoader::ReadText(std::string_view resourcePath, std::string* error) const
{
    // Matches the exact spelling given to LoadAsync, which adds the text just before making the
    // asset and erases it after.
    if (auto it = prefetched_.find(resourcePath); it != prefetched_.end()) return it->second;
    return ReadFileText(resourcePath, error);
}

std::optional<std::string> AssetLoader::ReadFileText(std::string_view resourcePath, std::string* error) const
{
    auto p = Resolve(resourcePath, error);
    if (!p) return std::nullopt;
    return ReadResolved(*p, resourcePath, error);
}

std::optional<std::string> AssetLoader::ReadResolved(const fs::path& file, std::string_view resourcePath,
                                                     std::string* error)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
    {
        if (error)
            *error = Str(file.string(), ": missing or unreadable (resource path '", resourcePath, "')");
        return std::nullopt;
    }
    std::ostringstream s;
    // An empty file inserts nothing and sets failbit on `s`, but str() still returns the empty
    // text, so the read succeeds.
    s << in.rdbuf();
    return s.str();
}

// The type is part of the key, so one path loaded as two types gives two assets. A failure is not
// cached: the next call tries again.
AssetLoader::Loaded AssetLoader::LoadRaw(std::type_index type, std::string_view path, const LoadFn& fn,
                                         std::string& error)
{
    auto key = std::make_pair(type, std::string(path));
    if (auto it = cache_.find(key); it != cache_.end())
    {
        if (Loaded p = it->second.lock()) return p;
        cache_.erase(it);
    }
    // The pool owns its assets, while cache_ only observes them. What it holds already went
    // through WithCompanions when it was stored.
    if (pool_)
        if (auto it = pool_->held_.find(key); it != pool_->held_.end())
        {
            cache_[key] = it->second;
            return it->second;
        }
    auto file = Resolve(path, &error);
    if (!file) return {};
    std::error_code ec;
    if (!fs::is_regular_file(*file, ec))
    {
        error = Str(file->string(), ": missing (resource path '", path, "')");
        return {};
    }
    // If A loads B and B loads A, loading_ is [A, B] when A comes round again and is refused. The
    // cache cannot stop this recursion, as it is filled only after `fn` returns.
    for (const std::string& l : loading_)
        if (l == path)
        {
            error = Str(file->string(), ": includes itself");
            return {};
        }
    AssetSource src{*this, std::string(path), *file};
    loading_.push_back(std::string(path));
    Loaded p;
    // Catching here lets the pop_back below run; a path left in loading_ would be refused ever
    // after as including itself.
    try
    {
        p = fn(src, error);
    }
    catch (const std::exception& e)
    {
        // Readers check what they read; one that let a library throw on bad data still fails cleanly.
        error = Str(file->string(), ": unreadable (", e.what(), ")");
    }
    loading_.pop_back();
    if (!p)
    {
        // Load logs only a non-empty error, so a loader that gave no reason needs this text.
        if (error.empty()) error = Str(file->string(), ": could not be loaded");
        return {};
    }
    // Wrapped before it is stored, so handles taken later from the cache or pool keep the
    // companions alive too.
    p = WithCompanions(path, std::move(p));
    cache_[key] = p;
    if (pool_) pool_->held_[key] = p;
    return p;
}

// [SECTION] Asynchronous loads

void AssetLoader::StartAsync(std::string_view resourcePath, std::function<void(FileRead&)> finish)
{
    std::string path(resourcePath);
    // Resolved here: resolving fills a cache that only this thread may touch.
    std::string resolveError;
    std::optional<fs::path> file = Resolve(path, &resolveError);
    // The lambda holds copies and no `this`. The async policy matters: a deferred read would never
    // report ready to the zero wait in FinishAsyncLoads.
    auto read = std::async(std::launch::async,
                           [path, file, resolveError]
                           {
                               FileRead r;
                               if (file)
                                   r.text = ReadResolved(*file, path, &r.error);
                               else
                                   r.error = resolveError;
                               return r;
                           });
    async_.push_back({std::move(path), std::move(read), std::move(finish)});
}

size_t AssetLoader::FinishAsyncLoads(bool wait)
{
    size_t finished = 0;
    // Only the loads started before this call: a `done` that starts another leaves it to the next.
    for (size_t n = async_.size(); n > 0; --n)
    {
        AsyncLoad& front = async_.front();
        // Stops instead of skipping, to keep the start order: a finished second read waits behind
        // an unfinished first.
        if (!wait && front.read.wait_for(std::chrono::seconds(0)) != std::future_status::ready) break;
        FileRead read = front.read.get();
        // Taken off the queue before it runs, so PendingAsyncLoads no longer counts this load
        // inside its own `done`.
        std::function<void(FileRead&)> finish = std::move(front.finish);
        async_.pop_front();
        finish(read);
        ++finished;
    }
    return finished;
}

size_t AssetLoader::CachedCount() const
{
    size_t n = 0;
    // Expired entries stay until LoadRaw asks for their key again, so the map's size would count
    // too many.
    for (auto& [k, w] : cache_)
        if (!w.expired()) ++n;
    return n;
}

void LogAssetError(const std::string& error)
{
    LogError(error);
}

} // namespace ke
