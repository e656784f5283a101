#pragma once

#include "Files/FileIdentity.h"
#include "Files/OutputFile.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The name of the run file of an index: its decimal text followed by ".txt" ("90.txt", "-3.txt").
std::string RunFileName(int index);

// The index whose run file is called name, if name is exactly such a file name.
std::optional<int> RunFileIndex(std::string_view name);

// Whether writing to path would open the run file of an index from first to last in the current
// directory by its name: "90.txt", "./90.txt", an absolute path, the folder through a second
// mount, or through a symbolic link (dangling ones too, since writing would create the run file).
bool OpensRunFileOfRangeByName(const char* path, int first, int last);

// Whether writing to each of paths would touch the run file of an index from first to last in
// the current directory: by name (OpensRunFileOfRangeByName), or as another link to the same
// file; the folder listed once for all of them. holdsOurs: for each path, whether its file holds
// nothing or a file of ours, which it replaces: of a single name, it is then no run file, and a
// run file that is a symbolic link to it holds no run of the user's, so the folder is listed
// only for its other names.
std::vector<bool> NameRunFilesOfRange(const std::vector<std::string>& paths, int first, int last,
                                      const std::vector<bool>& holdsOurs);

// The name of the run file of an index from first to last that is the file of identity, if
// one is. ownNameChecked: as for EntryThatIs.
std::optional<std::string> RunFileOfRangeThatIs(const FileIdentity& identity, int first, int last,
                                                bool ownNameChecked);

// Whether report, a regular file open to be written, is a run file of an index from first to
// last in the current directory: by the name that the file system gives the open file (on
// Windows, so that a short name or a stream suffix that reached it counts too), or as another
// link to it. holdsAReport: the file, opened by a path that OpensRunFileOfRangeByName passed,
// holds nothing or a peak report, so that a run file that is a symbolic link to it holds no run
// of the user's: the reading tells that run file apart as the report itself, as it does for a
// report that the run makes. The folder is then listed only for the file's other names (its
// link count above 1) or, where the system gives no name of the open file, its own.
bool IsRunFileOfRange(const TOutputFile& report, int first, int last, bool holdsAReport);
