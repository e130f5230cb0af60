#include "board/log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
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

// Opens the file for appending, creating it (not its folder) when missing. -1 on failure.
int openForAppend(const std::string& file) {
    int descriptor = -1;
    do {
        descriptor = ::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    } while (descriptor < 0 && errno == EINTR);
    return descriptor;
}

// Writes the whole text, going on after short writes. False when a write fails: a full disk or
// the file-size limit, usually after a short write has put part of the text in the file.
bool writeAll(int descriptor, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t count = ::write(descriptor, text.data() + done, text.size() - done);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            return false;
        }
        done += static_cast<std::size_t>(count);
    }
    return true;
}

// Cuts the file back to the given size, dropping the part of a line that fit: through the open
// descriptor, or through the path once the descriptor is closed (-1). Shrinking a file needs no
// free space, so this works on a full disk too. Nothing more can be done when it fails.
void cutBack(int descriptor, const std::string& file, off_t size) {
    int result = -1;
    do {
        result = descriptor >= 0 ? ::ftruncate(descriptor, size) : ::truncate(file.c_str(), size);
    } while (result != 0 && errno == EINTR);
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
        const int descriptor = openForAppend(file);
        if (descriptor < 0) {
            return false;
        }
        // The file never holds half a line of this call: when the whole line does not reach
        // the file, it is cut back to the size it had before. Another process appending to the
        // same file between the size check and the cut would lose its line too; the log is
        // shared by engine processes rarely enough to accept that.
        struct stat before {};
        if (::fstat(descriptor, &before) != 0) {
            ::close(descriptor);
            return false;
        }
        const std::string line = file + message + "\n";
        const bool written = writeAll(descriptor, line);
        if (!written) {
            cutBack(descriptor, file, before.st_size);
        }
        // A failed close may have lost written data (a network file system may report a full
        // disk only then); the descriptor is gone, so the file is cut back through its path.
        const bool closed = ::close(descriptor) == 0;
        if (written && !closed) {
            cutBack(-1, file, before.st_size);
        }
        return written && closed;
    } catch (...) {
        return false;
    }
}

void writeLog(const std::string& message, const std::string& path) {
    // A log line is never worth stopping the engine for.
    appendLogLine(message, path);
}

}  // namespace com::brenod::quillmarch
