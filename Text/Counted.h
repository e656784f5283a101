#pragma once

#include <cstdint>
#include <optional>
#include <string>

// How many things a job counted, as its summaries say it: "1 record", "12 records"; of a whole,
// "5 of 6 run files", the noun then in the plural whatever the counts ("1 of 1 run files").
std::string Counted(std::int64_t count, const std::string& noun,
                    std::optional<std::int64_t> whole = std::nullopt);
