#pragma once
// The files a print or plot run writes. Each document goes into a file beside its target, and the
// targets are replaced only when the whole run has completed: a run stopped or failed half way leaves
// the earlier files as they were (the PDF writer truncates its file when it opens it).
#include "platform/core/Types.h"

#include <utility>
#include <vector>

class TRunFiles {
public:
    TRunFiles() = default;
    TRunFiles(const TRunFiles&) = delete;
    TRunFiles& operator=(const TRunFiles&) = delete;
    // Removes the files of a run that was not committed.
    ~TRunFiles();
    // The file to write Target's document into; an empty Target (a printer) stays empty.
    String PartFor(const String& Target);
    // Puts every document in place of its target. False when one could not be: the rest are removed.
    bool Commit();
    // The targets, in the order their documents were begun.
    std::vector<String> Targets() const;

private:
    std::vector<std::pair<String, String>> FFiles;  // part, target
};
