/*
 * Turns the files of a commit into text and back, and makes and recognises the names of leftovers.
 * RecordText writes a first line, a line of five tab-separated fields for each file and a closing
 * line; ReadRecord insists on all of these, so that a text cut off before its closing line gives
 * nullopt and not part of a list. Escaped and Unescaped mirror each other, as do LeftoverName and
 * IsLeftoverOf: a change to one needs the same change to its partner.
 */
#include "CommitRecord.h"

#include "FullPath.h"

#include <algorithm>
#include <filesystem>
#include <random>
#include <sstream>
#ifdef _WIN32
#include <process.h>
#else
#include <unistd.h>
#endif

namespace {

constexpr const char* kFirstLine = "staged files 1";
constexpr const char* kLastLine = "end";
constexpr std::size_t kRandomDigits = 8;

// A name as one field: a backslash, a tab and a line end escaped.
std::string Escaped(const std::string& name) {
    std::string field;
    for (const char c : name) {
        // The backslash is doubled so that a name holding a backslash and then a t does not come
        // back with a tab in it.
        if (c == '\\' || c == '\t' || c == '\n')
            field += c == '\\' ? "\\\\" : c == '\t' ? "\\t" : "\\n";
        else
            field += c;
    }
    return field;
}

// Takes a backslash and the character after it together, from left to right; a lone backslash at
// the end is kept as it stands.
std::string Unescaped(const std::string& field) {
    std::string name;
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] != '\\' || i + 1 == field.size()) {
            name += field[i];
            continue;
        }
        const char c = field[++i];
        name += c == 't' ? '\t' : c == 'n' ? '\n' : c;
    }
    return name;
}

std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    // Empty fields are kept, so that a file without a backup still has five: the third is then "".
    for (std::size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
        fields.push_back(line.substr(start, tab - start));
    fields.push_back(line.substr(start));
    return fields;
}

// Empty text is refused, so that std::stoull gets at least one digit; hex digits count in lower
// case only, as std::hex writes them.
bool AllDigits(std::string_view text, bool hex) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [hex](char c) {
        return (c >= '0' && c <= '9') || (hex && c >= 'a' && c <= 'f');
    });
}

int ProcessNumber() {
#ifdef _WIN32
    return _getpid();
#else
    return static_cast<int>(getpid());
#endif
}

} // namespace

std::string RecordText(const std::vector<StagedFile>& files) {
    std::ostringstream text;
    text << kFirstLine << '\n';
    for (const StagedFile& file : files)
        text << Escaped(file.target) << '\t' << Escaped(file.temporary) << '\t'
             << Escaped(file.backup) << '\t' << file.staged.device << '\t' << file.staged.file
             << '\n';
    text << kLastLine << '\n';
    return text.str();
}

std::optional<std::vector<StagedFile>> ReadRecord(const std::string& text) {
    std::istringstream lines(text);
    std::string line;
    if (!std::getline(lines, line) || line != kFirstLine)
        return std::nullopt;
    std::vector<StagedFile> files;
    while (std::getline(lines, line)) {
        // Nothing may follow the closing line: text after it makes the whole record void.
        if (line == kLastLine)
            return lines.peek() == EOF ? std::optional(files) : std::nullopt;
        const std::vector<std::string> fields = Fields(line);
        if (fields.size() != 5 || !AllDigits(fields[3], false) || !AllDigits(fields[4], false))
            return std::nullopt;
        files.push_back({Unescaped(fields[0]),
                         Unescaped(fields[1]),
                         Unescaped(fields[2]),
                         {std::stoull(fields[3]), std::stoull(fields[4])}});
    }
    return std::nullopt;
}

std::string LeftoverName(const std::string& file, const char* kind) {
    static std::mt19937_64 random{std::random_device{}()};
    std::ostringstream name;
    name << file << ".~" << ProcessNumber() << '-' << std::hex;
    // The width holds for the next output only, and std::hex comes after the process number, which
    // stays decimal. For a.csv, process 1234 and random part 0xbeef the name is
    // a.csv.~1234-0000beef.new.
    name.width(kRandomDigits);
    name.fill('0');
    name << (random() & 0xFFFFFFFFu) << '.' << kind;
    return name.str();
}

bool IsLeftoverOf(std::string_view name, std::string_view fileName) {
    const std::string_view start = ".~";
    if (name.substr(0, fileName.size()) != fileName ||
        name.substr(fileName.size(), start.size()) != start)
        return false;
    std::string_view rest = name.substr(fileName.size() + start.size());
    const std::size_t dash = rest.find('-');
    const std::size_t dot = rest.find('.');
    // In 1234-0000beef.new the dash is at 4, so the dot must be at 4 + 1 + 8 = 13. A missing dot
    // fails here too, before the kind is cut out after it.
    if (dash == std::string_view::npos || dot != dash + 1 + kRandomDigits)
        return false;
    const std::string_view kind = rest.substr(dot + 1);
    return AllDigits(rest.substr(0, dash), false) &&
           AllDigits(rest.substr(dash + 1, kRandomDigits), true) &&
           (kind == "new" || kind == "old");
}

std::vector<std::string> FoldersOf(const std::vector<std::string>& targets) {
    std::vector<std::string> folders;
    for (const std::string& target : targets) {
        const std::string folder = Utf8Of(PathFromUtf8(target).parent_path());
        const std::string named = folder.empty() ? "." : folder;
        if (std::find(folders.begin(), folders.end(), named) == folders.end())
            folders.push_back(named);
    }
    return folders;
}
