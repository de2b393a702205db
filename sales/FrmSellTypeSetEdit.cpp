/*
 * Prepares and runs the editors for four kinds of sales setting. The constructors differ only in
 * the setting class handed to TSellTypeSetEditor and in the object name. A launcher wraps the
 * customer or salesman in a SellTypeOwner, creates its editor and passes both to showEditor, which
 * sets owner, mode, record and captions before the form runs modally.
 */
#include "FrmSellTypeSetEdit.h"

#include "LoginState.h"
#include "names/Rights.h"
#include "ui/Modal.h"

#include <QDialog>

using sales::SellTypeClass;
using sales::SellTypeOwner;

TFrmSellTypeSetEdit::TFrmSellTypeSetEdit(QWidget* parent) : TSellTypeSetEditor(SellTypeClass::PriceList, parent)
{
    setObjectName(QStringLiteral("FrmSellTypeSetEdit"));
}

TFrmSellTypeSetEdit_CX::TFrmSellTypeSetEdit_CX(QWidget* parent) : TSellTypeSetEditor(SellTypeClass::Promotion, parent)
{
    setObjectName(QStringLiteral("FrmSellTypeSetEdit_CX"));
}

TFrmSellTypeSetEdit_TC::TFrmSellTypeSetEdit_TC(QWidget* parent) : TSellTypeSetEditor(SellTypeClass::CommissionRate, parent)
{
    setObjectName(QStringLiteral("FrmSellTypeSetEdit_TC"));
}

TFrmSellTypeSetEdit_RW::TFrmSellTypeSetEdit_RW(QWidget* parent) : TSellTypeSetEditor(SellTypeClass::SalesTarget, parent)
{
    setObjectName(QStringLiteral("FrmSellTypeSetEdit_RW"));
}

namespace {

bool showEditor(TSellTypeSetEditor* f, const SellTypeOwner& owner, int setId, DataSet* list, QWidget* parent)
{
    // Read before a suffix is added, since the new caption and the log name are both built from
    // the plain title.
    const QString caption = f->caption();
    f->setOwner(owner);
    // A negative id counts as new too; a new row gets neither a record key nor a list to step
    // through.
    if (setId <= 0) {
        f->setMode(EditMode::New);
        f->setCaption(caption + QStringLiteral("添加"));
    } else {
        f->setMode(EditMode::Modify);
        f->setRecordKey(setId);
        if (list) f->setBrowseList(list, QStringLiteral("SetID"));
        // without the right the base marks the caption "(无权限修改)" and locks the fields
        const bool may = HasRight(Right::ModifyBaseData);
        if (may) f->setCaption(caption + QStringLiteral("修改"));
        // With the right, caption() already carries the suffix from the line above, so a form
        // titled 报价设置 logs as 报价设置修改; without it the log name is put together here.
        f->setLogName(may ? f->caption() : caption + QStringLiteral("(无权限修改)"));
    }
    return ShowFormModal(f, parent) == QDialog::Accepted;
}

} // namespace

bool ShowPriceListEdit(int ClientID, int SetID, DataSet* List, QWidget* parent)
{
    return showEditor(new TFrmSellTypeSetEdit, SellTypeOwner::customer(ClientID), SetID, List, parent);
}

bool ShowPromotionEdit(int ClientID, int SetID, DataSet* List, QWidget* parent)
{
    return showEditor(new TFrmSellTypeSetEdit_CX, SellTypeOwner::customer(ClientID), SetID, List, parent);
}

bool ShowCommissionRateEdit(int ClientID, int SetID, DataSet* List, QWidget* parent)
{
    return showEditor(new TFrmSellTypeSetEdit_TC, SellTypeOwner::customer(ClientID), SetID, List, parent);
}

bool ShowSalesTargetEdit(const QString& SellMan, int SetID, DataSet* List, QWidget* parent)
{
    return showEditor(new TFrmSellTypeSetEdit_RW, SellTypeOwner::salesman(SellMan), SetID, List, parent);
}
