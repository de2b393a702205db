// A child process for the work that a damaged file can turn against its reader: a crash, an
// endless loop, or a size field that asks for gigabytes of memory.
#include "Backend.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

namespace sheet::detail {

namespace {

constexpr int kTimeoutMs = 60000;
// Memory the child may take beyond what it shares with the program at the fork: far more
// than any workbook an import reads needs.
constexpr unsigned long long kMemoryBudget = 768ull << 20;

qint64 nowMs()
{
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return qint64(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

// The child's address space at the fork, from /proc (0 when it cannot be read).
unsigned long long addressSpace()
{
    unsigned long long pages = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%llu", &pages) != 1) pages = 0;
        std::fclose(f);
    }
    return pages * static_cast<unsigned long long>(sysconf(_SC_PAGESIZE));
}

} // namespace

int runIsolated(const std::function<int(int fd)>& work, QByteArray* output)
{
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return -1;
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return -1;
    }
    if (pid == 0) {
        // the child: never returns into the program
        ::close(fds[0]);
        const rlimit memory{addressSpace() + kMemoryBudget, addressSpace() + kMemoryBudget};
        ::setrlimit(RLIMIT_AS, &memory);
        int code = 1;
        try {
            code = work(fds[1]);
        } catch (...) {
            code = 1;
        }
        ::_exit(code);
    }
    ::close(fds[1]);
    // read until the child closes its end (it exits) or its time is up
    bool overrun = false;
    const qint64 deadline = nowMs() + kTimeoutMs;
    char buf[65536];
    for (;;) {
        const qint64 left = deadline - nowMs();
        if (left <= 0) {
            overrun = true;
            break;
        }
        pollfd p{fds[0], POLLIN, 0};
        const int ready = ::poll(&p, 1, int(left));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) {
            overrun = true;
            break;
        }
        const ssize_t n = ::read(fds[0], buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        if (output) output->append(buf, qsizetype(n));
    }
    ::close(fds[0]);
    if (overrun) ::kill(pid, SIGKILL);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return -1;
    }
    if (overrun || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

} // namespace sheet::detail
