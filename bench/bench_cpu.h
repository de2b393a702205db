// CPU time beside the wall-clock time of the benchmarks' steps: the client's (the thread that
// runs the step: the program runs its steps on one thread, synchronously) and the server's
// (the PostgreSQL process of the step's connection, read from /proc: the benchmarks run their
// cluster on the same machine). A step's server process does nothing between its statements
// but wait for the next, so what it used between the readings before and after a step is the
// step's.
//   - the client: the thread's CPU clock (CLOCK_THREAD_CPUTIME_ID), user + system, in
//     nanoseconds;
//   - a process: /proc/<pid>/schedstat, its time on a processor in nanoseconds (a one-thread
//     process, as every server process is), else /proc/<pid>/stat, utime + stime of all its
//     threads in clock ticks (10 ms: good for a run of seconds, not for a step of 2 ms).
// The readings of /proc are taken outside the step's client and wall-clock times.
#pragma once

#include "bench_timing.h"
#include "db/Connection.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <libpq-fe.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>
#include <utility>
#include <vector>

// This thread's CPU time in ms, user and system, up to this moment. (getrusage's time of a
// thread stands where the scheduler last took it, at the thread's last wait or tick: what the
// thread ran since it last woke, the work on a step's answers, would count in a later reading.)
inline double threadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// A file of /proc, whole (they are small and have no size to ask for).
inline QByteArray procFile(int pid, const char* name)
{
    QFile f(QStringLiteral("/proc/%1/%2").arg(pid).arg(QLatin1StringView(name)));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The CPU time a process of this machine has used in ms, user and system; -1 when it cannot be
// read (gone, or another user's).
inline double processCpuMs(int pid)
{
    if (pid <= 0) return -1;
    const QByteArray stat = procFile(pid, "stat");
    // the fields after the command, which is in brackets and may hold blanks
    const qsizetype close = stat.lastIndexOf(')');
    if (close < 0) return -1;
    const QList<QByteArray> f = stat.mid(close + 2).split(' ');
    // from the state (field 3): utime 14, stime 15, num_threads 20
    if (f.size() < 18) return -1;
    if (f[17].toInt() == 1) {
        const QByteArray sched = procFile(pid, "schedstat");
        bool ok = false;
        const double ns = sched.left(sched.indexOf(' ')).toDouble(&ok);
        if (ok) return ns / 1e6;
    }
    static const double tick = 1e3 / double(sysconf(_SC_CLK_TCK));
    return double(f[11].toLongLong() + f[12].toLongLong()) * tick;
}

// Whether a process number the server gave names a PostgreSQL process of this machine (the
// server runs here).
inline bool isLocalServerProcess(int pid) { return pid > 0 && procFile(pid, "comm").trimmed().startsWith("postgres"); }

// The server process of a connection when it runs on this machine, else 0: then no server
// time is read.
inline int localServerProcess(const Connection& c)
{
    if (!c.handle()) return 0;
    const int pid = PQbackendPID(c.handle());
    // the answer for the last process asked, kept: a step asks before and after
    thread_local int asked = 0, local = 0;
    if (pid != asked) {
        asked = pid;
        local = isLocalServerProcess(pid) ? pid : 0;
    }
    return local;
}

// The CPU time a set of processes used between start() and stop(), in ms, summed; lost counts
// those that could not be read at either end (gone, or not on this machine).
struct CpuWindow {
    std::vector<int> pids;
    std::vector<double> at;
    double used = 0;
    int lost = 0;
    void start(std::vector<int> p)
    {
        pids = std::move(p);
        at.clear();
        for (const int pid : pids) at.push_back(processCpuMs(pid));
    }
    void stop()
    {
        used = 0;
        lost = 0;
        for (size_t i = 0; i < pids.size(); ++i) {
            const double now = processCpuMs(pids[i]);
            if (at[i] < 0 || now < 0) ++lost;
            else used += now - at[i];
        }
    }
};

// What a step cost: wall-clock time, the client's CPU time, the server process's (-1: not
// read), all in ms.
struct StepCost {
    double ms = 0, client = 0, server = -1;
    StepCost& operator+=(const StepCost& o)
    {
        ms += o.ms;
        client += o.client;
        server = server < 0 || o.server < 0 ? -1 : server + o.server;
        return *this;
    }
};

// Measures one step from its construction to stop(): the server's reading first and last, so
// that neither the client's nor the wall-clock time holds them. With no connection (or a
// server elsewhere) the server's time is not read.
class StepMeter {
public:
    explicit StepMeter(const Connection* server = nullptr)
        : pid_(server ? localServerProcess(*server) : 0), server_(processCpuMs(pid_)), client_(threadCpuMs())
    {
    }
    StepCost stop() const
    {
        StepCost c;
        c.ms = t_.ms();
        c.client = threadCpuMs() - client_;
        const double server = processCpuMs(pid_);
        c.server = server_ < 0 || server < 0 ? -1 : server - server_;
        return c;
    }

private:
    int pid_;
    double server_, client_;
    Timer t_;   // started last
};

inline std::vector<double> wallTimes(const std::vector<StepCost>& v)
{
    std::vector<double> out;
    for (const StepCost& c : v) out.push_back(c.ms);
    return out;
}

// The median of the client's or the server's times (-1: not read).
inline double clientMedian(const std::vector<StepCost>& v)
{
    std::vector<double> out;
    for (const StepCost& c : v) out.push_back(c.client);
    return median(out);
}
inline double serverMedian(const std::vector<StepCost>& v)
{
    std::vector<double> out;
    for (const StepCost& c : v) {
        if (c.server < 0) return -1;
        out.push_back(c.server);
    }
    return out.empty() ? -1 : median(out);
}

// "engine / bare = ratio" of two CPU figures, or "not read".
inline QByteArray cpuPair(double engine, double bare)
{
    if (engine < 0 || bare < 0) return QByteArrayLiteral("not read");
    return QByteArray::number(engine, 'f', 3) + " / " + QByteArray::number(bare, 'f', 3) + " ms = "
           + (bare > 0 ? QByteArray::number(engine / bare, 'f', 2) : QByteArrayLiteral("-"));
}

// A step's line: the medians of its time (as row() prints them), then of its client's and its
// server process's CPU time, engine / bare each.
inline void costRow(const char* what, const std::vector<StepCost>& engine, const std::vector<StepCost>& bare)
{
    const double e = median(wallTimes(engine)), b = median(wallTimes(bare));
    std::printf("  %-10s engine %8.2f ms   bare SQL %8.2f ms   ratio %5.2f   CPU client %s   server %s\n", what, e, b, b > 0 ? e / b : 0.0,
                cpuPair(clientMedian(engine), clientMedian(bare)).constData(),
                cpuPair(serverMedian(engine), serverMedian(bare)).constData());
}
