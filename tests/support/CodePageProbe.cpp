// Prints the code page that Windows gives a program with the batch tool's manifest: GetACP(),
// 65001 when the manifest's UTF-8 is honoured.
#include <cstdio>
#include <windows.h>

int main() {
    std::printf("%u\n", GetACP());
}
