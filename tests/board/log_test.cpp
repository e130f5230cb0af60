#include "board/log.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace com::brenod::quillmarch {
namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> readLines(const fs::path& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        lines.push_back(line);
    }
    return lines;
}

// In a forked child: files may grow to `bytes` only, and a write past that fails with EFBIG
// (SIGXFSZ is ignored, it would kill the child), as on a full disk. False when it cannot be set.
bool limitFileSizeWithoutSignal(rlim_t bytes) {
    rlimit limit{};
    if (getrlimit(RLIMIT_FSIZE, &limit) != 0 || signal(SIGXFSZ, SIG_IGN) == SIG_ERR) {
        return false;
    }
    limit.rlim_cur = bytes;
    return setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

// Waits for a forked child; its exit code, or -1 when it did not exit normally.
int exitCodeOf(pid_t child) {
    int status = 0;
    pid_t waited = -1;
    do {
        waited = waitpid(child, &status, 0);
    } while (waited == -1 && errno == EINTR);
    return waited == child && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A fresh temporary folder and control over USERPROFILE and HOME; both are restored afterwards.
class LogTest : public ::testing::Test {
  protected:
    void SetUp() override {
        savedProfile_ = saved("USERPROFILE");
        savedHome_ = saved("HOME");
        std::string pattern = (fs::temp_directory_path() / "quillmarch_log_XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }

    void TearDown() override {
        restore("USERPROFILE", savedProfile_);
        restore("HOME", savedHome_);
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }

    static std::optional<std::string> saved(const char* name) {
        const char* value = std::getenv(name);
        return value == nullptr ? std::nullopt : std::optional<std::string>(value);
    }

    static void restore(const char* name, const std::optional<std::string>& value) {
        if (value) {
            setenv(name, value->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }

    fs::path dir_;
    std::optional<std::string> savedProfile_;
    std::optional<std::string> savedHome_;
};

TEST_F(LogTest, DefaultPathUnderUserProfileBeginsEachLineWithThePath) {
    setenv("USERPROFILE", dir_.c_str(), 1);
    setenv("HOME", "/nonexistent-home", 1);
    fs::create_directory(dir_ / "quillmarch");
    const std::string expected = (dir_ / "quillmarch" / "logging.txt").string();
    ASSERT_EQ(defaultLogPath(), expected);

    writeLog("READ: uci", "");
    EXPECT_EQ(readFile(expected), expected + "READ: uci\n");
}

TEST_F(LogTest, FallsBackToHomeWhenUserProfileIsUnset) {
    unsetenv("USERPROFILE");
    setenv("HOME", dir_.c_str(), 1);
    fs::create_directory(dir_ / "quillmarch");
    const std::string expected = (dir_ / "quillmarch" / "logging.txt").string();
    EXPECT_EQ(defaultLogPath(), expected);
    writeLog("x", "");
    EXPECT_EQ(readFile(expected), expected + "x\n");
}

TEST_F(LogTest, NoFolderKnownWritesNothing) {
    unsetenv("USERPROFILE");
    unsetenv("HOME");
    EXPECT_EQ(defaultLogPath(), "");
    EXPECT_NO_THROW(writeLog("lost", ""));
}

TEST_F(LogTest, MissingFolderWritesNothingAndCreatesNoFolder) {
    setenv("USERPROFILE", dir_.c_str(), 1);
    EXPECT_NO_THROW(writeLog("lost", ""));
    EXPECT_FALSE(fs::exists(dir_ / "quillmarch"));

    const fs::path missing = dir_ / "absent" / "log.txt";
    EXPECT_NO_THROW(writeLog("lost", missing.string()));
    EXPECT_FALSE(fs::exists(dir_ / "absent"));
}

TEST_F(LogTest, AppendsInCallOrderWithoutTruncatingAndKeepsLineBreaks) {
    const std::string path = (dir_ / "uci.txt").string();
    {
        std::ofstream existing(path);
        existing << "old line\n";
    }
    writeLog("READ: uci", path);
    writeLog("two\nlines", path);
    EXPECT_EQ(readFile(path), "old line\n" + path + "READ: uci\n" + path + "two\nlines\n");
}

TEST_F(LogTest, LineCutShortByAFullFileIsRemovedAndReported) {
    const std::string path = (dir_ / "full.txt").string();
    ASSERT_TRUE(appendLogLine("first", path));
    ASSERT_TRUE(appendLogLine("second", path));
    const std::string before = readFile(path);

    // In a child the file may grow by 5 bytes only, so the first write of the line is short and
    // the next one fails with EFBIG (SIGXFSZ is ignored, it would kill the child), as on a full
    // disk. The child only makes plain calls and leaves with _exit: 0 when the call reported
    // failure, 1 when it reported success, 2 when the limit could not be set.
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        if (!limitFileSizeWithoutSignal(before.size() + 5)) {
            _exit(2);
        }
        _exit(appendLogLine(std::string(100, 'x'), path) ? 1 : 0);
    }
    EXPECT_EQ(exitCodeOf(child), 0);
    EXPECT_EQ(readFile(path), before) << "part of the line stayed in the file";

    // The next line starts right after the earlier ones, not on a fragment.
    EXPECT_TRUE(appendLogLine("after", path));
    EXPECT_EQ(readFile(path), before + path + "after\n");
}

// A call that writes nothing cuts nothing: while one process may not grow the file at all, its
// refused lines never take away the lines another process appends meanwhile. (A cut back to the
// size seen before the write would drop a line appended between that look and the cut.)
TEST_F(LogTest, ARefusedLineNeverCutsALineAnotherProcessAppended) {
    const std::string path = (dir_ / "shared.txt").string();
    ASSERT_TRUE(appendLogLine("first", path));
    int started[2] = {-1, -1};
    int stop[2] = {-1, -1};
    ASSERT_EQ(pipe(started), 0);
    ASSERT_EQ(pipe(stop), 0);
    // The child appends under a file-size limit of 0 bytes, so each of its writes fails at
    // once, until the parent closes the stop pipe; it leaves with 0 when no call succeeded.
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        close(started[0]);
        close(stop[1]);
        if (!limitFileSizeWithoutSignal(0) || fcntl(stop[0], F_SETFL, O_NONBLOCK) != 0) {
            _exit(2);
        }
        bool anySucceeded = false;
        char byte = 's';
        if (write(started[1], &byte, 1) != 1) {
            _exit(2);
        }
        while (read(stop[0], &byte, 1) < 0 && errno == EAGAIN) {
            anySucceeded = appendLogLine("refused", path) || anySucceeded;
        }
        _exit(anySucceeded ? 1 : 0);
    }
    close(started[1]);
    close(stop[0]);
    char byte = 0;
    ASSERT_EQ(read(started[0], &byte, 1), 1);
    constexpr int kLines = 3000;
    std::string expected = readFile(path);
    for (int i = 0; i < kLines; ++i) {
        const std::string message = "kept " + std::to_string(i);
        EXPECT_TRUE(appendLogLine(message, path));
        expected += path + message + "\n";
    }
    close(stop[1]);
    close(started[0]);
    EXPECT_EQ(exitCodeOf(child), 0);
    EXPECT_EQ(readFile(path), expected);
}

TEST_F(LogTest, ConcurrentCallsAppendWholeLines) {
    const std::string path = (dir_ / "threads.txt").string();
    constexpr int kThreads = 8;
    constexpr int kCalls = 100;
    // Long messages so that an unserialised writer would split lines across buffer flushes.
    const std::string padding(3000, 'p');
    std::vector<std::thread> workers;
    for (int t = 0; t < kThreads; ++t) {
        workers.emplace_back([&, t] {
            for (int i = 0; i < kCalls; ++i) {
                writeLog(std::to_string(t) + ":" + std::to_string(i) + ":" + padding, path);
            }
        });
    }
    for (std::thread& worker : workers) {
        worker.join();
    }
    const std::vector<std::string> lines = readLines(path);
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(kThreads * kCalls));
    std::set<std::string> seen;
    for (const std::string& line : lines) {
        ASSERT_EQ(line.rfind(path, 0), 0u);
        const std::string message = line.substr(path.size());
        ASSERT_EQ(message.size() - message.find(padding), padding.size()) << "torn line";
        seen.insert(message.substr(0, message.find(padding)));
    }
    EXPECT_EQ(seen.size(), static_cast<std::size_t>(kThreads * kCalls));
}

}  // namespace
}  // namespace com::brenod::quillmarch
