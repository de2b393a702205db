/*
 * Keeps one replaceable clock function for the whole process; the day is taken from its date-time.
 */
#include "SiteClock.h"

namespace site {

namespace {
Clock& installed()
{
    static Clock c;
    return c;
}
} // namespace

void setClock(Clock clock) { installed() = std::move(clock); }

QDateTime now() { return installed() ? installed()() : QDateTime::currentDateTime(); }

QDate today() { return now().date(); }

} // namespace site
