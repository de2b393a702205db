// The site's clock: the date and time the documents are stamped with, which is the database
// server's (the server keeps the site's time zone), not the workstation's. A workstation
// whose clock is wrong or set to another time zone still works on the site's day: the day a
// form opens on and every date a form fills by itself come from here.
//
// The shell installs the server's clock at start-up (read from the server at each use); until
// then, and in a program without a database, the workstation's clock stands in.
//
//   InOutDate->setDate(site::today());
#pragma once

#include <QDate>
#include <QDateTime>
#include <functional>

namespace site {

using Clock = std::function<QDateTime()>;

// Installs the clock (empty: the workstation's).
void setClock(Clock clock);
// The site's date and time now.
QDateTime now();
// The site's day.
QDate today();

} // namespace site
