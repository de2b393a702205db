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

// The state of a row as a form saw it (before a print dialog, or when it showed the row);
// a default one (taken = false) is not compared. The version, where it was read, tells any
// write since (a re-save, a print, an approval, a settlement); one taken of a row that was
// gone has none.
struct SeenState {
    bool taken = false;
    int flags = 0;
    int printCount = 0;
    QString version;
};

} // namespace lifecycle
