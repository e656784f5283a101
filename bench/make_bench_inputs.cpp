// Writes the benchmark inputs into a folder: run files 1.txt to RUNS.txt and a results table
// "Testdata.txt" of RECORDS records spread over every group and level.
#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: make_bench_inputs FOLDER RUNS RECORDS\n");
        return 2;
    }
    const std::string folder = argv[1];
    const long runs = std::atol(argv[2]);
    const long records = std::atol(argv[3]);
    for (long i = 1; i <= runs; ++i) {
        FILE* run = std::fopen((folder + "/" + std::to_string(i) + ".txt").c_str(), "w");
        if (!run)
            return 1;
        // plain_tabulate.c skips this first line unread, then takes one line for each of eight
        // peaks.
        std::fprintf(run, "Run %ld  peak  retention  area  height\n", i);
        for (int peak = 1; peak <= 8; ++peak)
            std::fprintf(run, "%d %.3f %.4f %.2f\n", peak, peak * 1.37 + double(i % 7) * 0.01,
                         1000.0 / peak + double(i % 113) * 0.731, 12.5 * peak);
        std::fclose(run);
    }
    FILE* table = std::fopen((folder + "/Testdata.txt").c_str(), "w");
    if (!table)
        return 1;
    // The same six values as in plain_sort.c, which drops a record whose level matches none of
    // them.
    static const int kLevels[6] = {-18, -10, -2, 2, 10, 15};
    std::fprintf(table, "sample group replicate operator level a b c d e result\n");
    // The level moves on only after all 15 groups have had a record, so 90 records in a row fill
    // each group and level pair once: n = 17 gives group 3 and level -10. Each row has the 11
    // fields plain_sort.c reads.
    for (long n = 0; n < records; ++n)
        std::fprintf(table, "%ld %ld %ld op%ld %d HPLC-2 B12 2026-11-20 09:15 mg/L %.3f\n",
                     100000 + n, n % 15 + 1, n % 3 + 1, n % 4, kLevels[n / 15 % 6],
                     double(n % 9973) * 0.0137);
    // Buffered rows may reach the disk only here, so a failed close also fails the run.
    return std::fclose(table) == 0 ? 0 : 1;
}
