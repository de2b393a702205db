// What a form and a document engine need of a kind's life cycle without its steps: the bits
// of its state column, the rights of its steps and the state a form saw. The steps and the
// kind's whole description are in LifeCycle.h.
#pragma once

#include "names/Rights.h"

#include <QString>

namespace lifecycle {

// The bits of a kind's state column; 0: the kind has no such state. A row with none of
// them set is saved.
struct StateBits {
    int printed = 1;
    int approved = 2;
    int rejected = 0;
    int reversed = 0;
    int completed = 0;
    int superseded = 0;     // replaced by other rows (a batch split): approval refuses it
};

// The rights of a kind's steps; Right(0): not governed.
struct KindRights {
    Right add{}, edit{}, remove{}, print{}, approve{}, reject{}, reverse{};
    Right reprint{};        // a printed row printed once more (特权打印)
};

// The state of a row as a form saw it (before a print dialog, or when it showed the row).
// The version, where it was read, tells any write since (a re-save, a print, an approval, a
// settlement) and is all a step compares; without it the state bits, the print count and the
// kind's count of changes are compared. One taken of a row that was gone has none of them.
// A default one (taken = false) is what a new row's save passes; a step on an existing row
// refuses it, unless its caller said why it has none (NoSeenVersion, LifeCycle.h).
struct SeenState {
    bool taken = false;
    int flags = 0;
    int printCount = 0;
    QString version;
    int changes = 0;        // the kind's count of changes of a fixed row (DocKind::changeCountColumn)

    // The state of a form that read the row's version alone (a record editor).
    static SeenState ofVersion(const QString& version) { return SeenState{true, 0, 0, version, 0}; }
};

} // namespace lifecycle
