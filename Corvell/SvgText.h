#pragma once

#include <string>
#include <string_view>

// Text and numbers as an SVG file holds them.

// text as XML character data or an attribute's value: & < > " ' as references, and what XML
// cannot hold (control characters but tab, line feed and carriage return; bytes that are not
// UTF-8) as U+FFFD, so that the file stays well-formed whatever a folder is called.
std::string XmlEscaped(std::string_view text);

// A coordinate in user units, to a tenth (trailing ".0" left off), in any locale.
std::string Coordinate(double value);

// A figure as a chart's text states it: six significant digits, in any locale.
std::string Figure(double value);
