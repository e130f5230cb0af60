/*
 * Starts the engine binary as a child process with its three standard streams on pipes and drives
 * it as a UCI front end would. The EngineSession constructor forks and execs the child, send and
 * closeInput feed its input, and readSome gathers standard output into whole lines and standard
 * error into errText_. readUntil and waitExit each set a deadline and build on readSome. The
 * sanitizer check runs when waitExit sees the exit and again in the destructor, which first kills
 * a child still running. runEngine chains these calls for one whole run with fixed input.
 */
#include "uci/engine_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>

extern char** environ;

namespace com::brenod::quillmarch::testing {

namespace {

using Clock = std::chrono::steady_clock;

// Milliseconds left before the deadline, never negative: a deadline 30 ms ahead gives 30, and a
// passed one gives 0, which the callers read as time up and which makes poll return at once.
int remainingMs(Clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left < 0 ? 0 : static_cast<int>(left);
}

// True when the text holds a report of AddressSanitizer, LeakSanitizer, ThreadSanitizer or
// UndefinedBehaviorSanitizer.
bool holdsSanitizerReport(const std::string& text) {
    // Either text counts wherever it appears in standard error; "runtime error:" is the phrase
    // UndefinedBehaviorSanitizer puts in its reports.
    return text.find("Sanitizer") != std::string::npos ||
           text.find("runtime error:") != std::string::npos;
}

}  // namespace

// The path is fixed when this file is compiled, so testing another binary takes a rebuild.
std::string enginePath() { return QUILLMARCH_ENGINE_PATH; }

std::string makeTempFolder() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "quillmarch-uci-XXXXXX").string();
    // mkdtemp overwrites the trailing XXXXXX in the buffer and creates the folder, so on success
    // the string holds the new folder's path; pattern.data() gives a writable buffer for this.
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("mkdtemp failed");
    }
    return pattern;
}

EngineSession::EngineSession(const std::vector<std::string>& arguments, const std::string& home,
                             long long fileSizeLimit) {
    int inPipe[2];
    int outPipe[2];
    int errPipe[2];
    // In each pair, [0] is the read end and [1] the write end; the child reads from inPipe and
    // writes to outPipe and errPipe.
    if (pipe(inPipe) != 0 || pipe(outPipe) != 0 || pipe(errPipe) != 0) {
        throw std::runtime_error("pipe failed");
    }
    const std::string path = enginePath();
    std::vector<std::string> argv{path};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    // Everything the child needs is built before the fork: between fork and exec the child of
    // a threaded process may only make async-signal-safe calls.
    std::vector<std::string> environment{"HOME=" + home};
    // HOME comes first and holds the given folder, and every inherited HOME or USERPROFILE entry
    // is dropped, so the child sees exactly one HOME.
    for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
        const std::string text = *entry;
        if (text.rfind("HOME=", 0) != 0 && text.rfind("USERPROFILE=", 0) != 0) {
            environment.push_back(text);
        }
    }
    // These pointers point into the argv and environment strings, which must stay unchanged until
    // execve; each array ends with nullptr, as execve requires.
    std::vector<char*> rawArguments;
    for (std::string& a : argv) {
        rawArguments.push_back(a.data());
    }
    rawArguments.push_back(nullptr);
    std::vector<char*> rawEnvironment;
    for (std::string& e : environment) {
        rawEnvironment.push_back(e.data());
    }
    rawEnvironment.push_back(nullptr);
    pid_ = fork();
    if (pid_ == 0) {
        // The pipe ends become descriptors 0, 1 and 2, and then all six originals close. A write
        // end of inPipe kept open in the child would stop it from ever seeing the end of its
        // input.
        dup2(inPipe[0], 0);
        dup2(outPipe[1], 1);
        dup2(errPipe[1], 2);
        for (int fd : {inPipe[0], inPipe[1], outPipe[0], outPipe[1], errPipe[0], errPipe[1]}) {
            close(fd);
        }
        // The engine starts inside the home folder, so the relative paths it writes resolve there.
        // The exit codes 126, 125 and 127 mark a failed chdir, a failed limit and a failed exec;
        // waitExit reports them as ordinary exit codes.
        if (chdir(home.c_str()) != 0) {
            _exit(126);
        }
        if (fileSizeLimit >= 0) {
            // The engine must stand the limit on its own: the signal it raises keeps its
            // default action, whatever the test process does with it.
            rlimit limit{};
            limit.rlim_cur = static_cast<rlim_t>(fileSizeLimit);
            limit.rlim_max = static_cast<rlim_t>(fileSizeLimit);
            if (signal(SIGXFSZ, SIG_DFL) == SIG_ERR || setrlimit(RLIMIT_FSIZE, &limit) != 0) {
                _exit(125);
            }
        }
        execve(path.c_str(), rawArguments.data(), rawEnvironment.data());
        _exit(127);
    }
    // The parent closes the child's ends. If it kept outPipe[1] or errPipe[1] open, its reads
    // would never see end of file after the child exits.
    close(inPipe[0]);
    close(outPipe[1]);
    close(errPipe[1]);
    in_ = inPipe[1];
    out_ = outPipe[0];
    err_ = errPipe[0];
    // With SIGPIPE ignored, a write to a child that has gone fails with an error that ends send's
    // loop, instead of ending the test process; this holds for the whole test process from here
    // on.
    signal(SIGPIPE, SIG_IGN);
}

EngineSession::~EngineSession() {
    // Only a child not yet reaped is killed, and waitpid then reaps it.
    if (!exited_ && pid_ > 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    // The check runs before the descriptors close, so standard error not yet read can still be
    // reached.
    checkSanitizerReports();
    for (int fd : {in_, out_, err_}) {
        if (fd >= 0) {
            close(fd);
        }
    }
}

void EngineSession::send(const std::string& line) {
    const std::string text = line + "\n";
    std::size_t written = 0;
    // write may accept only part of the text, so the loop resumes at written. A failed write, or
    // input already closed, drops the rest without notice.
    while (in_ >= 0 && written < text.size()) {
        const ssize_t n = write(in_, text.data() + written, text.size() - written);
        if (n <= 0) {
            break;
        }
        written += static_cast<std::size_t>(n);
    }
}

void EngineSession::closeInput() {
    // Closing the write end gives the child end of input; a second call does nothing.
    if (in_ >= 0) {
        close(in_);
        in_ = -1;
    }
}

bool EngineSession::readSome(int timeoutMs) {
    if (out_ < 0) {
        return false;
    }
    // Standard error is drained too, so the child never blocks on a full pipe.
    pollfd fds[2] = {{out_, POLLIN, 0}, {err_, POLLIN, 0}};
    // Once standard error has ended, only standard output is polled.
    const nfds_t count = err_ >= 0 ? 2 : 1;
    if (poll(fds, count, timeoutMs) <= 0) {
        return false;
    }
    char buffer[4096];
    // POLLHUP counts as readable, so the read at the end of a pipe returns 0 and the descriptor is
    // closed rather than polled again.
    if (count == 2 && (fds[1].revents & (POLLIN | POLLHUP)) != 0) {
        const ssize_t n = read(err_, buffer, sizeof buffer);
        if (n <= 0) {
            close(err_);
            err_ = -1;
        } else {
            errText_.append(buffer, static_cast<std::size_t>(n));
        }
    }
    // Only standard error was ready: true, but no new lines.
    if ((fds[0].revents & (POLLIN | POLLHUP)) == 0) {
        return true;
    }
    const ssize_t n = read(out_, buffer, sizeof buffer);
    // End of output or a read error closes out_; readUntil and waitExit take out_ < 0 to mean the
    // output has ended.
    if (n <= 0) {
        close(out_);
        out_ = -1;
        return false;
    }
    pending_.append(buffer, static_cast<std::size_t>(n));
    // Each whole line moves to lines_ without its '\n', and the unfinished rest waits in pending_:
    // pending "best" plus a read of "move e2e4\nready" gives the line "bestmove e2e4" and leaves
    // "ready".
    std::size_t end = 0;
    while ((end = pending_.find('\n')) != std::string::npos) {
        lines_.push_back(pending_.substr(0, end));
        pending_.erase(0, end + 1);
    }
    return true;
}

std::string EngineSession::readUntil(const std::string& prefix, int timeoutMs) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    timedOut = false;
    while (true) {
        // consumed_ persists across calls. Lines passed over while looking for one prefix are not
        // searched by later calls, though output() still holds them; the matched line is consumed
        // as well.
        for (; consumed_ < lines_.size(); ++consumed_) {
            if (lines_[consumed_].rfind(prefix, 0) == 0) {
                return lines_[consumed_++];
            }
        }
        // The output has ended: the result is "" but timedOut stays false, which tells this case
        // apart from running out of time.
        if (out_ < 0) {
            return "";
        }
        const int left = remainingMs(deadline);
        if (left == 0) {
            timedOut = true;
            return "";
        }
        readSome(left);
    }
}

int EngineSession::waitExit(int timeoutMs) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    // Drain the output so that the child never blocks on a full pipe.
    while (out_ >= 0 && remainingMs(deadline) > 0) {
        readSome(remainingMs(deadline));
    }
    while (true) {
        int status = 0;
        // WNOHANG lets the loop check the deadline between tries, which are 10 ms apart.
        const pid_t done = waitpid(pid_, &status, WNOHANG);
        if (done == pid_) {
            exited_ = true;
            checkSanitizerReports();
            signalNumber = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        // Time up: the child is killed and reaped, and the result is -1 with timedOut set;
        // signalNumber is left as it was.
        if (remainingMs(deadline) == 0) {
            timedOut = true;
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
            exited_ = true;
            return -1;
        }
        usleep(10000);
    }
}

void EngineSession::checkSanitizerReports() {
    // sanitizerChecked_ is set only when a report is found. A clean check therefore runs again
    // later, for example in the destructor after waitExit, while a report fails the test only
    // once.
    if (sanitizerChecked_) {
        return;
    }
    // The rest of standard error: after the exit the pipe ends, unless the child was killed
    // while a descendant still holds it, which the short wait covers.
    if (exited_ && err_ >= 0) {
        pollfd fd{err_, POLLIN, 0};
        char buffer[4096];
        // Each read waits at most 200 ms, so the loop ends at the end of the pipe or after 200 ms
        // with no data.
        while (poll(&fd, 1, 200) > 0) {
            const ssize_t n = read(err_, buffer, sizeof buffer);
            if (n <= 0) {
                close(err_);
                err_ = -1;
                break;
            }
            errText_.append(buffer, static_cast<std::size_t>(n));
        }
    }
    const std::string text = stderrText();
    if (holdsSanitizerReport(text)) {
        sanitizerChecked_ = true;
        ADD_FAILURE() << "sanitizer report from the engine process:\n" << text;
    }
}

// Returns the kept text followed by whatever the pipe holds at this moment; a poll timeout of 0
// means it never waits.
std::string EngineSession::stderrText() {
    std::string text = errText_;
    if (err_ < 0) {
        return text;
    }
    pollfd fd{err_, POLLIN, 0};
    char buffer[4096];
    while (poll(&fd, 1, 0) > 0) {
        const ssize_t n = read(err_, buffer, sizeof buffer);
        if (n <= 0) {
            break;
        }
        text.append(buffer, static_cast<std::size_t>(n));
    }
    return text;
}

EngineRun runEngine(const std::vector<std::string>& arguments, const std::string& input,
                    const std::string& home, int timeoutMs, long long fileSizeLimit) {
    EngineSession session(arguments, home, fileSizeLimit);
    std::size_t start = 0;
    while (start < input.size()) {
        std::size_t end = input.find('\n', start);
        if (end == std::string::npos) {
            end = input.size();
        }
        session.send(input.substr(start, end - start));
        // The input is split at '\n': "uci\nisready" sends "uci" and then "isready". A final '\n'
        // adds no empty line, an empty input sends nothing, and "a\n\nb" sends an empty line
        // between the two.
        start = end + 1;
    }
    // Input is closed before waitExit, so a child that reads to the end of its input can exit
    // while waitExit drains its output.
    session.closeInput();
    EngineRun run;
    run.exitCode = session.waitExit(timeoutMs);
    run.signalNumber = session.signalNumber;
    run.lines = session.output();
    run.stderrText = session.stderrText();
    return run;
}

}  // namespace com::brenod::quillmarch::testing
