/* The results sorting job in plain C with raw system calls, as a yardstick: the table read
 * with one read, whole-word fields, and one write per group file line. Each group file is
 * replaced as safely as a crash demands and no more: written under a temporary name beside it,
 * put on the disk, renamed over it, and the folder put on the disk once all are renamed. */
#include <fcntl.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

struct record {
    int first, third;
    double value;
};
struct cell {
    struct record* records;
    size_t count, capacity;
};
static struct cell cells[15][6];
static const double levels[6] = {-18, -10, -2, 2, 10, 15};

static int is_space(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

/* The next word of the table as a terminated string (the table is written over), or NULL. */
static char* next_word(char** at, char* end) {
    char* p = *at;
    while (p < end && is_space(*p))
        ++p;
    if (p == end)
        return NULL;
    char* word = p;
    while (p < end && !is_space(*p))
        ++p;
    *p = '\0';
    *at = p < end ? p + 1 : p;
    return word;
}

static int whole_double(const char* word, double* value) {
    char* stop;
    *value = strtod(word, &stop);
    return *stop == '\0' && stop != word;
}

static int whole_int(const char* word, int* value) {
    char* stop;
    long number = strtol(word, &stop, 10);
    *value = (int)number;
    return *stop == '\0' && stop != word && number == *value;
}

/* Writes the first n bytes of line, as snprintf counted them (negative when it failed); 1 when
 * all of them were written. The count is a size_t on POSIX, an unsigned int on Windows. */
static int write_line(int out, const char* line, int n) {
    return n >= 0 && write(out, line, (unsigned)n) == n;
}

static void group_file_names(int group, char name[16], char temporary[24]) {
    snprintf(name, 16, "vat%02d.txt", group);
    snprintf(temporary, 24, "vat%02d.txt.new", group);
}

/* Writes the lines of a group under the file's temporary name and puts them on the disk; 1 when
 * all of it was. */
static int write_group_file(int group) {
    char name[16], temporary[24];
    group_file_names(group, name, temporary);
    int out = open(temporary, O_WRONLY | O_CREAT | O_TRUNC, 0666);
    if (out < 0)
        return 0;
    for (int s = 0; s < 6; ++s)
        for (size_t k = 0; k < cells[group - 1][s].count; ++k) {
            const struct record* r = &cells[group - 1][s].records[k];
            char line[128];
            int n = snprintf(line, sizeof line, "%d ;%.*s%g%.*s%d ;\n", r->third, 2 * s,
                             " ; ; ; ; ; ;", r->value, 2 * (6 - s), " ; ; ; ; ; ;", r->first);
            if (!write_line(out, line, n))
                return 0;
        }
    return fsync(out) == 0 && close(out) == 0;
}

int main(void) {
    int in = open("Testdata.txt", O_RDONLY);
    struct stat status;
    /* The table is read whole by one read, whose count is an unsigned int on Windows. */
    if (in < 0 || fstat(in, &status) != 0 || status.st_size < 0 || status.st_size > INT_MAX)
        return 1;
    char* table = malloc((size_t)status.st_size + 1);
    ssize_t size = read(in, table, (unsigned)status.st_size);
    close(in);
    if (size < 0)
        return 1;
    char* end = table + size;
    char* at = table;
    while (at < end && *at != '\n')
        ++at;
    for (char* word; (word = next_word(&at, end));) {
        int first, group, third;
        double level, value;
        char* fields[11] = {word};
        for (int k = 1; k < 11; ++k)
            if (!(fields[k] = next_word(&at, end)))
                return 1;
        if (!whole_int(fields[0], &first) || !whole_int(fields[1], &group) ||
            !whole_int(fields[2], &third) || !whole_double(fields[4], &level) ||
            !whole_double(fields[10], &value))
            return 1;
        for (int s = 0; s < 6; ++s) {
            if (level != levels[s] || group < 1 || group > 15)
                continue;
            struct cell* cell = &cells[group - 1][s];
            if (cell->count == cell->capacity) {
                cell->capacity = cell->capacity ? 2 * cell->capacity : 16;
                cell->records = realloc(cell->records, cell->capacity * sizeof *cell->records);
            }
            cell->records[cell->count++] = (struct record){first, third, value};
        }
    }
    free(table);
    for (int g = 1; g <= 15; ++g)
        if (!write_group_file(g))
            return 1;
    for (int g = 1; g <= 15; ++g) {
        char name[16], temporary[24];
        group_file_names(g, name, temporary);
        if (rename(temporary, name) != 0)
            return 1;
    }
    int folder = open(".", O_RDONLY | O_DIRECTORY);
    if (folder < 0 || fsync(folder) != 0)
        return 1;
    close(folder);
    return 0;
}
