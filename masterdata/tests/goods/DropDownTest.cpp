// The drop-down trees under goods-folder and partner-category combos, and the category
// picker that wraps them.
#include "GoodsFixture.h"

#include "ClientIDTypeFM.h"
#include "FrmSelectType.h"
#include "GoodsTypeFM.h"

#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

class DropDownTest : public GoodsTest {
protected:
    // Opens the drop-down of the combo and returns its window.
    template <class W>
    W* dropDown(TreeComboBox& combo)
    {
        combo.showPopup();
        QApplication::processEvents();
        W* w = combo.findChild<W*>();
        EXPECT_NE(w, nullptr);
        return w;
    }
    static QStringList topNames(const TTreeDropDown& w)
    {
        QStringList out;
        for (int i = 0; i < w.TreeView1->topLevelItemCount(); ++i) out << w.TreeView1->topLevelItem(i)->text(0);
        return out;
    }
    static void closeWindow(TTreeDropDown* w)
    {
        w->close();
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // folders 3 → 9 → 15 in the example's shape, with a sibling on each level
    void folders()
    {
        f3 = folder(QStringLiteral("成品"));
        f9 = folder(QStringLiteral("红砖"), f3);
        f15 = folder(QStringLiteral("多孔砖"), f9);
        folder(QStringLiteral("实心砖"), f9);
        other = folder(QStringLiteral("原材料"));
        folder(QStringLiteral("页岩"), other);
    }
    int f3 = 0, f9 = 0, f15 = 0, other = 0;
};

TEST_F(DropDownTest, TheTreeOpensAlongThePathOfTheChoiceAndClosingTakesTheSelectedFolder)
{
    loginAdmin();
    folders();
    TreeComboBox combo;
    combo.setDropDown([](QComboBox* c) { ShowGoodsFolderDropDown(c, 200); });
    open(combo);
    SetComboChoice(&combo, f15, QStringLiteral("多孔砖"));

    auto* w = dropDown<TGoodsTypeFM>(combo);
    EXPECT_EQ(w->width(), 200);
    EXPECT_EQ(topNames(*w), (QStringList{QStringLiteral("成品"), QStringLiteral("原材料")}));   // by name, pinyin order
    EXPECT_TRUE(w->itemOf(f3)->isExpanded());
    EXPECT_TRUE(w->itemOf(f9)->isExpanded());
    EXPECT_EQ(TTreeDropDown::idOf(w->TreeView1->currentItem()), f15);
    EXPECT_EQ(w->itemOf(f9)->childCount(), 2);
    // a folder not yet expanded has no children read, but shows that it can be expanded
    QTreeWidgetItem* raw = w->itemOf(other);
    EXPECT_EQ(raw->childCount(), 0);
    EXPECT_EQ(raw->childIndicatorPolicy(), QTreeWidgetItem::ShowIndicator);

    // expanding selects the folder; closing (a click elsewhere) chooses it
    raw->setExpanded(true);
    EXPECT_EQ(raw->childCount(), 1);
    EXPECT_EQ(w->TreeView1->currentItem(), raw);
    closeWindow(w);
    EXPECT_EQ(combo.currentText(), QStringLiteral("原材料"));
    EXPECT_EQ(ComboTag(&combo), other);
    EXPECT_EQ(combo.findChild<TGoodsTypeFM*>(), nullptr);   // the window freed itself

    // a cleared text opens with Tag 0 at the top level with nothing selected; closing keeps
    // the combo empty
    combo.setEditText(QString());
    w = dropDown<TGoodsTypeFM>(combo);
    EXPECT_EQ(combo.property("Tag").toInt(), 0);
    EXPECT_TRUE(w->TreeView1->selectedItems().isEmpty());
    closeWindow(w);
    EXPECT_TRUE(combo.currentText().isEmpty());
    EXPECT_EQ(ComboTag(&combo), 0);
}

TEST_F(DropDownTest, TopLevelsFollowEachTreesRuleAndAFilterGivesAFlatList)
{
    loginAdmin();
    folders();
    // a goods folder under 0 is not a top folder; a partner category under 0 or none is
    sql(QStringLiteral("INSERT INTO GoodsMulu (MuluName, ParentID, Paths) VALUES ('零下目录', 0, NULL)"));
    const int c1 = category(QStringLiteral("客户"));
    sql(QStringLiteral("INSERT INTO TYClient (TypeName, ParentID, Paths) VALUES ('供应商', 0, NULL)"));
    category(QStringLiteral("经销商"), c1);

    TreeComboBox goodsCombo;
    goodsCombo.setDropDown([](QComboBox* c) { ShowGoodsFolderDropDown(c); });
    open(goodsCombo);
    auto* g = dropDown<TGoodsTypeFM>(goodsCombo);
    EXPECT_EQ(g->width(), goodsCombo.width());
    EXPECT_FALSE(topNames(*g).contains(QStringLiteral("零下目录")));
    closeWindow(g);

    TreeComboBox partnerCombo;
    partnerCombo.setDropDown([](QComboBox* c) { ShowClientTypeDropDown(c, 200); });
    open(partnerCombo);
    auto* p = dropDown<TClientIDTypeFM>(partnerCombo);
    EXPECT_EQ(topNames(*p), (QStringList{QStringLiteral("供应商"), QStringLiteral("客户")}));
    closeWindow(p);

    // a name filter: every matching node of any level, flat
    TreeComboBox filtered;
    open(filtered);
    ShowGoodsFolderDropDown(&filtered, 200, QStringLiteral("砖"));
    auto* f = filtered.findChild<TGoodsTypeFM*>();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(topNames(*f), (QStringList{QStringLiteral("多孔砖"), QStringLiteral("红砖"), QStringLiteral("实心砖")}));
    closeWindow(f);
}

TEST_F(DropDownTest, AnOperatorSeesOnlyTheFoldersAndCategoriesOfHisScopes)
{
    folders();
    const int c1 = category(QStringLiteral("客户")), c2 = category(QStringLiteral("供应商"));
    const int c11 = category(QStringLiteral("经销商"), c1);
    loginOperator({}, {.categories = {c11}, .folders = {f9}});

    TreeComboBox combo;
    combo.setDropDown([](QComboBox* c) { ShowGoodsFolderDropDown(c, 200); });
    open(combo);
    // a choice outside the scope opens nothing and is not selected
    SetComboChoice(&combo, other, QStringLiteral("原材料"));
    auto* w = dropDown<TGoodsTypeFM>(combo);
    EXPECT_EQ(topNames(*w), QStringList{QStringLiteral("红砖")});   // the granted folder stands at the top
    EXPECT_TRUE(w->TreeView1->selectedItems().isEmpty());
    closeWindow(w);
    EXPECT_EQ(ComboTag(&combo), other);   // nothing selected: the combo keeps its choice

    SetComboChoice(&combo, f15, QStringLiteral("多孔砖"));
    w = dropDown<TGoodsTypeFM>(combo);
    EXPECT_EQ(TTreeDropDown::idOf(w->TreeView1->currentItem()), f15);
    closeWindow(w);

    // the filter stays inside the scope
    TreeComboBox filtered;
    open(filtered);
    ShowGoodsFolderDropDown(&filtered, 200, QStringLiteral("成品"));
    auto* f = filtered.findChild<TGoodsTypeFM*>();
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(topNames(*f).isEmpty());
    closeWindow(f);

    TreeComboBox partners;
    partners.setDropDown([](QComboBox* c) { ShowClientTypeDropDown(c, 200); });
    open(partners);
    auto* p = dropDown<TClientIDTypeFM>(partners);
    EXPECT_EQ(topNames(*p), QStringList{QStringLiteral("经销商")});
    EXPECT_EQ(p->itemOf(c2), nullptr);
    closeWindow(p);
}

TEST_F(DropDownTest, TheWindowOpensAboveTheComboWhenTheScreenEndsBelowIt)
{
    EXPECT_EQ(TTreeDropDown::placement(QPoint(10, 300), 240, 768), QPoint(10, 300));
    EXPECT_EQ(TTreeDropDown::placement(QPoint(10, 600), 240, 768), QPoint(10, 600 - 240 - 20));
}

TEST_F(DropDownTest, ThePickerWantsAChoiceAndHandsItBack)
{
    loginAdmin();
    folders();
    int id = 0;
    QString name;
    {
        testsupport::ModalScript script;
        script.then([&](QDialog* d) {
            d->show();
            auto* f = d->findChild<TFrmSelectType*>();
            EXPECT_EQ(f->caption(), QStringLiteral("商品目录"));
            EXPECT_EQ(f->Label5->text(), QStringLiteral("商品目录"));
            f->BtnOK->click();
            EXPECT_EQ(messages->last(), QStringLiteral("请选择商品目录!"));
            EXPECT_FALSE(f->isClosed());
            SetComboChoice(f->CBMGoodsType, f9, QStringLiteral("红砖"));
            f->BtnOK->click();
            return 0;
        });
        EXPECT_TRUE(ShowCategoryPicker(id, name, 3));
    }
    EXPECT_EQ(id, f9);
    EXPECT_EQ(name, QStringLiteral("红砖"));

    // a preset choice shows; 取消 leaves the caller's values alone
    testsupport::ModalScript script;
    script.then([&](QDialog* d) {
        d->show();
        auto* f = d->findChild<TFrmSelectType*>();
        EXPECT_EQ(f->caption(), QStringLiteral("客户范围"));
        EXPECT_EQ(f->CBMGoodsType->currentText(), QStringLiteral("红砖"));
        f->BtnOK->click();   // a choice is there: the dialog ends
        return 0;
    });
    script.then([&](QDialog* d) {
        d->show();
        d->findChild<TFrmSelectType*>()->BtnCancel->click();
        return 0;
    });
    int pid = f9;
    QString pname = QStringLiteral("红砖");
    EXPECT_TRUE(ShowCategoryPicker(pid, pname, 2));
    EXPECT_FALSE(ShowCategoryPicker(pid, pname, 2));
    EXPECT_EQ(pid, f9);
    EXPECT_EQ(pname, QStringLiteral("红砖"));
}
