// AssetLoader: maps resource paths to files under an ordered list of roots (the game's assets/, then
// the assets generated at build time) and caches loaded assets behind reference-counted handles.
#pragma once

#include <deque>
#include <filesystem>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace ke
{

class AssetLoader;

/// Loaded assets held alive for a chain of loaders used one after another on one thread (a tool that
/// rebuilds a game many times from the same files): a loader given the pool takes an asset from it
/// instead of reading its file again, and adds what it loads. Materials, the assets meant to be shared
/// and changed, are then shared along the chain too. Not for loaders used at the same time.
class AssetPool
{
public:
    size_t size() const { return held_.size(); }

private:
    friend class AssetLoader;
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<const void>> held_;
};

/// What a typed asset's loader gets.
struct AssetSource
{
    AssetLoader& loader;
    std::string resourcePath;   ///< as the game names it
    std::filesystem::path file; ///< the file, under the first root that has it
};

/// A reference-counted handle to a loaded asset; empty when the load failed. The asset is unloaded
/// when its last handle goes.
template <class T>
class AssetHandle
{
public:
    AssetHandle() = default;
    AssetHandle(std::shared_ptr<const T> p, std::string path) : ptr_(std::move(p)), path_(std::move(path)) {}
    const T* get() const { return ptr_.get(); }
    const T* operator->() const { return ptr_.get(); }
    const T& operator*() const { return *ptr_; }
    explicit operator bool() const { return bool(ptr_); }
    const std::string& path() const { return path_; }
    const std::shared_ptr<const T>& shared() const { return ptr_; }
    long useCount() const { return ptr_.use_count(); }

private:
    std::shared_ptr<const T> ptr_;
    std::string path_;
};

/// One per game instance (a Game service). Asset types provide
///   static std::unique_ptr<T> LoadAsset(const AssetSource& src, std::string& error);
///
/// Companions: a root may hold `companions.json`, which names what comes with an asset:
///   { "Assets/KestGame/Resources/Game/Task/Task_": ["Assets/KestGame/Resources/Game/Audio/",
///                                                   "Assets/KestGame/Resources/Game/UI/UIOver.prefab"] }
/// Loading an asset whose resource path starts with a key loads every asset listed there too (a path
/// ending in '/' stands for every file below that folder, in every root, of a kind AssetKinds knows)
/// and keeps them alive for as long as that asset is. So a level brings the effects, sounds and
/// screens its play will ask for, and nothing is read or parsed while it is played.
class AssetLoader
{
public:
    /// Over the default roots: DefaultRoot(), then DefaultGeneratedRoot().
    AssetLoader();
    /// Over `root`, then DefaultGeneratedRoot(): a folder holding (a copy of) the game's assets still
    /// finds the sounds made at build time.
    explicit AssetLoader(std::filesystem::path root);
    /// Over exactly `roots`, searched in order (none: the default roots).
    explicit AssetLoader(std::vector<std::filesystem::path> roots);

    /// The first root: where a resource path that no root has would be.
    const std::filesystem::path& root() const { return roots_.front(); }
    const std::vector<std::filesystem::path>& roots() const { return roots_; }
    /// $KEST_ASSETS, else the source tree's assets/ folder.
    static std::filesystem::path DefaultRoot();
    /// $KEST_GENERATED_ASSETS, else the build folder's generated-assets/ (sounds made by sfxgen).
    static std::filesystem::path DefaultGeneratedRoot();

    /// The file of a resource path ("Assets/KestGame/x.prefab" is <root>/KestGame/x.prefab) under the
    /// first root that has it, else under the first root; none (with the reason in `error`) for an
    /// absolute path, a path with "..", a path that leaves a root through a link, or an empty path.
    std::optional<std::filesystem::path> Resolve(std::string_view resourcePath,
                                                 std::string* error = nullptr) const;
    bool Exists(std::string_view resourcePath) const;
    /// The whole file as text; none with the reason in `error`.
    std::optional<std::string> ReadText(std::string_view resourcePath, std::string* error = nullptr) const;

    /// Loads (or takes from the cache) the asset of type T at `resourcePath`. On failure logs one error
    /// naming the file and returns an empty handle.
    template <class T>
    AssetHandle<T> Load(std::string_view resourcePath);
    /// As Load, but reports the failure in `error` instead of logging it.
    template <class T>
    AssetHandle<T> TryLoad(std::string_view resourcePath, std::string& error);

    /// Starts loading the asset of type T at `resourcePath`: its file is read on a worker thread and
    /// the asset is made from that text on the thread that calls FinishAsyncLoads, which hands it to
    /// `done` (an empty handle, with the error logged, when the load fails). An asset the cache
    /// holds by then is handed over without being made again.
    template <class T>
    void LoadAsync(std::string_view resourcePath, std::function<void(AssetHandle<T>)> done);
    /// Finishes the asynchronous loads in the order they were started, stopping at the first whose
    /// read is still under way; with `wait` it waits for the reads of every load started before the
    /// call. Loads that a `done` starts wait for the next call. Returns how many finished.
    size_t FinishAsyncLoads(bool wait);
    /// Asynchronous loads started and not finished yet.
    size_t PendingAsyncLoads() const { return async_.size(); }

    /// Number of assets alive in the cache.
    size_t CachedCount() const;
    /// Takes assets from `pool` and adds the ones loaded from now on (see AssetPool).
    void UsePool(std::shared_ptr<AssetPool> pool) { pool_ = std::move(pool); }

private:
    using Loaded = std::shared_ptr<const void>;
    using LoadFn = std::function<Loaded(const AssetSource&, std::string&)>;
    Loaded LoadRaw(std::type_index type, std::string_view path, const LoadFn& fn, std::string& error);
    /// `asset` holding the companions of `path` (asset_companions.cpp), or `asset` itself when none.
    Loaded WithCompanions(std::string_view path, Loaded asset);
    void ReadCompanions();
    /// The resource paths of the files below `folder` ("Assets/.../Audio/") of a known kind, sorted.
    std::vector<std::string> FilesBelow(const std::string& folder) const;
    std::optional<std::string> ReadFileText(std::string_view resourcePath, std::string* error) const;
    /// The text of `file` (resolved already); touches nothing of the loader, so a worker may call it.
    static std::optional<std::string> ReadResolved(const std::filesystem::path& file,
                                                   std::string_view resourcePath, std::string* error);

    struct FileRead
    {
        std::optional<std::string> text;
        std::string error;
    };
    struct AsyncLoad
    {
        std::string path;
        std::future<FileRead> read;
        std::function<void(FileRead&)> finish;
    };
    void StartAsync(std::string_view resourcePath, std::function<void(FileRead&)> finish);

    std::vector<std::filesystem::path> roots_;
    // Resource paths resolved to files that exist: resolving follows every link on the way.
    mutable std::map<std::string, std::filesystem::path, std::less<>> resolved_;
    std::vector<std::pair<std::string, std::vector<std::string>>> companions_; // by path prefix
    bool companionsRead_ = false;
    std::map<std::pair<std::type_index, std::string>, std::weak_ptr<const void>> cache_;
    std::vector<std::string> loading_; // paths being loaded, to refuse an asset that includes itself
    std::shared_ptr<AssetPool> pool_;
    /// Texts read by a worker, which ReadText serves while their asset is made.
    std::map<std::string, std::string, std::less<>> prefetched_;
    /// Last, so that it goes first: its futures wait for their reads while the roots still exist.
    std::deque<AsyncLoad> async_;
};

// [SECTION] Template bodies

template <class T>
AssetHandle<T> AssetLoader::TryLoad(std::string_view resourcePath, std::string& error)
{
    LoadFn fn = [](const AssetSource& src, std::string& err) -> Loaded
    {
        std::unique_ptr<T> p = T::LoadAsset(src, err);
        return p ? Loaded(std::shared_ptr<const T>(std::move(p))) : Loaded{};
    };
    Loaded p = LoadRaw(typeid(T), resourcePath, fn, error);
    if (!p) return {};
    return AssetHandle<T>(std::static_pointer_cast<const T>(p), std::string(resourcePath));
}

void LogAssetError(const std::string& error);

template <class T>
AssetHandle<T> AssetLoader::Load(std::string_view resourcePath)
{
    std::string error;
    AssetHandle<T> h = TryLoad<T>(resourcePath, error);
    if (!h && !error.empty()) LogAssetError(error);
    return h;
}

template <class T>
void AssetLoader::LoadAsync(std::string_view resourcePath, std::function<void(AssetHandle<T>)> done)
{
    StartAsync(resourcePath,
               [this, path = std::string(resourcePath), done = std::move(done)](FileRead& read)
               {
                   AssetHandle<T> h;
                   std::string error = read.error;
                   if (read.text)
                   {
                       prefetched_[path] = std::move(*read.text);
                       h = TryLoad<T>(path, error);
                       prefetched_.erase(path);
                   }
                   if (!h && !error.empty()) LogAssetError(error);
                   if (done) done(h);
               });
}

} // namespace ke
