#pragma once

#include <istream>
#include <string>

// The platform layer of the front end: fixed log paths that name another machine's user
// folders are moved into the current user's home folder, and every line read loses the
// carriage return a Windows client or file leaves at its end.

namespace com::brenod::quillmarch {

// The current user's home folder: USERPROFILE when it is set and not empty, else HOME; "" when
// neither names a folder.
std::string currentHomeFolder();

// A path inside another user's home folder ("/home/<user>/...", "/Users/<user>/..." or
// "<drive>:\Users\<user>\...", either separator) becomes the same place inside the current
// user's home folder, written with this platform's separator. Any other path, or any path when
// no home folder is known, comes back unchanged. No folder is created.
std::string mapForeignHomePath(const std::string& path);

// std::getline that drops one trailing carriage return from the line read. Returns the stream.
std::istream& readLine(std::istream& in, std::string& line);

}  // namespace com::brenod::quillmarch
