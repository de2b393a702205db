// The list of one class of sales settings (price lists, promotions, commission rates, sales
// targets): the owners on the left — customers under their categories, or salesmen under
// their departments — and the chosen owner's settings on the right. 新增 and 修改 open the
// class's editor, 删除 removes the marked rows, and 复制数据 / 粘贴数据 in the tree copy one
// owner's settings to another. Each class is a named form on this base (FrmSellTypeSet.h).
#pragma once

#include "SellTypeSettings.h"
#include "lists/ListFormBase.h"

class QLabel;
class QMenu;
class TPathTree;

class TSellTypeSetList : public TListFormBase {
    Q_OBJECT
public:
    explicit TSellTypeSetList(sales::SellTypeClass cls, QWidget* parent = nullptr);

    TPathTree* TreeViewBM;
    QMenu* TreeMenu;
    QAction *N_Copy, *N_Paste;           // 复制数据, 粘贴数据
    QMenu* GridMenu;
    QAction *N_New, *N_Edit, *N_Del, *N_ExportData, *N_Close;
    QAction *BtnAdd, *BtnEdit, *BtnDel;
    QLabel* StatusFolder;                // "当前目录：" + the chosen node

    void AddClick();      // 新增
    void EditClick();     // 修改
    void DelClick();      // 删除
    void CopyClick();     // 复制数据
    void PasteClick();    // 粘贴数据

    // Reads the owner tree again; false (after the error box) when it failed.
    bool buildTree();
    // The owner whose settings are listed (invalid before one was chosen).
    const sales::SellTypeOwner& listedOwner() const { return listed_; }
    const sales::SellTypeOwner& copySource() const { return source_; }
    sales::SellTypeClass settingClass() const { return cls_; }
    // The tree node of an owner (0 when the tree has none).
    int nodeOf(const sales::SellTypeOwner& owner) const;

protected:
    ListQuery listQuery() override;
    void afterRefresh() override;
    void formShow() override;

    // The class's editor for the owner: SetID 0 adds, list given steps through it; true
    // when anything was saved.
    virtual bool openEditor(const sales::SellTypeOwner& owner, int setId, DataSet* list) = 0;

private:
    void nodeSelected(int nodeId);
    void relist(int setId);
    void updatePaste();
    sales::SellTypeOwner currentOwner() const;

    sales::SellTypeClass cls_;
    sales::SellTypeSettings settings_;
    sales::OwnerTree tree_;
    sales::SellTypeOwner listed_, source_;
};
