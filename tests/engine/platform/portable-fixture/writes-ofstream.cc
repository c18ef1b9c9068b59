// A fixture for scripts/check-portable: engine code that writes a file through a stream opened by path, which
// the check must refuse. Not built.
#include <fstream>
#include <string>

void SaveNote(const std::string& file, const std::string& text) {
    std::ofstream out(file);
    out << text;
}
