#include "board/file_text.h"

#include <cstdio>
#include <memory>

namespace com::brenod::quillmarch {

namespace {

// Closes the file a std::unique_ptr holds.
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

bool readWholeFile(const std::string& path, std::string& content) {
    content.clear();
    // C stdio, because its error flag tells a failed read from the end of the file.
    const std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        return false;
    }
    char buffer[4096] = {};
    std::size_t count = 0;
    while ((count = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) {
        content.append(buffer, count);
    }
    if (std::ferror(file.get()) != 0) {
        content.clear();
        return false;
    }
    return true;
}

}  // namespace com::brenod::quillmarch
