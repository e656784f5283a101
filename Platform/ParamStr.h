#pragma once

#include <string>
#include <vector>

// The program's command line, as the component library gives it: ParamStr(0) is the program,
// ParamStr(1) to ParamStr(ParamCount()) its arguments, each as UTF-8 text; an index beyond them
// gives an empty text. The window system's own options (Qt's -platform, say) are not among them.
int ParamCount();
std::string ParamStr(int index);

// Sets the command line that ParamStr gives, the program first. RunProgram sets it as the
// program starts, from the command line the backend reads.
void SetParams(std::vector<std::string> params);
