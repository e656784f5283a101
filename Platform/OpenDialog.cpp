/*
 * Holds the part of the file dialog that needs no window: splitting the filter text into entries
 * and reading Options from a layout.
 */
#include "OpenDialog.h"

#include "LayoutValues.h"

namespace {

// Keeps empty parts, so pairs stay aligned: "a||b" gives "a", "" and "b", and an empty text gives
// one empty part.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t at; (at = text.find(separator, start)) != std::string::npos; start = at + 1)
        parts.push_back(text.substr(start, at - start));
    parts.push_back(text.substr(start));
    return parts;
}

} // namespace

TOpenDialog::TOpenDialog(TComponent* Owner) : TComponent(Owner) {}

std::vector<TFilterEntry> TOpenDialog::FilterEntries() const {
    const std::vector<std::string> parts = Split(filter, '|');
    std::vector<TFilterEntry> entries;
    // Steps by pairs and stops before an unpaired last part: "A|*.a;*.b|B" gives one entry, A,
    // with two patterns.
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
        TFilterEntry entry{parts[i], {}};
        for (const std::string& pattern : Split(parts[i + 1], ';'))
            if (!pattern.empty())
                entry.patterns.push_back(pattern);
        entries.push_back(entry);
    }
    return entries;
}

void TOpenDialog::SetProperty(const std::string& property, const LayoutValue& value) {
    if (property != "Options")
        return TComponent::SetProperty(property, value);
    // The layout's set replaces the earlier options instead of adding to them, so [] clears them.
    options.clear();
    for (const std::string& option : SetValue(property, value)) {
        if (option != "ofOverwritePrompt")
            BadValue(property, option);
        options.insert(ofOverwritePrompt);
    }
}
