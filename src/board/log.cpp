#include "board/log.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>

namespace com::brenod::quillmarch {

namespace {

// Serialises every append in the process so lines of concurrent callers never interleave.
std::mutex logMutex;

// The folder named by an environment variable, or "" when it is unset or empty. getenv may
// return null, which must never reach a std::string constructor.
std::string folderFrom(const char* variable) {
    const char* value = std::getenv(variable);
    return value == nullptr ? std::string() : std::string(value);
}

}  // namespace

std::string defaultLogPath() {
    std::string folder = folderFrom("USERPROFILE");
    if (folder.empty()) {
        folder = folderFrom("HOME");
    }
    if (folder.empty()) {
        return "";
    }
    // The suffix is written with backslashes, as on the engine's home platform; turn them into
    // this platform's separator.
    std::string suffix = "\\quillmarch\\logging.txt";
    const char separator = static_cast<char>(std::filesystem::path::preferred_separator);
    std::replace(suffix.begin(), suffix.end(), '\\', separator);
    return folder + suffix;
}

bool appendLogLine(const std::string& message, const std::string& path) {
    try {
        const std::string file = path.empty() ? defaultLogPath() : path;
        if (file.empty()) {
            return false;
        }
        std::lock_guard<std::mutex> lock(logMutex);
        std::ofstream out(file, std::ios::out | std::ios::app);
        if (!out.is_open()) {
            return false;
        }
        // One write of the whole line, so the file never holds half a line of this call. A full
        // disk shows only when the buffer reaches the file, at the close.
        const std::string line = file + message + "\n";
        out.write(line.data(), static_cast<std::streamsize>(line.size()));
        out.close();
        return !out.fail();
    } catch (...) {
        return false;
    }
}

void writeLog(const std::string& message, const std::string& path) {
    // A log line is never worth stopping the engine for.
    appendLogLine(message, path);
}

}  // namespace com::brenod::quillmarch
