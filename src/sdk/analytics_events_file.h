// EventsFile: the local events log, one JSON line per record, appended and rotated by size. Used by
// the SDK's writer thread only.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace ksdk
{

class EventsFile
{
public:
    /// `path` is appended to; older lines go to PATH-without-.jsonl + ".1.jsonl" … when it would pass
    /// `rotateBytes`, keeping `keptFiles` of them.
    EventsFile(std::string path, size_t rotateBytes, int keptFiles);
    ~EventsFile();
    EventsFile(const EventsFile&) = delete;
    EventsFile& operator=(const EventsFile&) = delete;

    /// Opens the file, making its folder. "" or why it cannot (the lines are then dropped).
    std::string Open();
    /// Adds one line to what the next Flush writes.
    void Append(std::string_view line);
    /// Writes what was appended. "" or why it failed (those lines are dropped; the next flush tries
    /// again, reopening the file).
    std::string Flush();

    /// The name of the rotated file `n` (1 is the newest).
    std::string RotatedPath(int n) const;

private:
    std::string Rotate();

    std::string path_;
    size_t rotateBytes_;
    int keptFiles_;
    int fd_ = -1;
    size_t size_ = 0;      ///< bytes in the file now
    bool regular_ = true;  ///< only a regular file is rotated (never a device such as /dev/full)
    bool midLine_ = false; ///< a failed write left part of a line: the next write starts a new one
    std::string buffer_;
};

} // namespace ksdk
