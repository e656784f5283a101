#pragma once

#include "TableReader.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// The records of one group at one level, in the order in which they were filed.
struct LevelCell {
    std::vector<int> firstFields; // field 1 of each record
    std::vector<int> thirdFields; // field 3
    std::vector<double> values;   // field 11
    std::size_t count() const { return values.size(); }
};

// Where a record is filed: its group and level numbers, both counted from 1, or, for a record
// that fits none, why not.
struct RecordPlace {
    int group = 0;
    int level = 0;
    std::string unfiled; // empty when the record has its place
};

// Mistrel's filing: the records of the table by group (field 2: 1 to 15) and level (field 5:
// -18, -10, -2, 2, 10 or 15), each cell in the order filed.
class TRecordStore {
  public:
    static constexpr int kGroups = 15;
    static constexpr int kLevels = 6;

    // The group and level of record: the level is looked at first.
    static RecordPlace PlaceOf(const TableRecord& record);
    // Files the fields of record that the group files show under these numbers.
    void Add(int groupNumber, int levelNumber, const TableRecord& record);
    const LevelCell& Cell(int groupNumber, int levelNumber) const {
        return cells[static_cast<std::size_t>(groupNumber - 1)]
                    [static_cast<std::size_t>(levelNumber - 1)];
    }
    // How many records are filed, in all groups.
    std::int64_t Count() const;

  private:
    std::array<std::array<LevelCell, kLevels>, kGroups> cells;
};
