// Where the workstation finds its database: SYS.INI [Database] (Server, Port, Catalog,
// User, Password — the password encrypted under the site key), each value overridden by
// the environment (BRIXEL_DB_HOST, BRIXEL_DB_PORT, BRIXEL_DB_NAME, BRIXEL_DB_USER,
// BRIXEL_DB_PASSWORD). No connection value is compiled into the program.
#pragma once

#include "db/Connection.h"

class IniFile;

ConnectionSettings ResolveDbSettings(IniFile& sysIni);
// The application name the server shows for this workstation: "Velmor@" + computer name.
QString WorkstationApplicationName();
// The folder of call recordings when SYS.INI names none.
QString DefaultRecordDir();
