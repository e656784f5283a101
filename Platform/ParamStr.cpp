/*
 * Keeps one process-wide list of strings with the program at index 0, so the count leaves that
 * entry out and is 0, not -1, while the list is empty.
 */
#include "ParamStr.h"

namespace {

std::vector<std::string>& Params() {
    static std::vector<std::string> params;
    return params;
}

} // namespace

int ParamCount() {
    return Params().empty() ? 0 : static_cast<int>(Params().size()) - 1;
}

std::string ParamStr(int index) {
    if (index < 0 || index >= static_cast<int>(Params().size()))
        return {};
    return Params()[static_cast<std::size_t>(index)];
}

void SetParams(std::vector<std::string> params) {
    Params() = std::move(params);
}
