// Writes the benchmark inputs into a folder: run files 1.txt to RUNS.txt and a results table
// "Testdata.txt" of RECORDS records spread over every group and level. With --long-line, one
// file (a table or a run file) whose first line is COUNT characters long, of one KIND:
//   separators    commas alone, a line that holds no token
//   empty-fields  a word, commas, a word: COUNT - 1 empty fields between two words
//   blanks        a word, blanks, a word
//   both          a comma, a semicolon, blanks, a semicolon, a word: read twice by the reader
// then what its file holds after the header line. With --blank-lines, a table of COUNT blank
// lines between its header line and one record whose third field is no integer.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

void WriteRuns(const std::string& folder, long runs) {
    for (long i = 1; i <= runs; ++i) {
        FILE* run = std::fopen((folder + "/" + std::to_string(i) + ".txt").c_str(), "w");
        if (!run)
            std::exit(1);
        std::fprintf(run, "Run %ld  peak  retention  area  height\n", i);
        for (int peak = 1; peak <= 8; ++peak)
            std::fprintf(run, "%d %.3f %.4f %.2f\n", peak, peak * 1.37 + double(i % 7) * 0.01,
                         1000.0 / peak + double(i % 113) * 0.731, 12.5 * peak);
        std::fclose(run);
    }
}

void WriteRecords(FILE* table, long records) {
    static const int kLevels[6] = {-18, -10, -2, 2, 10, 15};
    for (long n = 0; n < records; ++n)
        std::fprintf(table, "%ld %ld %ld op%ld %d HPLC-2 B12 2026-11-20 09:15 mg/L %.3f\n",
                     100000 + n, n % 15 + 1, n % 3 + 1, n % 4, kLevels[n / 15 % 6],
                     double(n % 9973) * 0.0137);
}

// count times c, a megabyte at a time.
void WriteRepeated(FILE* file, char c, long long count) {
    constexpr long long kBlock = 1 << 20;
    const std::vector<char> block(kBlock, c);
    for (; count > 0; count -= kBlock)
        std::fwrite(block.data(), 1, static_cast<std::size_t>(std::min(count, kBlock)), file);
}

bool WriteLongLine(const char* kind, long long count, FILE* file) {
    if (std::strcmp(kind, "separators") == 0) {
        WriteRepeated(file, ',', count);
    } else if (std::strcmp(kind, "empty-fields") == 0) {
        std::fputs("a", file);
        WriteRepeated(file, ',', count - 2);
        std::fputs("b", file);
    } else if (std::strcmp(kind, "blanks") == 0) {
        std::fputs("a", file);
        WriteRepeated(file, ' ', count - 2);
        std::fputs("b", file);
    } else if (std::strcmp(kind, "both") == 0) {
        std::fputs(",;", file);
        WriteRepeated(file, ' ', count - 4);
        std::fputs(";b", file);
    } else {
        return false;
    }
    std::fputs("\n", file);
    return true;
}

int LongLine(const char* kind, long long count, const char* format, const char* name) {
    FILE* file = std::fopen(name, "w");
    if (!file || !WriteLongLine(kind, count, file))
        return 2;
    if (std::strcmp(format, "table") == 0)
        WriteRecords(file, 10);
    else
        for (int peak = 1; peak <= 8; ++peak)
            std::fprintf(file, "%d %.3f %.4f %.2f\n", peak, peak * 1.37, 1000.0 / peak, 12.5);
    return std::fclose(file) == 0 ? 0 : 1;
}

int BlankLines(long long count, const char* name) {
    FILE* file = std::fopen(name, "w");
    if (!file)
        return 1;
    std::fputs("sample group replicate operator level a b c d e result\n", file);
    WriteRepeated(file, '\n', count);
    std::fputs("1 2 x op 2 w w w w w 0.5\n", file);
    return std::fclose(file) == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 6 && std::strcmp(argv[1], "--long-line") == 0)
        return LongLine(argv[2], std::atoll(argv[3]), argv[4], argv[5]);
    if (argc == 4 && std::strcmp(argv[1], "--blank-lines") == 0)
        return BlankLines(std::atoll(argv[2]), argv[3]);
    if (argc != 4) {
        std::fprintf(stderr, "usage: make_bench_inputs FOLDER RUNS RECORDS\n"
                             "       make_bench_inputs --long-line KIND COUNT table|run FILE\n"
                             "       make_bench_inputs --blank-lines COUNT FILE\n");
        return 2;
    }
    const std::string folder = argv[1];
    WriteRuns(folder, std::atol(argv[2]));
    FILE* table = std::fopen((folder + "/Testdata.txt").c_str(), "w");
    if (!table)
        return 1;
    std::fprintf(table, "sample group replicate operator level a b c d e result\n");
    WriteRecords(table, std::atol(argv[3]));
    return std::fclose(table) == 0 ? 0 : 1;
}
