// Document numbers. A number is taken inside the transaction that saves the document: the
// database hands it out and advances the series in one statement, so two workstations
// never get the same number and a save that rolls back gives its number back.
#pragma once

#include "names/NumberingKinds.h"

#include <QString>

// The next number of numbering kind Kind; empty when the database has no series for it
// (the caller then numbers the document with its record id). Throws DbError.
QString GetDocumentNumber(int Kind);
inline QString GetDocumentNumber(NumberingKind Kind) { return GetDocumentNumber(int(Kind)); }
// Prefix + "-" + the next free sub-number of the stock documents derived from Prefix.
QString NextSubNumber(const QString& Prefix);
