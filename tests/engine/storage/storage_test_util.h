// Temporary folders and file helpers for the storage tests.
#pragma once

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "support/harness.h"

namespace kt
{

/// A fresh folder under the test temp dir, removed with everything in it at scope exit.
class TempDir
{
public:
    // mkdtemp replaces the X characters in place, so it needs a writable, null-terminated copy of
    // the pattern. On failure the test is marked failed and the path stays empty.
    TempDir()
    {
        std::string pattern = testing::TempDir() + "kest-storage-XXXXXX";
        std::vector<char> buf(pattern.begin(), pattern.end());
        buf.push_back('\0');
        const char* made = mkdtemp(buf.data());
        if (!made) ADD_FAILURE() << "mkdtemp failed for " << pattern;
        path_ = made ? made : "";
    }
    ~TempDir()
    {
        std::error_code ec;
        // An empty path means no folder was made, so there is nothing to remove. The error_code
        // overload reports a failed removal without throwing, which must not happen in a
        // destructor.
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    // A copy would delete the folder while the other object was still using it.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    std::string File(const std::string& name) const { return path_ + "/" + name; }

    /// Names of the entries in the folder whose name starts with `prefix`, sorted.
    std::vector<std::string> Entries(const std::string& prefix = "") const
    {
        std::vector<std::string> out;
        for (auto& e : std::filesystem::directory_iterator(path_))
        {
            std::string name = e.path().filename().string();
            // rfind from position 0 can match only at the start, so this is a starts-with test. An
            // empty prefix accepts every entry.
            if (name.rfind(prefix, 0) == 0) out.push_back(name);
        }
        std::sort(out.begin(), out.end());
        return out;
    }

private:
    std::string path_;
};

// Returns the raw bytes with no newline conversion. A file that cannot be opened reads as an empty
// string.
inline std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteFile(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
}

// Runs constant SQL on a file directly, to build the states the store must cope with.
inline void RawSql(const std::string& path, const char* sql)
{
    // sqlite3_open creates a missing file, so a test can build a database from nothing. The ASSERT
    // leaves only this helper, not the calling test.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* err = nullptr;
    int rc = sqlite3_exec(db, sql, nullptr, nullptr, &err);
    EXPECT_EQ(rc, SQLITE_OK) << (err ? err : "");
    sqlite3_free(err);
    sqlite3_close(db);
}

// Gives the first column of the first row as text, or an empty string when opening or preparing
// fails or no row comes back. That column must not be NULL, because its text pointer is assigned
// straight to a string.
inline std::string RawQuery(const std::string& path, const char* sql)
{
    sqlite3* db = nullptr;
    std::string out;
    if (sqlite3_open(path.c_str(), &db) == SQLITE_OK)
    {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
            out = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        // Finalized before the close: SQLite refuses to close a connection that still has an open
        // statement.
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return out;
}

// `prefs.db.corrupt-YYYYMMDDTHHMMSSZ`
inline bool IsAsideName(const std::string& name)
{
    const std::string prefix = "prefs.db.corrupt-";
    const std::string shape = "99999999T999999Z"; // 9: any digit
    // The prefix has 17 characters and the shape 16, so only names of exactly 33 pass. A log's
    // name, with -wal at the end, is therefore rejected.
    if (name.size() != prefix.size() + shape.size() || name.compare(0, prefix.size(), prefix) != 0)
        return false;
    for (size_t i = 0; i < shape.size(); ++i)
    {
        // isdigit is undefined for negative values, which a plain char above 127 can be.
        unsigned char c = static_cast<unsigned char>(name[prefix.size() + i]);
        if (shape[i] == '9' ? !std::isdigit(c) : c != shape[i]) return false;
    }
    return true;
}

// Returns the first match in log order, or null. The pointer refers to the capture's own record,
// so use it before the log is cleared.
inline const ke::LogRecord* FindRecord(kt::LogCapture& log, ke::LogLevel level, const std::string& text)
{
    for (const ke::LogRecord& r : log.records())
        if (r.level == level && r.text.find(text) != std::string::npos) return &r;
    return nullptr;
}

/// Drops the permission-override capabilities of this thread, so a root test run honours file modes.
class WithoutPermissionOverride
{
public:
    WithoutPermissionOverride()
    {
        ok_ = syscall(SYS_capget, &header_, saved_) == 0;
        __user_cap_data_struct reduced[2] = {saved_[0], saved_[1]};
        // Clears the two bits in the effective set only. The permitted set keeps them, which is
        // what lets the destructor switch them on again. Both capabilities have numbers below 32,
        // so they lie in the first of the two words.
        reduced[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        ok_ = ok_ && syscall(SYS_capset, &header_, reduced) == 0;
    }
    ~WithoutPermissionOverride() { syscall(SYS_capset, &header_, saved_); }
    bool ok() const { return ok_; }

private:
    // Process id 0 stands for the calling thread. Version 3 of the interface takes two data
    // blocks, hence the arrays of two.
    __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct saved_[2]{};
    bool ok_ = false;
};

} // namespace kt
