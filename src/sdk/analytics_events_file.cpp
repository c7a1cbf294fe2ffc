/*
 * Collects log lines in memory and writes them in batches to an append-only file, which moves to a
 * numbered name when the next batch would take it past the limit. Append touches only the buffer;
 * Flush opens, rotates and writes, then empties the buffer whether or not that worked. Errors are
 * returned as text, empty for success.
 */
#include "sdk/analytics_events_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace ksdk
{

namespace fs = std::filesystem;

EventsFile::EventsFile(std::string path, size_t rotateBytes, int keptFiles)
    : path_(std::move(path)), rotateBytes_(rotateBytes), keptFiles_(keptFiles)
{
}

// Does not write the buffer: lines appended since the last Flush are lost unless it is called
// first.
EventsFile::~EventsFile()
{
    if (fd_ >= 0) ::close(fd_);
}

std::string EventsFile::RotatedPath(int n) const
{
    std::string stem = path_;
    // "events.jsonl" gives "events.1.jsonl"; a path with another ending keeps it, so "events.log"
    // gives "events.log.1.jsonl".
    if (stem.size() > 6 && stem.compare(stem.size() - 6, 6, ".jsonl") == 0) stem.resize(stem.size() - 6);
    return stem + "." + std::to_string(n) + ".jsonl";
}

std::string EventsFile::Open()
{
    if (fd_ >= 0) return {};
    std::error_code ec;
    if (fs::path parent = fs::path(path_).parent_path(); !parent.empty()) fs::create_directories(parent, ec);
    fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd_ < 0) return "cannot open " + path_ + ": " + std::strerror(errno);
    struct stat st
    {
    };
    if (::fstat(fd_, &st) == 0)
    {
        regular_ = S_ISREG(st.st_mode);
        size_ = regular_ ? size_t(st.st_size) : 0;
    }
    return {};
}

void EventsFile::Append(std::string_view line)
{
    buffer_.append(line);
    buffer_ += '\n';
}

std::string EventsFile::Rotate()
{
    ::close(fd_);
    fd_ = -1;
    std::error_code ec;
    fs::remove(RotatedPath(keptFiles_), ec);
    // Goes from the oldest down so that each rename lands on a free name: with 3 kept, .3 is
    // removed, .2 becomes .3, then .1 becomes .2.
    for (int n = keptFiles_ - 1; n >= 1; --n)
        if (fs::exists(RotatedPath(n), ec)) fs::rename(RotatedPath(n), RotatedPath(n + 1), ec);
    if (keptFiles_ > 0)
        fs::rename(path_, RotatedPath(1), ec);
    else
        fs::remove(path_, ec);
    if (ec) return "cannot rotate " + path_ + ": " + ec.message();
    return Open();
}

std::string EventsFile::Flush()
{
    if (buffer_.empty()) return {};
    if (midLine_) buffer_.insert(buffer_.begin(), '\n');
    std::string fault = Open();
    // With a limit of 1000 and 900 bytes in the file, 100 more still fit and 101 rotate. An empty
    // file is never rotated, so a batch over the limit is written whole.
    if (fault.empty() && regular_ && size_ > 0 && size_ + buffer_.size() > rotateBytes_) fault = Rotate();
    size_t done = 0;
    while (fault.empty() && done < buffer_.size())
    {
        ssize_t n = ::write(fd_, buffer_.data() + done, buffer_.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0)
        {
            midLine_ = done > 0;
            fault = "cannot write " + path_ + ": " + std::strerror(n < 0 ? errno : EIO);
            // Reopened at the next flush: the disk may have room again by then.
            ::close(fd_);
            fd_ = -1;
            break;
        }
        done += size_t(n);
        size_ += size_t(n);
    }
    if (fault.empty()) midLine_ = false;
    buffer_.clear();
    return fault;
}

} // namespace ksdk
