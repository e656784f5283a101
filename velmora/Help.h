#pragma once

#include "Options.h"

#include <string>

// The help that --help and "help" print, made from the description of the options, every line
// fitting an 80-column console, which wraps a line of 80 characters.

// The whole help.
std::string HelpText();

// The help of one command (Option::kTabulate, kSummary or kSort): its usage line and its options.
std::string CommandHelp(Option::Commands command);
