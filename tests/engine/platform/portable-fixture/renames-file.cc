// A fixture for scripts/check-portable: engine code that moves a file by path outside engine/platform, which
// the check must refuse. Not built.
#include <cstdio>

bool Replace(const char* temporary, const char* file) { return std::rename(temporary, file) == 0; }
