/*
 * Files records in a grid of groups and levels: PlaceOf finds a record's numbers or the reason it
 * has none, and Add appends to the cell they select.
 */
#include "RecordStore.h"

namespace {

constexpr double kLevelValues[TRecordStore::kLevels] = {-18, -10, -2, 2, 10, 15};

} // namespace

RecordPlace TRecordStore::PlaceOf(const TableRecord& record) {
    RecordPlace place;
    // Levels must match exactly: 2 gives number 4, while 2.5 leaves 0, which means unfiled.
    for (int candidate = 1; candidate <= kLevels; ++candidate)
        if (record.level == kLevelValues[candidate - 1])
            place.level = candidate;
    if (place.level == 0)
        place.unfiled = "field 5 (level) is " + record.levelText.substr(0, 40) +
                        ", none of -18, -10, -2, 2, 10 and 15";
    else if (record.group < 1 || record.group > kGroups)
        place.unfiled = "field 2 (group) is " + std::to_string(record.group) + ", outside 1 to 15";
    else
        place.group = record.group;
    return place;
}

void TRecordStore::Add(int groupNumber, int levelNumber, const TableRecord& record) {
    // Indexing is unchecked, so both numbers must come from a PlaceOf that left unfiled empty.
    LevelCell& cell =
        cells[static_cast<std::size_t>(groupNumber - 1)][static_cast<std::size_t>(levelNumber - 1)];
    // The three vectors grow together, so one index finds one record's fields.
    cell.firstFields.push_back(record.first);
    cell.thirdFields.push_back(record.third);
    cell.values.push_back(record.value);
}

std::int64_t TRecordStore::Count() const {
    std::int64_t count = 0;
    for (const auto& groupCells : cells)
        for (const LevelCell& cell : groupCells)
            count += static_cast<std::int64_t>(cell.count());
    return count;
}
