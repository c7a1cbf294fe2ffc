// The kest-stats report: per mode, the level funnel and the take-up of the video offers, as aligned
// tables or CSV.
#pragma once

#include <string>

#include "stats_db.h"

namespace kstats
{

/// The table as aligned columns (numbers to the right), with `titles` as the header when given.
std::string FormatTable(const Table& t, const std::vector<std::string>& titles = {});
/// The table as CSV (RFC 4180 quoting), header first.
std::string FormatCsv(const Table& t);
/// The whole report; false with the reason in `error`.
bool Report(EventsDb& db, bool csv, std::string& out, std::string& error);

} // namespace kstats
