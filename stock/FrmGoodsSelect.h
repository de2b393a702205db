// "商品选择": the goods picker of SelectGoods. The goods-folder tree on the left lists the goods
// filed directly in a folder when it is clicked; the four boxes above search the whole
// catalogue (at least one of them must hold text). "选择" (or a double click) hands back the
// current row's goods number; "关闭" hands back nothing. Stopped goods are listed too: the
// caller's own look-up decides about them.
#pragma once

#include "bases/PickerBase.h"

class QLineEdit;
class QPushButton;
class TPathTree;

class TFrmGoodsSelect : public TPickerBase {
    Q_OBJECT
public:
    explicit TFrmGoodsSelect(QWidget* parent = nullptr);

    QLineEdit* SelfCode;      // 商品编号
    QLineEdit* GoodsName;     // 商品名称
    QLineEdit* ChucangCode;   // 出厂编码
    QLineEdit* Model;         // 商品型号
    QPushButton* RzBitBtn1;   // 查询
    TPathTree* TreeViewBM;

    // The goods of a folder (a click in the tree).
    void listFolder(int muluId);
    // 查询; false (after its message) when every box is blank.
    bool search();
    // The chosen goods number; empty when none was chosen.
    QString chosenCode() const;

protected:
    ListQuery listQuery() override;
    void formShow() override;

private:
    enum class Listing { None, Folder, Search };
    Listing listing_ = Listing::None;
    int folder_ = 0;
};
