#pragma once

#include <string>

namespace com::brenod::quillmarch {

// Appends one line to a text log: the path of the file written, directly followed by the
// message, then "\n". An empty path means the default log (defaultLogPath). Calls from all
// threads are serialised, so each call appends one whole line. When no file can be named or
// opened nothing is written and the call returns normally; no exception leaves it.
void writeLog(const std::string& message, const std::string& path);

// As writeLog, and tells whether the whole line reached the file: false when no file can be
// named or opened, or the write or the close fails (a full disk, or a file-size limit, which the
// engine process meets as a failed write because it ignores SIGXFSZ). On failure the part of the
// line that reached the file is cut back out, from the offset where this call's write began, so
// the file never holds part of the line; nothing is cut when nothing was written.
bool appendLogLine(const std::string& message, const std::string& path);

// The default log file: the folder named by USERPROFILE (or HOME when USERPROFILE is unset or
// empty) followed by quillmarch/logging.txt with the platform's separator. "" when neither
// variable names a folder. No folder is created.
std::string defaultLogPath();

}  // namespace com::brenod::quillmarch
