// EventsDb: analytics events read from events files into an in-memory SQLite database, with the views
// the report prints (funnel, offers). The schema is in kStatsSchemaHelp.
#pragma once

#include <string>
#include <vector>

struct sqlite3;

namespace kstats
{

/// A query's result as text: column names, then rows (NULL as "").
struct Table
{
    std::vector<std::string> columns;
    std::vector<std::vector<std::string>> rows;
};

/// What --help says about the tables and views.
extern const char* const kStatsSchemaHelp;

class EventsDb
{
public:
    EventsDb();
    ~EventsDb();
    EventsDb(const EventsDb&) = delete;
    EventsDb& operator=(const EventsDb&) = delete;

    /// Reads one events file (JSON lines). False when it cannot be read; lines that are not records are
    /// skipped and named in `warnings`.
    bool AddFile(const std::string& path, std::vector<std::string>& warnings, std::string& error);
    /// Records read (a record repeated in several files, same session and seq, counts once).
    int records() const { return records_; }
    int repeated() const { return repeated_; }

    /// Runs `sql`; false with SQLite's message in `error`.
    bool Query(const std::string& sql, Table& out, std::string& error);
    /// Writes the database to `path` (for the sqlite3 shell).
    bool Save(const std::string& path, std::string& error);

private:
    bool Exec(const char* sql, std::string& error);

    sqlite3* db_ = nullptr;
    int records_ = 0;
    int repeated_ = 0;
};

} // namespace kstats
