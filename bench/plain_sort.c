/* The results sorting job in plain C, as a yardstick: one flushed write per line. */
#include <stdio.h>
#include <stdlib.h>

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

int main(void) {
    FILE* in = fopen("Testdata.txt", "r");
    if (!in)
        return 1;
    int c;
    while ((c = getc(in)) != EOF && c != '\n')
        ;
    int first, group, third;
    double level, value;
    while (fscanf(in, "%d %d %d %*s %lf %*s %*s %*s %*s %*s %lf", &first, &group, &third, &level,
                  &value) == 5) {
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
    fclose(in);
    for (int g = 1; g <= 15; ++g) {
        char name[16];
        snprintf(name, sizeof name, "vat%02d.txt", g);
        FILE* out = fopen(name, "w");
        for (int s = 0; s < 6; ++s)
            for (size_t k = 0; k < cells[g - 1][s].count; ++k) {
                const struct record* r = &cells[g - 1][s].records[k];
                fprintf(out, "%d ;%.*s%g%.*s%d ;\n", r->third, 2 * s, " ; ; ; ; ; ;", r->value,
                        2 * (6 - s), " ; ; ; ; ; ;", r->first);
                fflush(out);
            }
        fclose(out);
    }
    return 0;
}
