#pragma once

#include <string>

namespace com::brenod::quillmarch {

// Reads the whole content of the file at path into `content`. False, with `content` empty, when
// the file cannot be opened or a read fails on the way (a folder opens on some systems but
// cannot be read), so that a failed read is never taken for an empty file. The game files, the
// test suites and the self-learning file are read through it.
bool readWholeFile(const std::string& path, std::string& content);

}  // namespace com::brenod::quillmarch
