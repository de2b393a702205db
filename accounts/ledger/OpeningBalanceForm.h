// The shape of 应收期初 and 应付期初: the partner categories in a tree, the partners of the
// chosen category with their opening amount and remark to type, 保存 writing the changes.
#pragma once

#include "ledger/LedgerSide.h"
#include "lists/ListFormBase.h"

class TPathTree;

class TOpeningBalanceForm : public TListFormBase {
    Q_OBJECT
public:
    TOpeningBalanceForm(accounts::LedgerSide side, QWidget* parent = nullptr);

    TPathTree* TreeViewBM;
    QAction* RzToolButton1;   // 保存

    void listCategory(int typeId);
    // 保存: the rows the clerk changed written, each with the amount and remark the list
    // showed for it (a row saved on another workstation meanwhile is refused by name);
    // "保存成功！" when done.
    bool save();

protected:
    ListQuery listQuery() override;
    void afterRefresh() override;
    void formShow() override;

private:
    accounts::LedgerSide side_;
    int typeId_ = 0;
    bool changed_ = false;
};
