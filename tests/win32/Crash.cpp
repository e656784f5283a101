// A program that crashes at once: the GUI tests' check that a crash fails a test.

int main() {
    volatile int* nowhere = nullptr;
    *nowhere = 1;
    return 0;
}
