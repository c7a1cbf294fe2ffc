/*
 * Keeps analytics records in an in-memory SQLite database and lets SQL views work out the
 * statistics. The constructor creates the tables and views, AddFile adds one file's records, Query
 * returns results as text, and Save copies the database to disk. They work on the one connection
 * in db_, and each finalizes the statements it prepares. The views are evaluated when queried, so
 * files have to be added before the results that should include them are read.
 */
#include "stats_db.h"

#include <sqlite3.h>

#include <cstdlib>
#include <fstream>

#include <nlohmann/json.hpp>

#include "sdk/analytics_line.h"

namespace kstats
{

// Describes kSchema to users and is appended to the help text, so a changed table, view or column
// has to be changed here too.
const char* const kStatsSchemaHelp =
    "  events(id, file, line, session, seq, time, player, type, event, mode, level, value,\n"
    "         currency, params)   one row a record, in reading order; type is event, purchase\n"
    "                             or activate; mode and level are the Mode and Level parameters;\n"
    "                             params the JSON object of every parameter; player is the\n"
    "                             session where a record has no player id\n"
    "  params(event_id, key, value)        one row a parameter (event_id is events.id)\n"
    "  offer_kinds(ord, offer, chance)     the video offers; chance 'win' or 'loss' where the\n"
    "                                      offer follows every win (or answered loss)\n"
    "  funnel    view: mode, level, started, won, skipped, quit, attempts, wins, win_rate,\n"
    "            mean_attempts (see the report)\n"
    "  offers    view: mode, offer, presses, players, watched, failed, chances, take_up\n";

namespace
{

// UNIQUE(session, seq) is what lets AddFile drop repeated records. In funnel, a player who starts
// levels 1 to 3 of a mode and wins 1 and 2 counts as quit at 3. In offers, a press's outcome is
// the next video result or offer press in its session by seq, so a second press before any result
// leaves the first neither watched nor failed. That inner event list repeats the names in
// offer_kinds, and a new offer belongs in both. With 8 presses and 20 chances take_up is 40.0;
// without chances it is NULL.
const char* const kSchema = R"sql(
CREATE TABLE events(
  id INTEGER PRIMARY KEY, file TEXT, line INTEGER, session TEXT NOT NULL, seq INTEGER NOT NULL,
  time TEXT, player TEXT, type TEXT, event TEXT, mode TEXT, level INTEGER, value REAL, currency TEXT,
  params TEXT, UNIQUE(session, seq));
CREATE TABLE params(event_id INTEGER, key TEXT, value TEXT);
CREATE INDEX events_by_session ON events(session, seq);
CREATE TABLE offer_kinds(ord INTEGER, offer TEXT, chance TEXT);
INSERT INTO offer_kinds VALUES (1, 'Click_Trible', 'win'), (2, 'Click_Skip', 'loss'),
  (3, 'Click_GetKeys', NULL), (4, 'Click_GetWeapon', NULL), (5, 'Click_Get', NULL),
  (6, 'Click_FreeEffect', NULL), (7, 'Click_NewMode', NULL);

CREATE VIEW funnel AS
WITH starts AS (
  SELECT mode, level, COUNT(DISTINCT player) AS players, COUNT(*) AS attempts FROM events
  WHERE event = 'GameStart' AND level IS NOT NULL GROUP BY mode, level),
wins AS (
  SELECT mode, level, COUNT(DISTINCT player) AS won, COUNT(*) AS wins FROM events
  WHERE event = 'Click_Next' GROUP BY mode, level),
skips AS (
  SELECT mode, level, COUNT(DISTINCT player) AS skipped FROM events
  WHERE event = 'Click_Skip' GROUP BY mode, level),
furthest AS (
  SELECT mode, player, MAX(level) AS level FROM events WHERE event = 'GameStart' GROUP BY mode, player),
quits AS (
  SELECT f.mode, f.level, COUNT(*) AS quit FROM furthest f
  WHERE NOT EXISTS (SELECT 1 FROM events e WHERE e.mode = f.mode AND e.level = f.level
                    AND e.player = f.player AND e.event IN ('Click_Next', 'Click_Skip'))
  GROUP BY f.mode, f.level)
SELECT s.mode, s.level, s.players AS started, COALESCE(w.won, 0) AS won, COALESCE(k.skipped, 0) AS skipped,
  COALESCE(q.quit, 0) AS quit, s.attempts, COALESCE(w.wins, 0) AS wins,
  printf('%.1f', 100.0 * COALESCE(w.wins, 0) / s.attempts) AS win_rate,
  printf('%.2f', 1.0 * s.attempts / s.players) AS mean_attempts
FROM starts s LEFT JOIN wins w USING (mode, level) LEFT JOIN skips k USING (mode, level)
  LEFT JOIN quits q USING (mode, level)
ORDER BY s.mode, s.level;

CREATE VIEW offers AS
WITH modes AS (SELECT DISTINCT mode FROM events WHERE mode IS NOT NULL),
presses AS (
  SELECT e.mode, e.event, e.player,
    (SELECT o.event FROM events o WHERE o.session = e.session AND o.seq > e.seq
       AND o.event IN ('RewardVideo_ShowSuccess', 'RewardVideo_ShowFail',
                       'Click_Trible', 'Click_Skip', 'Click_GetKeys', 'Click_GetWeapon', 'Click_Get',
                       'Click_FreeEffect', 'Click_NewMode')
     ORDER BY o.seq LIMIT 1) AS outcome
  FROM events e WHERE e.event IN (SELECT offer FROM offer_kinds)),
counts AS (
  SELECT mode, SUM(event = 'Click_Next') AS wins, SUM(event IN ('Click_Restart', 'Click_Skip')) AS losses
  FROM events GROUP BY mode),
totals AS (
  SELECT m.mode, k.ord, k.offer, COUNT(p.event) AS presses, COUNT(DISTINCT p.player) AS players,
    COALESCE(SUM(p.outcome = 'RewardVideo_ShowSuccess'), 0) AS watched,
    COALESCE(SUM(p.outcome = 'RewardVideo_ShowFail'), 0) AS failed,
    CASE k.chance WHEN 'win' THEN c.wins WHEN 'loss' THEN c.losses END AS chances
  FROM modes m CROSS JOIN offer_kinds k
    LEFT JOIN presses p ON p.mode = m.mode AND p.event = k.offer
    LEFT JOIN counts c ON c.mode = m.mode
  GROUP BY m.mode, k.ord, k.offer)
SELECT mode, offer, presses, players, watched, failed, chances,
  CASE WHEN chances > 0 THEN printf('%.1f', 100.0 * presses / chances) END AS take_up
FROM totals ORDER BY mode, ord;
)sql";

// SQLite returns a null pointer for NULL, which must not reach the std::string constructor. NULL
// and an empty text therefore look the same to callers.
std::string Text(sqlite3_stmt* s, int col)
{
    const unsigned char* t = sqlite3_column_text(s, col);
    return t ? reinterpret_cast<const char*>(t) : "";
}

} // namespace

EventsDb::EventsDb()
{
    // The database lives in memory with this connection and is gone once it closes, unless Save
    // has copied it.
    sqlite3_open(":memory:", &db_);
    std::string error;
    Exec(kSchema, error);
}

EventsDb::~EventsDb()
{
    sqlite3_close(db_);
}

// Can run several statements separated by semicolons, as kSchema needs. The message is allocated
// by SQLite, so it is copied first and then released with sqlite3_free.
bool EventsDb::Exec(const char* sql, std::string& error)
{
    char* msg = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &msg) == SQLITE_OK) return true;
    error = msg ? msg : "SQLite error";
    sqlite3_free(msg);
    return false;
}

bool EventsDb::AddFile(const std::string& path, std::vector<std::string>& warnings, std::string& error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return error = "cannot read " + path, false;
    // Both statements are compiled once and reused for each line by resetting and binding again.
    sqlite3_stmt* ins = nullptr;
    sqlite3_stmt* param = nullptr;
    sqlite3_prepare_v2(
        db_,
        "INSERT OR IGNORE INTO events(file, line, session, seq, time, player, type, event, mode, "
        "level, value, currency, params) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)",
        -1, &ins, nullptr);
    sqlite3_prepare_v2(db_, "INSERT INTO params(event_id, key, value) VALUES (?,?,?)", -1, &param, nullptr);
    // One transaction spans the whole file. SQLite refuses a BEGIN inside an open transaction, so
    // the loop must not return early without ending this one, or the next AddFile could not begin
    // its own.
    Exec("BEGIN", error);
    std::string line;
    // Blank lines advance n as well, so the number in a warning and in the line column is the real
    // position in the file.
    for (int n = 1; std::getline(in, line); ++n)
    {
        if (line.empty()) continue;
        ksdk::AnalyticsRecord r;
        std::string why;
        if (!ksdk::ParseRecordLine(line, r, why))
        {
            warnings.push_back(path + ":" + std::to_string(n) + ": not an event record (" + why +
                               "), skipped");
            continue;
        }
        // SQLITE_TRANSIENT makes SQLite copy the text at once. This is needed because some
        // arguments, such as the JSON dump below, are temporaries destroyed before the statement
        // is stepped.
        auto text = [&](int i, const std::string& v)
        { sqlite3_bind_text(ins, i, v.c_str(), -1, SQLITE_TRANSIENT); };
        text(1, path);
        sqlite3_bind_int(ins, 2, n);
        text(3, r.session);
        sqlite3_bind_int64(ins, 4, sqlite3_int64(r.seq));
        text(5, r.time);
        // Without the fallback, records lacking a player id would share the empty id and be
        // counted as one player in the views' COUNT(DISTINCT player).
        text(6, r.player.empty() ? r.session : r.player);
        text(7, r.type);
        text(8, r.event);
        auto mode = r.params.find("Mode");
        // Absent values are bound to NULL explicitly because sqlite3_reset keeps the old bindings;
        // otherwise a line without a Mode would inherit the previous line's.
        mode != r.params.end() ? text(9, mode->second) : (void)sqlite3_bind_null(ins, 9);
        auto level = r.params.find("Level");
        char* end = nullptr;
        long lv = level != r.params.end() ? std::strtol(level->second.c_str(), &end, 10) : 0;
        // The level counts only if strtol consumed the whole text: "12" is stored as 12, while
        // "12a" stops at the a and gives NULL. The empty text is excluded separately, since strtol
        // would return 0 for it with end at the terminator.
        if (level != r.params.end() && !level->second.empty() && end && *end == 0)
            sqlite3_bind_int64(ins, 10, lv);
        else
            sqlite3_bind_null(ins, 10);
        r.value ? (void)sqlite3_bind_double(ins, 11, *r.value) : (void)sqlite3_bind_null(ins, 11);
        r.currency ? text(12, *r.currency) : (void)sqlite3_bind_null(ins, 12);
        // The replace handler substitutes invalid UTF-8 bytes; the default handler would throw and
        // leave the transaction open.
        text(13, nlohmann::json(r.params).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
        sqlite3_step(ins);
        sqlite3_reset(ins);
        // INSERT OR IGNORE changes no row when the session and seq are already stored. The first
        // copy then stays, with its file and line, and skipping the rest keeps its parameters from
        // being added twice.
        if (sqlite3_changes(db_) == 0)
        {
            ++repeated_;
            continue;
        }
        ++records_;
        // Read before the parameters are inserted, because each of those inserts changes the last
        // row id.
        const sqlite3_int64 id = sqlite3_last_insert_rowid(db_);
        for (const auto& [k, v] : r.params)
        {
            sqlite3_bind_int64(param, 1, id);
            sqlite3_bind_text(param, 2, k.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(param, 3, v.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_step(param);
            sqlite3_reset(param);
        }
    }
    Exec("COMMIT", error);
    sqlite3_finalize(ins);
    sqlite3_finalize(param);
    return true;
}

bool EventsDb::Query(const std::string& sql, Table& out, std::string& error)
{
    out = {};
    sqlite3_stmt* s = nullptr;
    const char* tail = nullptr;
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &s, &tail) != SQLITE_OK)
        return error = sqlite3_errmsg(db_), false;
    // Empty text or a lone comment compiles successfully to a null statement, which has to be
    // caught before it is used.
    if (!s) return error = "no statement", false;
    // The names are taken before stepping, so a result without rows still has its header.
    for (int c = 0; c < sqlite3_column_count(s); ++c) out.columns.push_back(sqlite3_column_name(s, c));
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW)
    {
        std::vector<std::string> row;
        for (int c = 0; c < sqlite3_column_count(s); ++c) row.push_back(Text(s, c));
        out.rows.push_back(std::move(row));
    }
    // The loop also ends on an error part way through; the rows read so far then stay in out, and
    // the return value tells the two cases apart.
    if (rc != SQLITE_DONE) error = sqlite3_errmsg(db_);
    sqlite3_finalize(s);
    return rc == SQLITE_DONE;
}

bool EventsDb::Save(const std::string& path, std::string& error)
{
    sqlite3_stmt* s = nullptr;
    // VACUUM INTO writes a compact copy and fails if the target exists and is not empty. Binding
    // the path means quotes in it need no escaping.
    sqlite3_prepare_v2(db_, "VACUUM INTO ?", -1, &s, nullptr);
    sqlite3_bind_text(s, 1, path.c_str(), -1, SQLITE_TRANSIENT);
    int rc = sqlite3_step(s);
    if (rc != SQLITE_DONE) error = sqlite3_errmsg(db_);
    sqlite3_finalize(s);
    return rc == SQLITE_DONE;
}

} // namespace kstats
