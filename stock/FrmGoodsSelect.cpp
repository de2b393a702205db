/*
 * Lets the operator find goods by folder or by search text and returns the goods number of the
 * chosen row. Both ways record their mode in listing_ and then call refresh(), and listQuery()
 * builds the matching query from that mode. The folder mode also uses folder_, while the search
 * mode reads the four boxes directly. SelectGoods runs the form through the base picker and takes
 * the number from its result.
 */
#include "FrmGoodsSelect.h"

#include "Common.h"
#include "Guarded.h"
#include "SelectGoods.h"
#include "StockLookups.h"
#include "TreeStore.h"
#include "bases/PathTree.h"
#include "ui/DataGrid.h"
#include "ui/FormKit.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>

TFrmGoodsSelect::TFrmGoodsSelect(QWidget* parent) : TPickerBase(parent)
{
    setObjectName(QStringLiteral("FrmGoodsSelect"));
    setCaption(QStringLiteral("商品选择"));
    setLogVisits(false);   // a picker leaves no log entries
    setEmptyChoice(EmptyChoice::CloseEmpty);
    setNoListMessage(QStringLiteral("请选择一个商品!"), MsgIcon::Warning);

    // 选择 and 关闭 are the base's buttons under their names here; the quick locate is not offered
    BtnChoose->setObjectName(QStringLiteral("RzBitBtn2"));
    BtnClose->setObjectName(QStringLiteral("RzBitBtn3"));
    BtnClose->setText(QStringLiteral("关闭"));
    BtnSearch->hide();
    HintLabel->hide();

    QGridLayout* s = searchLayout();
    // Enter in a box moves to the next box, as in any form
    SelfCode = kit::named(new QLineEdit, QStringLiteral("SelfCode"));
    GoodsName = kit::named(new QLineEdit, QStringLiteral("GoodsName"));
    ChucangCode = kit::named(new QLineEdit, QStringLiteral("ChucangCode"));
    Model = kit::named(new QLineEdit, QStringLiteral("Model"));
    kit::addField(s, 0, 0, QStringLiteral("商品编号"), SelfCode);
    kit::addField(s, 0, 2, QStringLiteral("商品名称"), GoodsName);
    kit::addField(s, 0, 4, QStringLiteral("出厂编码"), ChucangCode);
    kit::addField(s, 0, 6, QStringLiteral("商品型号"), Model);
    RzBitBtn1 = kit::button(QStringLiteral("RzBitBtn1"), QStringLiteral("查询"), this);
    s->addWidget(RzBitBtn1, 0, 8);

    TreeViewBM = kit::named(new TPathTree, QStringLiteral("TreeViewBM"));
    TreeViewBM->setAccessibleName(QStringLiteral("商品目录"));
    setLeftPanel(TreeViewBM, 20);

    Grid->addColumn(QStringLiteral("SelfCode"), QStringLiteral("商品编号"), 90);
    Grid->addColumn(QStringLiteral("ChucangCode"), QStringLiteral("出厂编码"), 90);
    Grid->addColumn(QStringLiteral("GoodsName"), QStringLiteral("商品名称"), 130);
    Grid->addColumn(QStringLiteral("Model"), QStringLiteral("型号"), 90);
    Grid->addColumn(QStringLiteral("Style"), QStringLiteral("规格"), 70);
    Grid->addColumn(QStringLiteral("Unit"), QStringLiteral("单位"), 45);
    Grid->addColumn(QStringLiteral("BuyPrice"), QStringLiteral("采购价"), 70);
    Grid->addColumn(QStringLiteral("SalePrice"), QStringLiteral("销售价"), 70);
    Grid->addColumn(QStringLiteral("Chandi"), QStringLiteral("产地"), 80);
    Grid->addColumn(QStringLiteral("Note"), QStringLiteral("备注"), 160);
    Grid->setMultiSelect(true);   // rows can be marked; the current row is the choice

    connect(RzBitBtn1, &QPushButton::clicked, this, &TFrmGoodsSelect::search);
    // The clicked item is translated to its folder id, which is all that listFolder needs; the
    // tree item itself is not kept.
    connect(TreeViewBM, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* i) {
        if (i) listFolder(TPathTree::idOf(i));
    });
    resize(900, 560);
}

void TFrmGoodsSelect::formShow()
{
    // The folders are loaded on showing and not in the constructor, so creating the form does not
    // yet read the tree.
    guarded(this, QStringLiteral("FormShow"), [&] { TreeViewBM->load(TreeStore(TreeTable::goodsFolders())); });
    TPickerBase::formShow();
    // Set last, after the base has done its part, so that typing starts in the goods number box.
    SelfCode->setFocus();
}

void TFrmGoodsSelect::listFolder(int muluId)
{
    // Mode and folder must both be set before refresh(), because listQuery() takes no arguments
    // and reads them from the members.
    listing_ = Listing::Folder;
    folder_ = muluId;
    refresh();
}

bool TFrmGoodsSelect::search()
{
    // Boxes holding only blanks count as empty: "  " in all four is refused. listing_ is not
    // touched in that case, so a folder listing stays the current mode.
    if (SelfCode->text().trimmed().isEmpty() && GoodsName->text().trimmed().isEmpty()
        && ChucangCode->text().trimmed().isEmpty() && Model->text().trimmed().isEmpty()) {
        ShowMessage(QStringLiteral("至少输入一个条件后才能查询!"), QStringLiteral("信息提示"), MsgIcon::Information, MsgButtons::Ok, this);
        return false;
    }
    listing_ = Listing::Search;
    return refresh();
}

ListQuery TFrmGoodsSelect::listQuery()
{
    // folder_ counts only in folder mode, so a value left from an earlier click does not narrow a
    // search. The search texts are passed as typed, since the trimming in search() serves only its
    // test.
    if (listing_ == Listing::Folder) return stock::goodsOfFolder(folder_);
    return stock::goodsSearch(SelfCode->text(), GoodsName->text(), ChucangCode->text(), Model->text());
}

// Reads the result of the finished pick, not the grid's current row, so moving through the list
// does not change it.
QString TFrmGoodsSelect::chosenCode() const { return result().chosen() ? result().text(QStringLiteral("SelfCode")) : QString(); }

QString SelectGoods(QWidget* parent)
{
    // The picker is created in the call and no pointer to it is kept, so the number is read from
    // the returned result and not through chosenCode(). Closing without a choice gives an empty
    // string, which callers must treat as no goods selected.
    const PickResult r = TPickerBase::pick(new TFrmGoodsSelect, parent);
    return r.chosen() ? r.text(QStringLiteral("SelfCode")) : QString();
}
