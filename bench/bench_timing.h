// Timing helpers shared by the benchmark programs: medians, a stopwatch, the engine-beside-
// bare-SQL line, and placeholder lists for statements over several goods.
#pragma once

#include <QElapsedTimer>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cstdio>
#include <vector>

inline double median(std::vector<double> v)
{
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

struct Timer {
    QElapsedTimer t;
    Timer() { t.start(); }
    double ms() const { return double(t.nsecsElapsed()) / 1e6; }
};

inline void row(const char* what, const std::vector<double>& engine, const std::vector<double>& bare)
{
    const double e = median(engine), b = median(bare);
    std::printf("  %-10s engine %8.2f ms   bare SQL %8.2f ms   ratio %5.2f\n", what, e, b, b > 0 ? e / b : 0.0);
}

// "fmt" with %1 replaced by 0 … n − 1, joined by commas.
inline QString sqlList(int n, const char* fmt)
{
    QStringList l;
    for (int i = 0; i < n; ++i) l << QString::fromUtf8(fmt).arg(i);
    return l.join(QLatin1String(", "));
}
