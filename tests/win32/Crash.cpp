// A program that crashes at once: the GUI tests' check that a crash fails a test.

int main() {
    // Both volatile: the pointer is read at run time and the store through it is made.
    volatile int* volatile nowhere = nullptr;
    // cppcheck-suppress nullPointer ; the crash is what this program is for
    *nowhere = 1;
    return 0;
}
