/*
 * Hands out a single shared outsourcing order kind, built on first use, and its numbering series.
 */
#include "OutsourcingOrderKind.h"

#include "names/NumberingKinds.h"

namespace production {

const OutsourcingOrderKind& OutsourcingOrderKind::instance()
{
    static const OutsourcingOrderKind kind;
    return kind;
}

int OutsourcingOrderKind::numberingKind() const { return int(NumberingKind::OutsourcingOrder); }

} // namespace production
