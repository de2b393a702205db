// Document numbers. A number is taken inside the transaction that saves the document: the
// database hands it out and advances the series in one statement, so two workstations
// never get the same number and a save that rolls back gives its number back.
#pragma once

#include "names/NumberingKinds.h"

#include <QString>

class Connection;

// The next number of numbering kind Kind; empty when the database has no series for it
// (the caller then numbers the document with its record id). Runs on Db, the program's
// connection when none is given. Throws DbError.
QString GetDocumentNumber(int Kind, Connection* Db = nullptr);
inline QString GetDocumentNumber(NumberingKind Kind, Connection* Db = nullptr) { return GetDocumentNumber(int(Kind), Db); }
// The number GetDocumentNumber would give next for Kind, without taking it (empty when the
// database has no series for it): shown by a form before its document is saved. Another
// workstation may take it first. Runs on Db, the program's connection when none is given.
// Throws DbError.
QString PeekDocumentNumber(NumberingKind Kind, Connection* Db = nullptr);
// Prefix + "-" + the next free sub-number of the stock documents derived from Prefix. The
// database holds a transaction lock on Prefix until the caller's transaction ends, so a
// caller that writes the derived document in that transaction never shares its number with
// another workstation. Runs on Db, the program's connection when none is given. Throws
// DbError.
QString NextSubNumber(const QString& Prefix, Connection* Db = nullptr);
