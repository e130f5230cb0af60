#pragma once

#include <string>
#include <vector>

namespace com::brenod::quillmarch::testing {

// The engine binary run as a child process with piped standard streams, as a GUI runs it.
// HOME is set to the given folder and USERPROFILE removed, so the logs land in that folder.
// A fileSizeLimit of 0 or more runs the child under that file-size limit in bytes (ulimit -f),
// with SIGXFSZ at its default action, which kills a process that does not ignore it itself.
class EngineSession {
public:
    EngineSession(const std::vector<std::string>& arguments, const std::string& home,
                  long long fileSizeLimit = -1);
    EngineSession(const EngineSession&) = delete;
    EngineSession& operator=(const EngineSession&) = delete;
    ~EngineSession();  // kills the child when it is still running

    void send(const std::string& line);  // writes the line and a line end
    void closeInput();
    // Reads output lines until one starts with the prefix; "" (and `timedOut`) when the
    // output ends or the time runs out first. Every line read is kept in output().
    std::string readUntil(const std::string& prefix, int timeoutMs);
    // Waits for the exit; the exit code, or -1 when the child had to be killed or was ended by
    // a signal (`signalNumber` then names it).
    int waitExit(int timeoutMs);

    const std::vector<std::string>& output() const { return lines_; }
    std::string stderrText();
    bool timedOut = false;
    int signalNumber = 0;  // the signal that ended the child, 0 when it exited

private:
    bool readSome(int timeoutMs);  // false at the end of the output or on timeout
    // Fails the running test when the child's standard error holds a sanitizer report (a
    // sanitizer build of the engine reports its faults there).
    void checkSanitizerReports();
    int pid_ = -1;
    int in_ = -1;
    int out_ = -1;
    int err_ = -1;
    std::string pending_;
    std::string errText_;
    std::vector<std::string> lines_;
    std::size_t consumed_ = 0;
    bool exited_ = false;
    bool sanitizerChecked_ = false;
};

// The result of one run to the end.
struct EngineRun {
    std::vector<std::string> lines;  // standard output, line by line
    std::string stderrText;
    int exitCode = -1;     // -1 when the run was killed after the timeout or ended by a signal
    int signalNumber = 0;  // the signal that ended the run, 0 when it exited
};

// Runs the engine with the input and closes its input; waits at most timeoutMs. fileSizeLimit
// as for EngineSession.
EngineRun runEngine(const std::vector<std::string>& arguments, const std::string& input,
                    const std::string& home, int timeoutMs = 20000, long long fileSizeLimit = -1);

// A fresh empty folder under the system's temporary folder.
std::string makeTempFolder();

// The path of the engine binary under test.
std::string enginePath();

}  // namespace com::brenod::quillmarch::testing
