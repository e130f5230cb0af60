/*
 * Maps a path under some user's home folder onto the current user's home folder, and reads input
 * lines without a trailing carriage return. foreignHomeRemainderStart recognises a
 * "<drive>:\Users\<name>\", "/home/<name>/" or "/Users/<name>/" prefix and gives the index where
 * the rest of the path starts. mapForeignHomePath puts currentHomeFolder (USERPROFILE first, then
 * HOME) in place of that prefix and turns every separator in the rest into the platform's
 * preferred one. A path matching no root, or one mapped while neither variable is set, comes back
 * unchanged.
 */
#include "uci/paths.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>

namespace com::brenod::quillmarch {

namespace {

std::string environmentText(const char* variable) {
    const char* value = std::getenv(variable);
    // An unset variable and an empty one both give "".
    return value == nullptr ? std::string() : std::string(value);
}

bool isSeparator(char c) { return c == '/' || c == '\\'; }

// The index just past "<root><user><separator>" when the path starts with one of the home
// roots, else npos. The roots are compared without regard to case and separator style.
std::size_t foreignHomeRemainderStart(const std::string& path) {
    std::size_t position = 0;
    if (path.size() >= 3 && std::isalpha(static_cast<unsigned char>(path[0])) &&
        path[1] == ':' && isSeparator(path[2])) {
        // After a drive letter only "users" follows, compared without regard to case.
        position = 3;  // a drive letter: only "<drive>:\Users\" counts
        const std::string users = "users";
        if (path.size() < position + users.size() + 1) {
            return std::string::npos;
        }
        for (std::size_t i = 0; i < users.size(); ++i) {
            if (std::tolower(static_cast<unsigned char>(path[position + i])) != users[i]) {
                return std::string::npos;
            }
        }
        position += users.size();
    } else if (path.rfind("/home", 0) == 0) {
        position = 5;
    } else if (path.rfind("/Users", 0) == 0) {
        position = 6;
    } else {
        return std::string::npos;
    }
    if (position >= path.size() || !isSeparator(path[position])) {
        return std::string::npos;
    }
    ++position;
    // The user's folder name: at least one character up to the next separator.
    const std::size_t userStart = position;
    while (position < path.size() && !isSeparator(path[position])) {
        ++position;
    }
    // A path without a user name, or ending right after it ("/home/x"), is not mapped.
    if (position == userStart || position >= path.size()) {
        return std::string::npos;
    }
    // For "c:\Users\x\log.txt": the drive gives 3, "users" brings it to 8, the separator there
    // moves it to 9, the name ends at 10, and 11 points at "log.txt".
    return position + 1;
}

}  // namespace

std::string currentHomeFolder() {
    std::string folder = environmentText("USERPROFILE");
    if (folder.empty()) {
        folder = environmentText("HOME");
    }
    return folder;
}

std::string mapForeignHomePath(const std::string& path) {
    const std::size_t remainderStart = foreignHomeRemainderStart(path);
    const std::string home = currentHomeFolder();
    if (remainderStart == std::string::npos || home.empty()) {
        return path;
    }
    const char separator = static_cast<char>(std::filesystem::path::preferred_separator);
    std::string result = home;
    // home is not empty here, so back() is valid; the check keeps the joined path from getting two
    // separators in a row.
    if (!isSeparator(result.back())) {
        result += separator;
    }
    for (std::size_t i = remainderStart; i < path.size(); ++i) {
        result += isSeparator(path[i]) ? separator : path[i];
    }
    return result;
}

std::istream& readLine(std::istream& in, std::string& line) {
    std::getline(in, line);
    // Only one carriage return is removed, the one a CRLF line ending leaves.
    if (!line.empty() && line.back() == '\r') {
        line.pop_back();
    }
    return in;
}

}  // namespace com::brenod::quillmarch
