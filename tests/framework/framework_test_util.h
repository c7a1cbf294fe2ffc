// Helpers for the framework tests: a temporary asset folder with JSON templates.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace kt
{

/// A fresh folder under the test temp dir, removed at scope exit.
class TempAssets
{
public:
    TempAssets()
    {
        std::string pattern = testing::TempDir() + "kest-framework-XXXXXX";
        std::vector<char> buf(pattern.begin(), pattern.end());
        buf.push_back('\0');
        const char* made = mkdtemp(buf.data());
        if (!made) ADD_FAILURE() << "mkdtemp failed for " << pattern;
        root_ = made ? made : "";
    }
    ~TempAssets()
    {
        std::error_code ec;
        if (!root_.empty()) std::filesystem::remove_all(root_, ec);
    }
    TempAssets(const TempAssets&) = delete;
    TempAssets& operator=(const TempAssets&) = delete;

    const std::filesystem::path& root() const { return root_; }

    /// Writes `text` where the loader finds resource path `path` ("Assets/" is the root itself).
    void Write(const std::string& path, const std::string& text) const
    {
        std::string rel = path.rfind("Assets/", 0) == 0 ? path.substr(7) : path;
        std::filesystem::path file = root_ / rel;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }

private:
    std::filesystem::path root_;
};

} // namespace kt
