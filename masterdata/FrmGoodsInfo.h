// "商品资料": the goods catalogue, a tab of the main window. The folder tree on the left
// (its pop-up menu adds, renames and deletes folders, moves goods into a folder and imports
// goods into one), the goods of a folder, of a search or all of them on the right, the goods
// editor on a double click and on "新增"/"修改". It shows every folder and goods whatever
// the operator's scopes.
#pragma once

#include "lists/ListFormBase.h"

#include <QList>

class QAction;
class QLineEdit;
class QMenu;
class QPushButton;
class TPathTree;

class TFrmGoodsInfo : public TListFormBase {
    Q_OBJECT
public:
    explicit TFrmGoodsInfo(QWidget* parent = nullptr);

    TPathTree* TreeView1;
    QMenu* PopupTree;
    QAction* MnAddRoot;        // 新增根目录(&N)
    QAction* MnAddChild;       // 新建子目录
    QAction* MnRenameFolder;   // 修改(&X)
    QAction* MnDeleteFolder;   // 删除(&D)
    QAction* MnMoveHere;       // 更换目录(&S)
    QAction* MnImportGoods;    // 导入商品(&E)
    QMenu* PopupGrid;
    QAction* MnAddGoods;       // 新增商品
    QAction* MnEditGoods;      // 修改商品
    QAction* MnDeleteGoods;    // 删除商品
    QAction* MnDeleteSelected; // 批量删除
    QAction* MnPickForMove;    // 更换目录
    QAction* BtnImport;        // 导入
    QAction* BtnAdd;           // 新增
    QAction* BtnEdit;          // 修改
    QAction* BtnDelete;        // 删除
    QAction* BtnQuery;         // 查询 / 全屏
    QLineEdit* EDSelfCode;     // 商品编号
    QLineEdit* EDGoodsName;    // 商品名称
    QLineEdit* EDChucangCode;  // 出厂编码
    QLineEdit* EDModel;        // 商品型号
    QPushButton* BtnFind;      // 查询信息
    QPushButton* BtnFindAll;   // 查询全部

    // ---- what the commands run
    void loadFolders();
    void listFolder(int muluId);
    void listAll();
    bool findGoods();                  // 查询信息
    void toggleSearchPanel();          // 查询
    void addGoods();                   // 新增, 新增商品
    void editGoods();                  // 修改, 修改商品, double click
    void deleteGoods(bool selectedRows);   // 删除 and 删除商品 / 批量删除
    void pickGoodsForMove();           // 更换目录 (grid)
    void moveGoodsHere();              // 更换目录(&S) (tree)
    void addFolder(bool top);          // 新增根目录(&N) / 新建子目录
    void renameFolder();               // 修改(&X)
    void deleteFolder();               // 删除(&D)
    void importGoods();                // 导入, 导入商品(&E)

    // The goods chosen for a move, and their numbers as the messages list them.
    const QList<int>& goodsToMove() const { return moveCodes_; }
    const QString& goodsToMoveText() const { return moveText_; }

protected:
    ListQuery listQuery() override;
    void formShow() override;
    void rowDoubleClicked(int row) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    enum class Listing { None, Folder, All, Search };
    int currentGoods() const;
    void reread(int goodsCode = 0);

    Listing listing_ = Listing::None;
    int listedFolder_ = 0;
    QList<int> moveCodes_;
    QString moveText_;
};
