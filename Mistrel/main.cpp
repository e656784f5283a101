#include "Program.h"

// The command line has no effect.
int main() {
    return MistrelMain();
}
