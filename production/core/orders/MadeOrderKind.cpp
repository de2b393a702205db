#include "MadeOrderKind.h"
#include "outsourcing/OutsourcingOrderKind.h"

#include "names/NumberingKinds.h"

namespace production {

const ProductionOrderKind& ProductionOrderKind::instance()
{
    static const ProductionOrderKind kind;
    return kind;
}

int ProductionOrderKind::numberingKind() const { return int(NumberingKind::ProductionOrder); }

const MadeOrderKind* madeOrderKind(int inOutType)
{
    if (inOutType == int(MadeType::Production)) return &ProductionOrderKind::instance();
    if (inOutType == int(MadeType::Outsourcing)) return &OutsourcingOrderKind::instance();
    return nullptr;
}

} // namespace production
