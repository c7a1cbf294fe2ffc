/*
 * Turns query results into aligned text or CSV and builds the standard report from the funnel and
 * offers views. Report fetches both views, then either writes them whole as CSV or splits them by
 * mode and passes each part to FormatTable. The helpers address cells by position, so the column
 * order of the views matters here.
 */
#include "stats_report.h"

#include <algorithm>
#include <cctype>

namespace kstats
{

namespace
{

// Tests characters rather than parsing, which is enough to choose an alignment: "40.0%" passes and
// "1e5" does not.
bool IsNumber(const std::string& s)
{
    if (s.empty()) return false;
    return std::all_of(s.begin(), s.end(),
                       [](char c)
                       { return std::isdigit((unsigned char)c) || c == '.' || c == '-' || c == '%'; });
}

std::string Pad(const std::string& s, size_t width, bool right)
{
    // The comparison guards the unsigned subtraction, which would wrap to a huge length for text
    // wider than the column.
    std::string fill(width > s.size() ? width - s.size() : 0, ' ');
    return right ? fill + s : s + fill;
}

std::string Quote(const std::string& s)
{
    // Plain cells pass unchanged; a cell such as a"b becomes "a""b".
    if (s.find_first_of(",\"\n") == std::string::npos) return s;
    std::string q = "\"";
    for (char c : s) q += c == '"' ? std::string("\"\"") : std::string(1, c);
    return q + "\"";
}

/// Only the rows whose first column is `mode`, without that column.
Table OfMode(const Table& t, const std::string& mode)
{
    Table out;
    // Dropping the first column moves the others down by one, which the fixed indexes in Report
    // rely on.
    out.columns.assign(t.columns.begin() + 1, t.columns.end());
    for (const auto& row : t.rows)
        if (row[0] == mode) out.rows.emplace_back(row.begin() + 1, row.end());
    return out;
}

/// "100.0" → "100.0%", "" → "-".
void Percent(Table& t, size_t col)
{
    for (auto& row : t.rows) row[col] = row[col].empty() ? "-" : row[col] + "%";
}

} // namespace

std::string FormatTable(const Table& t, const std::vector<std::string>& titles)
{
    // Titles replace the column names by position, so there must be as many as the table has
    // columns; widths and cells are indexed by the same number.
    const std::vector<std::string>& head = titles.empty() ? t.columns : titles;
    std::vector<size_t> width(head.size());
    // A column starts right-aligned and turns left at its first cell that is not a number. Empty
    // cells and "-" have no say, so a missing rate does not shift a numeric column.
    std::vector<bool> right(head.size(), true);
    for (size_t c = 0; c < head.size(); ++c)
    {
        width[c] = head[c].size();
        for (const auto& row : t.rows)
        {
            width[c] = std::max(width[c], row[c].size());
            if (!row[c].empty() && row[c] != "-" && !IsNumber(row[c])) right[c] = false;
        }
    }
    std::string out;
    auto line = [&](const std::vector<std::string>& cells)
    {
        std::string l;
        for (size_t c = 0; c < cells.size(); ++c) l += (c ? "  " : "") + Pad(cells[c], width[c], right[c]);
        while (!l.empty() && l.back() == ' ') l.pop_back();
        out += l + "\n";
    };
    line(head);
    for (const auto& row : t.rows) line(row);
    return out;
}

std::string FormatCsv(const Table& t)
{
    std::string out;
    for (size_t c = 0; c < t.columns.size(); ++c) out += (c ? "," : "") + Quote(t.columns[c]);
    out += "\n";
    for (const auto& row : t.rows)
    {
        for (size_t c = 0; c < row.size(); ++c) out += (c ? "," : "") + Quote(row[c]);
        out += "\n";
    }
    return out;
}

bool Report(EventsDb& db, bool csv, std::string& out, std::string& error)
{
    Table funnel, offers, modes;
    // Modes come from offers because that view has rows for each mode seen in the events, even one
    // in which no level was started.
    if (!db.Query("SELECT * FROM funnel", funnel, error) ||
        !db.Query("SELECT * FROM offers", offers, error) ||
        !db.Query("SELECT DISTINCT mode FROM offers ORDER BY mode", modes, error))
        return false;
    if (csv)
    {
        out = FormatCsv(funnel) + "\n" + FormatCsv(offers);
        return true;
    }
    out.clear();
    for (const auto& m : modes.rows)
    {
        const std::string& mode = m[0];
        Table f = OfMode(funnel, mode), o = OfMode(offers, mode);
        // With mode removed, win_rate is column 7 of the funnel, and chances and take_up are
        // columns 5 and 6 of the offers.
        Percent(f, 7);
        Percent(o, 6);
        for (auto& row : o.rows)
            if (row[5].empty()) row[5] = "-";
        out += (out.empty() ? "" : "\n") + std::string("Mode ") + mode + "\n\n";
        out += f.rows.empty() ? "  no level was started\n"
                              : FormatTable(f, {"level", "started", "won", "skipped", "quit", "attempts",
                                                "wins", "win rate", "mean attempts"});
        out += "\n" + FormatTable(o, {"video offer", "presses", "players", "watched", "failed", "chances",
                                      "take-up"});
    }
    // Reached with empty text when no record has a mode; the CSV branch prints just the two
    // headers in that case.
    if (out.empty()) out = "no events with a mode\n";
    return true;
}

} // namespace kstats
