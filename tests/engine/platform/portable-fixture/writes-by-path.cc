// A fixture for scripts/check-portable: engine code that writes a picture by path outside engine/platform,
// which the check must refuse. Not built.
#include <string>
#include <vector>

int stbi_write_png(const char* file, int w, int h, int comp, const void* data, int stride);

bool SavePicture(const std::string& file, const std::vector<unsigned char>& rgba, int w, int h) {
    return stbi_write_png(file.c_str(), w, h, 4, rgba.data(), w * 4) != 0;
}
