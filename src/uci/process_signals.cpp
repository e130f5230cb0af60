/*
 * Ignores SIGXFSZ where defined; a platform without it compiles nothing.
 */
#include "uci/process_signals.h"

#include <csignal>

namespace com::brenod::quillmarch {

void ignoreFileSizeLimitSignal() {
#ifdef SIGXFSZ
    std::signal(SIGXFSZ, SIG_IGN);
#endif
}

}  // namespace com::brenod::quillmarch
