/* The peak report job in plain C with raw system calls, as a yardstick: one open, read and
 * close per run file, whole-token numbers, and one write per report line. */
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

static int is_space(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

/* The next token of [*at, end) as a number, NaN when it is not wholly one; 0 at the end. */
static int next_number(const char** at, const char* end, double* value) {
    const char* p = *at;
    while (p < end && is_space(*p))
        ++p;
    if (p == end)
        return 0;
    const char* stop = p;
    while (stop < end && !is_space(*stop))
        ++stop;
    char token[64];
    size_t length = (size_t)(stop - p);
    *value = 0.0 / 0.0;
    if (length < sizeof token) {
        for (size_t k = 0; k < length; ++k)
            token[k] = p[k];
        token[length] = '\0';
        char* parsed;
        double number = strtod(token, &parsed);
        if (parsed == token + length)
            *value = number;
    }
    *at = stop;
    return 1;
}

static const char* skip_line(const char* p, const char* end) {
    while (p < end && *p != '\n')
        ++p;
    return p < end ? p + 1 : p;
}

/* Writes the first n bytes of line, as snprintf counted them (negative when it failed); 1 when
 * all of them were written. The count is a size_t on POSIX, an unsigned int on Windows. */
static int write_line(int out, const char* line, int n) {
    return n >= 0 && write(out, line, (unsigned)n) == n;
}

int main(int argc, char** argv) {
    if (argc != 4)
        return 2;
    long start = atol(argv[1]), end = atol(argv[2]);
    int out = open(argv[3], O_WRONLY | O_CREAT | O_TRUNC, 0666);
    if (out < 0)
        return 1;
    char line[1024];
    int n = snprintf(line, sizeof line,
                     "*****     Output HPLC Data      *****\n\nStart File Index:   %ld\nEnd File "
                     "Index:     %ld\n\n%5s%45s",
                     start, end, "File ID", "Peak 1");
    /* Each line, header or row, stays far below the buffer's size, so n is always inside. */
    for (int peak = 2; peak <= 8; ++peak)
        n += snprintf(line + n, sizeof line - (size_t)n, "%34sPeak %d", "", peak);
    line[n++] = '\n';
    if (!write_line(out, line, n))
        return 1;
    static char bytes[65536];
    for (long i = start; i <= end; ++i) {
        char name[32];
        snprintf(name, sizeof name, "%ld.txt", i);
        ssize_t size = -1;
        int in = open(name, O_RDONLY);
        if (in >= 0) {
            size = read(in, bytes, sizeof bytes);
            close(in);
        }
        const char* at = bytes;
        const char* stop = bytes + (size > 0 ? size : 0);
        at = skip_line(at, stop);
        n = snprintf(line, sizeof line, "%20s%ld", "File ", i);
        for (int peak = 0; peak < 8; ++peak) {
            double number[3] = {0.0 / 0.0, 0.0 / 0.0, 0.0 / 0.0};
            int item = 0;
            while (item < 3 && next_number(&at, stop, &number[item]))
                ++item;
            n += snprintf(line + n, sizeof line - (size_t)n, "%20g%20g", number[1], number[2]);
            at = skip_line(at, stop);
        }
        line[n++] = '\n';
        if (!write_line(out, line, n))
            return 1;
    }
    return close(out);
}
