// The engine's process entry; the work is done by runMain in the engine library.

#include "uci/uci_server.h"

int main(int argc, char** argv) { return com::brenod::quillmarch::runMain(argc, argv); }
