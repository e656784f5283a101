/*
 * Opening passes two gates, the file itself and then the decoder's look at its first bytes; only
 * when both let it through does the tokeniser have text to pull from the decoder.
 */
#include "TextReader.h"

#include "Utf16.h"

TTextReader::TTextReader(std::size_t chunkSize) : text(file, chunkSize), tokens(text) {}

TTextReader::Opening TTextReader::Open(const std::string& name) {
    // Done before the new file is tried, so that after a failed Open no text of the previous one
    // is left to read and lines count from 1 again.
    text.Clear();
    tokens.Restart();
    switch (file.Open(name)) {
    case TInputFile::Opening::Opened:
        break;
    case TInputFile::Opening::Unopenable:
        return Opening::Unopenable;
    case TInputFile::Opening::Folder:
        return Opening::Folder;
    case TInputFile::Opening::NotRegularFile:
        return Opening::NotRegularFile;
    }
    switch (text.Begin()) {
    case TTextDecoder::Start::Text:
        return Opening::Opened;
    case TTextDecoder::Start::Utf16WithoutMark:
        file.Close();
        text.Clear();
        return Opening::Utf16WithoutMark;
    case TTextDecoder::Start::Unreadable:
        break;
    }
    file.Close();
    text.Clear();
    return Opening::Unreadable;
}

// Unopenable and Unreadable take their reason from the file at the time of this call, so ask
// before the next Open.
std::string TTextReader::OpeningProblem(Opening opening) const {
    switch (opening) {
    case Opening::Opened:
        break;
    case Opening::Unopenable:
        return "cannot be opened: " + file.Why();
    case Opening::Folder:
        return "is a folder";
    case Opening::NotRegularFile:
        return "is not a regular file";
    case Opening::Utf16WithoutMark:
        return kUtf16WithoutMark;
    case Opening::Unreadable:
        return "could not be read: " + file.Why();
    }
    // Opened ends here, with an empty message.
    return {};
}
