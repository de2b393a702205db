// Where the workstation finds its database: SYS.INI [Database] (Server, Port, Catalog,
// User, Password — the password encrypted under the site key), each value overridden by
// the environment (BRIXEL_DB_HOST, BRIXEL_DB_PORT, BRIXEL_DB_NAME, BRIXEL_DB_USER,
// BRIXEL_DB_PASSWORD). No connection value is compiled into the program.
#pragma once

#include "core/Step.h"
#include "db/Connection.h"

class IniFile;

ConnectionSettings ResolveDbSettings(IniFile& sysIni);
// Whether the workstation may work on the database the connection reached: the database has
// a time zone of its own (scripts/db-init gives it one; a database made with createdb and
// filled from a backup has none, and its documents would be dated in the server's zone, the
// night's a day early in Shanghai on a server in UTC), and the session runs in it (no role's
// setting, no PGTZ of the workstation gives it another). Refused with a sentence that says
// what to run on the server.
StepResult CheckDatabaseSettings(const Connection& connection);
// The application name the server shows for this workstation: "Velmor@" + computer name.
QString WorkstationApplicationName();
// The folder of call recordings when SYS.INI names none.
QString DefaultRecordDir();
