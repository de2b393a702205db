// Helpers of the list benchmarks: counting a widget's paints, waiting for the next one, and
// reading a statement through libpq with every value looked at (the bare-SQL yardstick).
#pragma once

#include <QApplication>
#include <QByteArray>
#include <QElapsedTimer>
#include <QEvent>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <libpq-fe.h>

class PaintCount : public QObject {
public:
    explicit PaintCount(QWidget* w) { w->installEventFilter(this); }
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Paint) ++paints;
        return QObject::eventFilter(o, e);
    }
    int paints = 0;
};

// Processes events until pc has counted a paint after before (at most 30 s).
inline void untilPainted(PaintCount& pc, int before)
{
    QElapsedTimer guard;
    guard.start();
    while (pc.paints == before && guard.elapsed() < 30000) QApplication::processEvents(QEventLoop::AllEvents, 5);
}

// Runs sql, looks at every value and returns the milliseconds taken; rows gets the row count.
inline double libpqRead(PGconn* pg, const QByteArray& sql, int* rows)
{
    QElapsedTimer t;
    t.start();
    PGresult* r = PQexec(pg, sql.constData());
    if (PQresultStatus(r) != PGRES_TUPLES_OK) {
        std::fprintf(stderr, "libpq: %s\n", PQresultErrorMessage(r));
        std::exit(2);
    }
    const int nr = PQntuples(r), nc = PQnfields(r);
    qint64 bytes = 0;
    for (int i = 0; i < nr; ++i)
        for (int c = 0; c < nc; ++c)
            if (!PQgetisnull(r, i, c)) bytes += PQgetlength(r, i, c) + *PQgetvalue(r, i, c);
    const double ms = t.nsecsElapsed() / 1e6;
    *rows = nr;
    PQclear(r);
    if (bytes == 0 && nr > 0) std::printf("  (empty values)\n");
    return ms;
}
