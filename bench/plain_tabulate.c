/* The peak report job in plain C, as a yardstick: one write per line. */
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>
#include <fcntl.h>

static void skip_line(FILE* in) {
    int c;
    while ((c = getc(in)) != EOF && c != '\n')
        ;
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
    for (int peak = 2; peak <= 8; ++peak)
        n += snprintf(line + n, sizeof line - n, "%34sPeak %d", "", peak);
    line[n++] = '\n';
    write(out, line, n);
    for (long i = start; i <= end; ++i) {
        char name[32];
        snprintf(name, sizeof name, "%ld.txt", i);
        n = snprintf(line, sizeof line, "%20s%ld", "File ", i);
        FILE* in = fopen(name, "r");
        for (int peak = 0; peak < 8; ++peak) {
            double first = 0, second = 0, third = 0;
            if (in && peak == 0)
                skip_line(in);
            if (!in || fscanf(in, "%lf %lf %lf", &first, &second, &third) != 3)
                second = third = 0.0 / 0.0;
            n += snprintf(line + n, sizeof line - n, "%20g%20g", second, third);
            if (in)
                skip_line(in);
        }
        if (in)
            fclose(in);
        line[n++] = '\n';
        write(out, line, n);
    }
    return close(out);
}
