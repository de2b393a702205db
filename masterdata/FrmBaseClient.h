// "往来单位": the business partners, the category tree on the left and the partners of the
// chosen category on the right, opened as a tab.
#pragma once

#include "lists/ListFormBase.h"

#include <QList>
#include <QStringList>

class QLabel;
class QMenu;
class TPathTree;

class TFrmBaseClient : public TListFormBase {
    Q_OBJECT
public:
    explicit TFrmBaseClient(QWidget* parent = nullptr);

    TPathTree* TreeView1;
    QMenu* TreeMenu;
    QAction *N_AddFolder, *N_AddSubFolder, *N_EditFolder, *N_DelFolder, *N_MoveToFolder, *N_ImportTree;
    QMenu* GridMenu;
    QAction *N_New, *N_Edit, *N_Del, *N_ChangeFolder, *N_ExportData;
    QAction *BtnAdd, *BtnEdit, *BtnDel, *BtnChangeFolder, *BtnImport;
    QLabel* StatusFolder;   // "当前目录：" + the category's name

    // ---- the commands
    void AddFolderClick();       // 添加新目录
    void AddSubFolderClick();    // 添加子目录
    void EditFolderClick();      // 修改目录
    void DelFolderClick();       // 删除目录
    void NewClick();             // 新增
    void EditClick();            // 修改
    void DelClick();             // 删除
    void ChangeFolderClick();    // 目录更换: remembers the partners to move
    void MoveToFolderClick();    // 更换目录: moves them into the chosen category
    void ImportClick();          // 导入

    // Reads the tree again (keeping the chosen category).
    bool buildTree();
    // The category whose partners are listed (0 before one was chosen).
    int listedCategory() const { return listed_; }
    // The partners 目录更换 remembered.
    const QList<int>& partnersToMove() const { return moveIds_; }

protected:
    ListQuery listQuery() override;
    void rowDoubleClicked(int row) override;
    void formShow() override;

private:
    void listCategory(int id);
    void addCategory(int parentId, const QString& name);
    void renameCategory(int id, const QString& name);
    // Re-reads the list and goes back to the partner clientId.
    void relist(int clientId);
    void failed(const std::exception& e, const QString& routine, const QString& message, const QString& caption,
                bool errorIcon);

    int listed_ = 0;
    QList<int> moveIds_;
    QString moveCodes_, moveNames_;
    bool moveSeveral_ = false;
};
