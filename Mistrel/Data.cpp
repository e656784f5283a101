/*
 * Sorts a results table in two stages: the whole table is read and filed in memory before the
 * first group file is begun. Run opens the table, ReadTable reads each record into the shared
 * member record, and FileRecord stores or skips it; WriteGroupFiles then hands the store to a
 * writer. A step that ends the run sets failure and returns false, which Run passes on, while a
 * skipped record is only counted and reported.
 */
#include "Data.h"

#include "Text/Utf16.h"

#include <utility>

std::string TDataManip::GroupFileName(int groupNumber) {
    return TGroupFileWriter::FileName(groupNumber);
}

TDataManip::TDataManip(std::string table)
    : tableName(std::move(table)), recordRead([](std::int64_t) {}),
      progress([](std::int64_t, std::int64_t) {}), groupFileBegins([](int) {}),
      problem([](const Problem&) {}) {}

std::string TDataManip::NoRecords() const {
    return tableName + " holds no records; no group file was changed";
}

void TDataManip::SetReadHandler(ReadHandler handler) {
    recordRead = handler ? std::move(handler) : [](std::int64_t) {};
}

void TDataManip::SetProgressHandler(ProgressHandler handler) {
    progress = handler ? std::move(handler) : [](std::int64_t, std::int64_t) {};
}

void TDataManip::SetGroupFileHandler(GroupFileHandler handler) {
    groupFileBegins = handler ? std::move(handler) : [](int) {};
}

void TDataManip::SetProblemHandler(ProblemHandler handler) {
    problem = handler ? std::move(handler) : [](const Problem&) {};
}

bool TDataManip::Run() {
    failure = Failure::None;
    // The counts start again from zero, so that a run that fails early does not report those of
    // the run before.
    recordsFiled = 0;
    recordsSkipped = 0;
    groupFilesWritten = 0;
    stoppedInGroup = 0;
    if (!OpenTable())
        return false;
    // Taken while the table is open; the writer compares each group file with it, so that one
    // linked to the table does not overwrite it.
    tableIdentity = inFile.Identity();
    const bool read = ReadTable();
    inFile.Close();
    if (!read)
        return false;
    // Nothing to sort: the group files a user had stay as they were.
    return recordsFiled == 0 || WriteGroupFiles();
}

bool TDataManip::OpenTable() {
    const TTextReader::Opening opening = inFile.Open(tableName);
    switch (opening) {
    case TTextReader::Opening::Opened:
        return true;
    case TTextReader::Opening::Utf16WithoutMark:
        return Malformed({0, kUtf16WithoutMark});
    case TTextReader::Opening::Folder:
        failure = Failure::TableUnopenable;
        problem({tableName, 0, "is a folder, not a results table"});
        return false;
    case TTextReader::Opening::Unopenable:
    case TTextReader::Opening::NotRegularFile:
    case TTextReader::Opening::Unreadable:
        break;
    }
    // Set before the handler is called, so that a handler that asks LastFailure already sees why
    // the run ends.
    failure = Failure::TableUnopenable;
    problem({tableName, 0, inFile.OpeningProblem(opening)});
    return false;
}

bool TDataManip::ReadTable() {
    TTableReader table(inFile);
    if (table.SkipHeader())
        problem(Problem{tableName, 1,
                        "skipped as the header, yet it reads as a record; add a header line if "
                        "the table has none"});
    std::int64_t records = 0;
    TableError error;
    while (table.RecordBegins()) {
        if (stopRequested)
            return StopAt(0);
        if (!table.ReadRecord(record, error))
            return Malformed(error);
        FileRecord();
        // Counts skipped records too: after five records, two of them skipped, the handler gets 5
        // while recordsFiled is 3.
        recordRead(++records);
    }
    // The loop also ends when the table breaks off; BrokenOff then fills error, and Malformed
    // returns false.
    return !table.BrokenOff(error) || Malformed(error);
}

bool TDataManip::Malformed(const TableError& error) {
    failure = Failure::TableMalformed;
    problem({tableName, error.line, error.message + "; no group file was changed"});
    return false;
}

void TDataManip::FileRecord() {
    const RecordPlace place = TRecordStore::PlaceOf(record);
    if (place.unfiled.empty())
        AddRecord(place.group, place.level);
    else
        SkipRecord(record.line, place.unfiled);
}

void TDataManip::SkipRecord(std::int64_t line, const std::string& why) {
    ++recordsSkipped;
    problem({tableName, line, "record skipped: " + why});
}

void TDataManip::AddRecord(int groupNumber, int levelNumber) {
    store.Add(groupNumber, levelNumber, record);
    ++recordsFiled;
}

// Writes the group files of the records filed; false, with every group file as it was, when
// one could not be written or placed, or when a stop came first.
bool TDataManip::WriteGroupFiles() {
    // The writer sees stopRequested itself, not a copy, so a Stop during the writing still reaches
    // it.
    TGroupFileWriter writer(store, tableName, tableIdentity, stopRequested, progress,
                            groupFileBegins, problem);
    switch (writer.Write()) {
    case TGroupFileWriter::Outcome::Written:
        groupFilesWritten = writer.FilesWritten();
        return true;
    case TGroupFileWriter::Outcome::Stopped:
        return StopAt(writer.StoppedInGroup());
    case TGroupFileWriter::Outcome::Unwritable:
        break;
    }
    failure =
        Failure::GroupFileUnwritable; // first, so that the handler knows its problem ends the run
    problem(writer.UnwritableProblem());
    return false;
}

// Ends the run at a stop, in groupNumber (0: while reading the table).
bool TDataManip::StopAt(int groupNumber) {
    failure = Failure::Stopped;
    stoppedInGroup = groupNumber;
    return false;
}
