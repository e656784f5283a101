#include "OutputFile.h"

TOutputFile::~TOutputFile() {
    Close();
}
