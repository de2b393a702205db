/*
 * Builds a drop-down tree limited to the goods folders granted to the operator and opens it under
 * a combo box.
 */
#include "GoodsTypeFM.h"

#include "DataModule.h"

namespace {
// Without DM_data the list of granted folders is empty.
QList<int> grantedFolders() { return DM_data ? DM_data->Scopes.goodsFolders.granted() : QList<int>{}; }
} // namespace

TGoodsTypeFM::TGoodsTypeFM(QWidget* parent) : TTreeDropDown(TreeBrowse(TreeTable::goodsFolders(), grantedFolders()), parent)
{
    setObjectName(QStringLiteral("GoodsTypeFM"));
    setWindowTitle(QStringLiteral("选择商品类型"));
}

void ShowGoodsFolderDropDown(QComboBox* Combo, int Width, const QString& NameFilter)
{
    if (!Combo) return;
    // The combo is the parent, so the drop-down is destroyed with it at the latest.
    auto* f = new TGoodsTypeFM(Combo);
    f->open(Combo, Width, NameFilter);
}
