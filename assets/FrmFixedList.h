// "资产档案": the asset register, a tab of the main window. The class tree on the left (its
// pop-up menu adds, renames and deletes classes, moves assets into a class and imports assets
// into one), on the right the assets filed directly under the class clicked, or those of a
// search, within the operator's departments; the asset card on a double click and on
// "新增"/"修改". Assets picked with "更换目录" move together into the class chosen with
// "更换目录(&S)", all or none.
#pragma once

#include "AssetQueries.h"
#include "lists/ListFormBase.h"

#include <QList>

class IdComboBox;
class QAction;
class QComboBox;
class QLineEdit;
class QMenu;
class QPushButton;
class TPathTree;

class TFrmFixedList : public TListFormBase {
    Q_OBJECT
public:
    explicit TFrmFixedList(QWidget* parent = nullptr);

    TPathTree* TreeViewBM;
    QMenu* PopupTree;
    QAction* MnAddRoot;        // 新增根目录(&N)
    QAction* MnAddChild;       // 新建子目录
    QAction* MnRenameClass;    // 修改(&X)
    QAction* MnDeleteClass;    // 删除(&D)
    QAction* MnMoveHere;       // 更换目录(&S)
    QAction* MnImport;         // 导入数据(&E)
    QMenu* PopupGrid;
    QAction* MnAddAsset;       // 新增资产
    QAction* MnEditAsset;      // 修改资产
    QAction* MnDeleteAsset;    // 删除资产
    QAction* MnPickForMove;    // 更换目录
    QAction* BtnImport;        // 导入
    QAction* BtnAdd;           // 新增
    QAction* BtnEdit;          // 修改
    QAction* BtnDelete;        // 删除
    QAction* BtnQuery;         // 查询 / 全屏
    QLineEdit* SelfCode;       // 资产编号
    QLineEdit* GoodsName;      // 资产名称
    IdComboBox* DepartID;      // 部门
    QLineEdit* Model;          // 资产型号
    QComboBox* FixFlag;        // 状态: 全部, 正常, 已减少
    QPushButton* BtnFind;      // 查询信息
    QPushButton* BtnFindAll;   // 查询全部

    void loadClasses();
    void listClass(int classId);
    bool findAssets();         // 查询信息
    void listAll();            // 查询全部
    void toggleSearchPanel();  // 查询 / 全屏
    void addAsset();           // 新增, 新增资产, a double click on an empty list
    void editAsset();          // 修改, 修改资产, a double click
    void deleteAsset();        // 删除, 删除资产
    void pickForMove();        // 更换目录 (grid)
    void moveHere();           // 更换目录(&S) (tree)
    void addClass(bool top);   // 新增根目录(&N) / 新建子目录
    void renameClass();        // 修改(&X)
    void deleteClass();        // 删除(&D)
    void importAssets();       // 导入, 导入数据(&E)

    const QList<int>& assetsToMove() const { return moveIds_; }
    const QString& assetsToMoveText() const { return moveText_; }

protected:
    ListQuery listQuery() override;
    void formShow() override;
    void rowDoubleClicked(int row) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    enum class Listing { None, Class, Search };
    int currentAsset() const;
    void reread(int fixId = 0);

    Listing listing_ = Listing::None;
    int listedClass_ = 0;
    AssetQueries::RegisterFilter filter_;
    QList<int> moveIds_;
    QString moveText_;
    bool moveMulti_ = false;
};
