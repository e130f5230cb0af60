#pragma once

namespace com::brenod::quillmarch {

// Makes a write past the process's file-size limit (ulimit -f) fail with EFBIG, as on a full
// disk, instead of killing the process with SIGXFSZ halfway through a line. Every writer then
// takes its own failure path: a log cuts the part of a line that fit back out, self-play reports
// the results line it could not append, and the self-learning file keeps its old text. Called
// once at start-up, before any file is written; a platform without the signal needs nothing.
void ignoreFileSizeLimitSignal();

}  // namespace com::brenod::quillmarch
