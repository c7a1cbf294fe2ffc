/*
 * Two halves meet in one text form. In the process that may be killed, ReportingStore funnels its
 * changes through Change and Transaction, which send a line before they call the inner store. In
 * the process that reads, Replay folds those lines into maps, and ReadStoreFile builds the same
 * kind of map from the SQLite file, so the two can be compared directly. That comparison holds
 * only while Encode and ReadStoreFile spell a value identically.
 */
#include "write_log.h"

#include <cmath>
#include <csignal>
#include <cstdio>
#include <sqlite3.h>
#include <sstream>
#include <unistd.h>

namespace krt
{

// Writes the high half of each byte first, so "hi" becomes "6869". Empty data becomes "-", because
// Replay splits a line at whitespace and an empty field would vanish and shift the ones after it.
static std::string Hex(const void* data, size_t n)
{
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (size_t i = 0; i < n; ++i)
    {
        unsigned char c = static_cast<const unsigned char*>(data)[i];
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out.empty() ? "-" : out;
}

// Seventeen significant digits bring any double back exactly, so equal text means equal value. NaN
// needs its own word because SQLite stores a bound NaN as NULL, which ReadStoreFile also writes as
// "null".
static std::string Real(double d)
{
    if (std::isnan(d)) return "null";
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.17g", d);
    return buf;
}

// The leading digit has to equal the number in the type column of the prefs table, since
// ReadStoreFile puts that column in front of its values. An int 5 gives "0:5", the string "hi"
// gives "2:6869" and an empty string "2:-".
std::string Encode(const ke::PrefValue& v)
{
    switch (v.type)
    {
    case ke::PrefValue::Type::Int:
        return "0:" + std::to_string(v.i);
    case ke::PrefValue::Type::Float:
        return "1:" + Real(v.f);
    case ke::PrefValue::Type::String:
        return "2:" + Hex(v.s.data(), v.s.size());
    }
    return "?";
}

// Rows are handed back only if the whole table was read; an error halfway through gives nullopt
// rather than a shorter map that would look like lost keys.
std::optional<std::map<std::string, std::string>> ReadStoreFile(const std::string& path)
{
    sqlite3* db = nullptr;
    std::map<std::string, std::string> rows;
    // Without SQLITE_OPEN_CREATE a missing file is an error, not a new empty store. Write access
    // lets SQLite roll back a journal that a killed writer left behind.
    bool ok = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK;
    sqlite3_stmt* st = nullptr;
    // A game killed between making the file and making its table leaves a database with no schema:
    // an empty store, which the next start fills in.
    if (ok && sqlite3_prepare_v2(db, "SELECT count(*) FROM sqlite_schema", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW && sqlite3_column_int(st, 0) == 0)
    {
        // The statement goes first: sqlite3_close refuses to close a connection that still has
        // one.
        sqlite3_finalize(st);
        sqlite3_close(db);
        return rows;
    }
    sqlite3_finalize(st);
    // If the next prepare is skipped because ok is false, the finalize at the end gets null, which
    // does nothing, instead of a statement already freed.
    st = nullptr;
    ok = ok && sqlite3_prepare_v2(db, "SELECT key, type, value FROM prefs", -1, &st, nullptr) == SQLITE_OK;
    int rc = SQLITE_DONE;
    while (ok && (rc = sqlite3_step(st)) == SQLITE_ROW)
    {
        std::string key(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)),
                        size_t(sqlite3_column_bytes(st, 0)));
        std::string value = std::to_string(sqlite3_column_int64(st, 1)) + ":";
        // Goes by how the value is really stored, not by the type column, so a row whose two
        // columns disagree shows up as a difference from Encode.
        switch (sqlite3_column_type(st, 2))
        {
        case SQLITE_INTEGER:
            value += std::to_string(sqlite3_column_int64(st, 2));
            break;
        case SQLITE_FLOAT:
            value += Real(sqlite3_column_double(st, 2));
            break;
        case SQLITE_NULL:
            value += "null";
            break;
        // Text and blobs both end here. The length comes from SQLite, so zero bytes inside a
        // string survive, and an empty one gives "-".
        default:
            value += Hex(sqlite3_column_blob(st, 2), size_t(sqlite3_column_bytes(st, 2)));
            break;
        }
        rows[key] = value;
    }
    // The loop also stops on an error code; only SQLITE_DONE means that the last row was reached.
    ok = ok && rc == SQLITE_DONE;
    sqlite3_finalize(st);
    sqlite3_close(db);
    if (!ok) return std::nullopt;
    return rows;
}

std::string IntegrityCheck(const std::string& path)
{
    sqlite3* db = nullptr;
    std::string result = "cannot open";
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK)
    {
        result.clear();
        sqlite3_stmt* st = nullptr;
        // On a failed prepare st stays null, so the loop below is skipped and the copied error
        // message is the result.
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) != SQLITE_OK)
            result = sqlite3_errmsg(db);
        while (st && sqlite3_step(st) == SQLITE_ROW)
            result += (result.empty() ? "" : "; ") +
                      std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return result;
}

// [SECTION] The reporting store

ReportingStore::ReportingStore(std::unique_ptr<ke::PrefsStore> inner, int fd, int dieAt, std::string dieAtKey)
    : inner_(std::move(inner)), fd_(fd), dieAt_(dieAt), dieAtKey_(std::move(dieAtKey))
{
}

// Writes straight to the descriptor, with no buffer in this process, so a line already sent
// outlives a SIGKILL. If the line cannot be written whole the process ends at once, before the
// change it announces could be made unreported.
void ReportingStore::Send(const std::string& line)
{
    std::string msg = line + "\n";
    // Lines are far below PIPE_BUF, so each arrives whole.
    if (write(fd_, msg.data(), msg.size()) != ssize_t(msg.size())) _exit(20);
}

// Set, Delete and DeleteAll all come through here. Outside a transaction the change is wrapped in
// one, so a lone Set reports T, W, C and Replay never has to handle a bare change.
bool ReportingStore::Change(std::string_view key, const std::string& line, const std::function<bool()>& apply)
{
    auto once = [&]
    {
        // Counting comes before the test, so dieAt 1 dies at the first change and 0 never matches.
        // The kill also comes before Send: with dieAt 3 and three lone sets, the reports are T W C
        // T W C T, and the third write appears in neither the log nor the store.
        ++changes_;
        if (changes_ == dieAt_ || (!dieAtKey_.empty() && key == dieAtKey_)) raise(SIGKILL);
        Send(line);
        return apply();
    };
    if (depth_ > 0) return once();
    bool ok = false;
    Transaction([&] { ok = once(); });
    return ok;
}

bool ReportingStore::Set(std::string_view key, const ke::PrefValue& value)
{
    return Change(key, "W " + Hex(key.data(), key.size()) + " " + Encode(value),
                  [&] { return inner_->Set(key, value); });
}

bool ReportingStore::Delete(std::string_view key)
{
    return Change(key, "D " + Hex(key.data(), key.size()), [&] { return inner_->Delete(key); });
}

bool ReportingStore::DeleteAll()
{
    // The empty key cannot match dieAtKey_, so only the count can kill here.
    return Change("", "X", [&] { return inner_->DeleteAll(); });
}

bool ReportingStore::Transaction(const std::function<void()>& body)
{
    // A nested transaction is not reported: a second "T" would make Replay start again from the
    // landed state and lose the outer changes made so far.
    if (depth_ > 0) return inner_->Transaction(body);
    Send("T");
    ++depth_;
    bool ok = inner_->Transaction(body);
    --depth_;
    // The result is known only once the inner store returns. A process killed between the landing
    // and this line leaves the log open although the file holds the changes, so a reader has to
    // accept inFlight as well as landed.
    Send(ok ? "C" : "A");
    return ok;
}

// [SECTION] Replay

static std::string Unhex(const std::string& h)
{
    std::string out;
    if (h == "-") return out;
    // Takes two digits at a time, "68" then "69" for "hi"; a lone digit at the end is ignored.
    for (size_t i = 0; i + 1 < h.size(); i += 2) out += char(std::stoi(h.substr(i, 2), nullptr, 16));
    return out;
}

// Changes collect in a copy and reach landed only at "C". With {a: "0:1"} before and the lines "T"
// and "W 61 0:2", landed keeps "0:1", inFlight has "0:2" and open stays true.
WriteLog Replay(const std::map<std::string, std::string>& before, const std::vector<std::string>& lines)
{
    WriteLog log;
    log.landed = before;
    std::map<std::string, std::string> tx;
    for (const std::string& line : lines)
    {
        std::istringstream in(line);
        std::string op, key, value;
        in >> op >> key >> value;
        // Each transaction starts from what has landed, so nothing of an earlier failed one leaks
        // into it.
        if (op == "T")
            tx = log.landed, log.open = true;
        else if (op == "W" && log.open)
            tx[Unhex(key)] = value;
        else if (op == "D" && log.open)
            tx.erase(Unhex(key));
        else if (op == "X" && log.open)
            tx.clear();
        else if (op == "C" && log.open)
            log.landed = tx, log.open = false, ++log.transactions;
        else if (op == "A" && log.open)
            log.open = false;
        else
            log.other.push_back(line);
    }
    log.inFlight = log.open ? tx : log.landed;
    return log;
}

} // namespace krt
