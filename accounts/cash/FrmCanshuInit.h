// "现金银行": the cash and bank accounts, the category tree on the left (categories are
// prepared with the installation and renamed in place) and the accounts of the chosen
// category on the right, opened as a tab.
#pragma once

#include "lists/ListFormBase.h"

class QMenu;
class TPathTree;

class TFrmCanshuInit : public TListFormBase {
    Q_OBJECT
public:
    explicit TFrmCanshuInit(QWidget* parent = nullptr);

    TPathTree* TreeView1;
    QMenu* GridMenu;
    QAction *BtnAdd, *BtnEdit, *BtnDel, *BtnRefresh;
    QAction *N_New, *N_Edit, *N_Del, *N_ChangeFolder, *N_ExportData, *N_Close;

    // ---- the commands
    void NewClick();       // 新增
    void EditClick();      // 修改 (and a double click on the list)
    void DelClick();       // 删除
    void RefreshClick();   // 刷新

    bool buildTree();
    // The category whose accounts are listed (0 before one was chosen).
    int listedCategory() const { return listed_; }

protected:
    ListQuery listQuery() override;
    void rowDoubleClicked(int row) override;
    void formShow() override;

private:
    void listCategory(int id);
    void renameCategory(int id, const QString& name);
    int listedKind() const;
    void relist(int kemuId);

    int listed_ = 0;
};
