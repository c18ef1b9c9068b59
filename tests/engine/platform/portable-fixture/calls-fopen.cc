// A fixture for scripts/check-portable: engine code that opens a shipped file by path, which the check must
// refuse. Not built (the tests build only .cpp files).
#include <cstdio>

int CountBytes(const char* path) {
    std::FILE* file = std::fopen(path, "rb");
    if (!file) return -1;
    int count = 0;
    while (std::fgetc(file) != EOF) ++count;
    std::fclose(file);
    return count;
}
