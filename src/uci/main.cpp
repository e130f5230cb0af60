// The engine's process entry; the work is done by runMain in the engine library.

#include "uci/process_signals.h"
#include "uci/uci_server.h"

int main(int argc, char** argv) {
    // Before anything is written: a file-size limit must fail a write, not kill the engine.
    com::brenod::quillmarch::ignoreFileSizeLimitSignal();
    return com::brenod::quillmarch::runMain(argc, argv);
}
