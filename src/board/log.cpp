#include "board/log.h"

#include <fcntl.h>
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

// Writes the whole text, going on after short writes, and counts in `written` the bytes that
// reached the file. False when a write fails: a full disk or the file-size limit, usually after
// a short write has put part of the text in the file.
bool writeAll(int descriptor, const std::string& text, std::size_t& written) {
    written = 0;
    while (written < text.size()) {
        const ssize_t count = ::write(descriptor, text.data() + written, text.size() - written);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            return false;
        }
        written += static_cast<std::size_t>(count);
    }
    return true;
}

// The offset at which this call's text began in the file, or -1 when nothing of it was written
// or the offset cannot be known (a pipe or a device). An append leaves the descriptor's offset at
// the end of the data just written; the bytes written are contiguous as long as no other process
// appends between the short writes of one line.
off_t startOfWritten(int descriptor, std::size_t written) {
    if (written == 0) {
        return -1;
    }
    const off_t end = ::lseek(descriptor, 0, SEEK_CUR);
    const off_t count = static_cast<off_t>(written);
    return end < count ? -1 : end - count;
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
        // Everything that can throw happens before the file is opened, so the descriptor is
        // always closed.
        const std::string line = file + message + "\n";
        std::lock_guard<std::mutex> lock(logMutex);
        const int descriptor = openForAppend(file);
        if (descriptor < 0) {
            return false;
        }
        // The file never holds half a line of this call: when the whole line does not reach
        // the file, the part that did is cut back out, from the offset where it began. Nothing
        // is cut when nothing was written, so a line another process appended just before
        // stays.
        std::size_t written = 0;
        const bool complete = writeAll(descriptor, line, written);
        const off_t start = startOfWritten(descriptor, written);
        if (!complete && start >= 0) {
            cutBack(descriptor, file, start);
        }
        // A failed close may have lost written data (a network file system may report a full
        // disk only then); the descriptor is gone, so the file is cut back through its path.
        const bool closed = ::close(descriptor) == 0;
        if (complete && !closed && start >= 0) {
            cutBack(-1, file, start);
        }
        return complete && closed;
    } catch (...) {
        return false;
    }
}

void writeLog(const std::string& message, const std::string& path) {
    // A log line is never worth stopping the engine for.
    appendLogLine(message, path);
}

}  // namespace com::brenod::quillmarch
