/*
 * Closes the file at destruction or before another opening.
 */
#include "OutputFile.h"

TOutputFile::~TOutputFile() {
    Close();
}

void TOutputFile::Reset(bool ownsItsFile) {
    // Must precede the new owned, or standard output could be closed.
    Close();
    why.clear();
    error = {};
    made.clear();
    owned = ownsItsFile;
}
