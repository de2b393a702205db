// The peak memory of one step, each measured in a fresh process: the benchmark runs itself
// again with BRIXEL_BENCH_PEAK naming the step; the child sets itself up as the program does,
// notes its resident memory, runs the step once and prints how far the high-water mark of
// its resident memory (VmHWM, reset before the step where the kernel allows) rose above it.
// A fresh process for each step, so that no memory freed by an earlier step is there to be
// used again, and the same for the program and for libpq alone.
#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

inline long statusKb(const char* key)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    const QByteArray k(key);
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(k)) return line.mid(k.size()).trimmed().split(' ').value(0).toLong();
    return -1;
}

// The step this process is to measure, empty in the parent.
inline QString peakStep() { return qEnvironmentVariable("BRIXEL_BENCH_PEAK"); }

// In the child: runs step once and prints "peak-kb N".
inline int measurePeak(const std::function<void()>& step)
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly)) clear.write("5");   // the high-water mark back to what is resident now
    clear.close();
    const long base = statusKb("VmRSS:");
    step();
    std::printf("peak-kb %ld\n", statusKb("VmHWM:") - base);
    std::fflush(stdout);
    return 0;
}

// In the parent: the peak of step in a fresh process, in MB (the median of runs), -1 when the
// child failed.
inline double peakMb(const QString& step, int runs = 3)
{
    std::vector<double> mb;
    for (int i = 0; i < runs; ++i) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("BRIXEL_BENCH_PEAK"), step);
        p.setProcessEnvironment(env);
        p.start(QCoreApplication::applicationFilePath(), QCoreApplication::arguments().mid(1));
        if (!p.waitForFinished(600000) || p.exitCode() != 0) return -1;
        for (const QByteArray& line : p.readAllStandardOutput().split('\n'))
            if (line.startsWith("peak-kb ")) mb.push_back(line.mid(8).toDouble() / 1024.0);
    }
    if (mb.empty()) return -1;
    std::sort(mb.begin(), mb.end());
    return mb[mb.size() / 2];
}
