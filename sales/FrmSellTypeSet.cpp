/*
 * Gives four lists of sales settings their setting class, their form and grid names, and the
 * editor that opens for a row. The shared base TSellTypeSetList runs the list and reaches the
 * class's own editor through openEditor, handing over the owner, the SetID and its data set. The
 * override forwards these to the launcher of its class and returns the launcher's answer, whether
 * anything was saved.
 */
#include "FrmSellTypeSet.h"

#include "FrmSellTypeSetEdit.h"

using sales::SellTypeClass;
using sales::SellTypeOwner;

TFrmSellTypeSet::TFrmSellTypeSet(QWidget* parent) : TSellTypeSetList(SellTypeClass::PriceList, parent)
{
    setObjectName(QStringLiteral("FrmSellTypeSet"));
    setGridKey(QStringLiteral("RzDBGrid1_SellTypeSet"));
}

bool TFrmSellTypeSet::openEditor(const SellTypeOwner& owner, int setId, DataSet* list)
{
    return ShowPriceListEdit(owner.clientId, setId, list, this);
}

TFrmSellTypeSet_CX::TFrmSellTypeSet_CX(QWidget* parent) : TSellTypeSetList(SellTypeClass::Promotion, parent)
{
    setObjectName(QStringLiteral("FrmSellTypeSet_CX"));
    setGridKey(QStringLiteral("RzDBGrid1_SellTypeSet_CX"));
}

bool TFrmSellTypeSet_CX::openEditor(const SellTypeOwner& owner, int setId, DataSet* list)
{
    return ShowPromotionEdit(owner.clientId, setId, list, this);
}

TFrmSellTypeSet_TC::TFrmSellTypeSet_TC(QWidget* parent) : TSellTypeSetList(SellTypeClass::CommissionRate, parent)
{
    setObjectName(QStringLiteral("FrmSellTypeSet_TC"));
    setGridKey(QStringLiteral("RzDBGrid1_SellTypeSet_TC"));
}

bool TFrmSellTypeSet_TC::openEditor(const SellTypeOwner& owner, int setId, DataSet* list)
{
    return ShowCommissionRateEdit(owner.clientId, setId, list, this);
}

TFrmSellTypeSet_RW::TFrmSellTypeSet_RW(QWidget* parent) : TSellTypeSetList(SellTypeClass::SalesTarget, parent)
{
    setObjectName(QStringLiteral("FrmSellTypeSet_RW"));
    setGridKey(QStringLiteral("RzDBGrid1_SellTypeSet_RW"));
}

// Targets belong to a salesman, so sellMan names the owner here; the other three lists pass
// clientId.
bool TFrmSellTypeSet_RW::openEditor(const SellTypeOwner& owner, int setId, DataSet* list)
{
    return ShowSalesTargetEdit(owner.sellMan, setId, list, this);
}
