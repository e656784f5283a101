#include "SaveDialog.h"

namespace {

#ifdef _WIN32
const char* const kSeparators = "\\/";
#else
const char* const kSeparators = "/";
#endif
const char* const kBlanks = " \t";

} // namespace

std::string TSaveDialog::SavedName(const std::string& path) const {
    const std::size_t nameStart = path.find_last_of(kSeparators) + 1; // 0 when there is none
    const std::size_t first = path.find_first_not_of(kBlanks, nameStart);
    if (first == std::string::npos)
        return path; // no name to complete
    std::string saved = path.substr(first, path.find_last_not_of(kBlanks) - first + 1);
    const std::vector<TFilterEntry> entries = FilterEntries();
    if (saved.find('.') == std::string::npos && FilterIndex() >= 1 &&
        static_cast<std::size_t>(FilterIndex()) <= entries.size()) {
        const std::string extension =
            AddedExtension(entries[static_cast<std::size_t>(FilterIndex()) - 1]);
        if (!extension.empty())
            saved += "." + extension;
    }
    return path.substr(0, nameStart) + saved;
}

std::string AddedExtension(const TFilterEntry& entry) {
    if (entry.patterns.empty())
        return {};
    const std::string& pattern = entry.patterns.front();
    const std::size_t dot = pattern.find('.');
    if (dot == std::string::npos)
        return {};
    std::string extension = pattern.substr(dot + 1);
    return extension.find_first_of("*?") == std::string::npos ? extension : std::string();
}

std::string OverwriteQuestion(const std::string& name) {
    return name + " already exists.\nDo you want to replace it?";
}
