#pragma once

#include "Text/TextReader.h"

#include <cstdint>
#include <string>

// The results table that Mistrel sorts.
inline constexpr const char* kResultsTableName = "Testdata.txt";

// The fields of a record that it is sorted by and written with.
struct TableRecord {
    std::int64_t line = 0; // the line it starts on
    int first = 0;         // field 1
    int group = 0;         // field 2
    int third = 0;         // field 3
    double level = 0;      // field 5
    std::string levelText; // field 5 as written, for messages
    double value = 0;      // field 11
};

// Something in the table that keeps it from being read.
struct TableError {
    std::int64_t line = 0; // 0 when the problem has no line of its own
    std::string message;
};

// Reads the records of the results table open in a text reader. Line 1 is the header line;
// after it the table is a run of records, each 11 white-space-separated fields, which may span
// lines, or a line of 11 tab-separated fields: fields 1, 2 and 3 integers as ParseInteger reads
// them, 5 and 11 numbers as ReadNumber does on their line, the rest words passed over unread.
class TTableReader {
  public:
    explicit TTableReader(TTextReader& table);

    // Passes over the header line; true when it has the form of a record: eleven words that
    // read as their fields.
    bool SkipHeader();
    // Whether another record begins, of which the first word is read; false at the end of the
    // text, or where it broke off (see BrokenOff).
    bool RecordBegins();
    // Reads the record begun into record; false, with what is wrong in error, when the record
    // does not read as one or its line mixes separators.
    bool ReadRecord(TableRecord& record, TableError& error);
    // Whether the text broke off (broken UTF-16, a read error) before its end, and where, in
    // error.
    bool BrokenOff(TableError& error) const;

  private:
    bool ReadField(int field, TableRecord& record, TableError& error) const;

    TTextReader& reader;
    TTextReader::Token word; // the field being read
};
