#pragma once

#include <map>
#include <optional>
#include <string>

// Names in the current folder that almost name a run file: the index with leading zeros
// ("004.txt") or ".txt" in another case ("4.TXT"), as a person or an instrument may have saved
// them. The folder is listed once, when first asked, and only such names are kept.
class TNearRunFileNames {
  public:
    // Why the missing run file of index may be there under another name, as the end of its
    // problem ("; 004.txt is there (run files are named without leading zeros)"); nullopt when
    // no such name is there.
    std::optional<std::string> HintFor(int index);

  private:
    void List();

    bool listed = false;
    std::map<int, std::string> names; // by the index each almost names
};
