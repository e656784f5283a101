/*
 * Finds, for a missing run file, a file in the current folder whose name differs only by leading
 * zeros or the case of its extension. HintFor has List fill the map on its first call and answers
 * from that map afterwards, so files that appear later are not noticed. List gets the index of
 * each name from AlmostIndex.
 */
#include "NearRunFileNames.h"

#include "Files/FullPath.h"
#include "RunFileName.h"
#include "Text/Numbers.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

namespace {

// The index that name almost names: digits (after an optional minus) and ".txt" in any case.
std::optional<int> AlmostIndex(const std::string& name) {
    if (name.size() < 5)
        return std::nullopt;
    std::string extension = name.substr(name.size() - 4);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const std::string stem = name.substr(0, name.size() - 4);
    const std::size_t digits = stem.rfind('-', 0) == 0 ? 1 : 0;
    if (extension != ".txt" || stem.size() == digits ||
        stem.find_first_not_of("0123456789", digits) != std::string::npos)
        return std::nullopt;
    int index = 0;
    // Digits that make a number too large for an int fail here, and the name is passed over.
    if (ParseInteger(stem, index) != Conversion::Done)
        return std::nullopt;
    return index;
}

} // namespace

std::optional<std::string> TNearRunFileNames::HintFor(int index) {
    if (!listed)
        List();
    const auto found = names.find(index);
    if (found == names.end())
        return std::nullopt;
    const std::string& name = found->second;
    // For index 4, "004.txt" is longer than "4.txt" and gets the text about zeros; "4.TXT" is just
    // as long, so its case must differ.
    const bool zeros = name.size() != RunFileName(index).size();
    return "; " + name + " is there (run files are named " +
           (zeros ? std::string("without leading zeros") : RunFileName(index) + ", in lower case") +
           ")";
}

void TNearRunFileNames::List() {
    // Set before the listing, so a folder that cannot be listed is not tried again.
    listed = true;
    std::error_code error;
    for (std::filesystem::directory_iterator entry(".", error), end; !error && entry != end;
         entry.increment(error)) {
        const std::string name = Utf8Of(entry->path().filename());
        const std::optional<int> index = AlmostIndex(name);
        if (!index || name == RunFileName(*index))
            continue;
        // Of several such names the first in order, whatever order the listing gives.
        const auto [kept, added] = names.emplace(*index, name);
        if (!added && name < kept->second)
            kept->second = name;
    }
}
