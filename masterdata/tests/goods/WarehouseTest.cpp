// The warehouse window: its states, the checks and the duplicate rule of a save, and the
// delete of a warehouse that something still names.
#include "GoodsFixture.h"

#include "FrmYansecimakf.h"
#include "WarehouseSteps.h"
#include "db/DataSet.h"
#include "names/Rights.h"
#include "ui/DataGrid.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

class WarehouseTest : public GoodsTest {
protected:
    // Gives the rows the window's own query holds, in its order, as code/name/state. It therefore
    // shows what the user sees in the grid, not what the table contains.
    QStringList rows(const TFrmYansecimakf& f)
    {
        QStringList out;
        for (int r = 0; r < f.ADOQuery1->recordCount(); ++r)
            out << f.ADOQuery1->value(r, QStringLiteral("TypeCode")).toString() + QLatin1Char('/')
                    + f.ADOQuery1->value(r, QStringLiteral("TypeName")).toString() + QLatin1Char('/')
                    + f.ADOQuery1->value(r, QStringLiteral("ZTFlagsName")).toString();
        return out;
    }
};

TEST_F(WarehouseTest, NewChangedAndCancelledEntriesGoThroughTheStatesOfTheWindow)
{
    loginOperator({int(Right::Warehouses)});
    warehouse(QStringLiteral("CPK"), QStringLiteral("成品库"));
    // Another kind of entry in the same table. The window is opened for kWarehouseKind, so this
    // row must not appear in its list.
    sql(QStringLiteral("INSERT INTO YansecimaKf (TypeCode, TypeName, TypeFlags) VALUES ('X1', '别的种类', 3)"));
    TFrmYansecimakf f(kWarehouseKind);
    open(f);
    EXPECT_TRUE(kit::unlabelledInputs(&f).isEmpty());
    EXPECT_EQ(f.caption(), QStringLiteral("商品库房"));
    EXPECT_EQ(f.LabelCode->text(), QStringLiteral("库房编码"));
    EXPECT_EQ(f.DBGrid1->columns().value(1).title, QStringLiteral("库房名称"));
    EXPECT_EQ(log.first(), QStringLiteral("商品库房/进入商品库房"));
    EXPECT_EQ(rows(f), QStringList{QStringLiteral("CPK/成品库/正常")});
    // idle: only 新增
    EXPECT_TRUE(f.BtnAdd->isEnabled());
    for (QAction* a : {f.BtnEdit, f.BtnDelete, f.BtnSave, f.BtnCancel}) EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
    // In the idle state the code edit is locked too, not just the buttons.
    EXPECT_TRUE(f.NumberCode->isReadOnly());

    // 新增, then 取消: no row stays behind
    f.BtnAdd->trigger();
    // Adding appends a pending row to the window's query, so the count goes from 1 to 2 before
    // anything is saved. The grid is disabled as long as that row is being edited.
    EXPECT_EQ(f.state(), TFrmYansecimakf::State::New);
    EXPECT_FALSE(f.DBGrid1->isEnabled());
    EXPECT_EQ(f.ADOQuery1->recordCount(), 2);
    f.BtnCancel->trigger();
    EXPECT_EQ(f.state(), TFrmYansecimakf::State::Idle);
    // Cancelling takes the pending row out again, and the list is as it was.
    EXPECT_EQ(rows(f), QStringList{QStringLiteral("CPK/成品库/正常")});

    // the checks, in order, with the warning icon; the edits keep their text
    f.BtnAdd->trigger();
    f.ClientName->setText(QStringLiteral("成品库"));
    // The name alone is filled in, so the check for an empty code answers first, although the name
    // already exists.
    f.BtnSave->trigger();
    EXPECT_EQ(messages->last(), QStringLiteral("编号不能为空!"));
    EXPECT_EQ(messages->entries().last().icon, MsgIcon::Warning);
    // The duplicate check ignores surrounding blanks and case: " cpk " with the name 成品库 meets the
    // stored CPK/成品库.
    f.NumberCode->setText(QStringLiteral(" cpk "));
    f.BtnSave->trigger();
    EXPECT_EQ(messages->last(), QStringLiteral("信息重复，不能保存!"));
    EXPECT_EQ(f.NumberCode->text(), QStringLiteral(" cpk "));
    // A refused save leaves the window in its New state, so the entry can be corrected and saved
    // again without starting over.
    EXPECT_EQ(f.state(), TFrmYansecimakf::State::New);
    // the same code with another name is another entry
    f.ClientName->setText(QStringLiteral("成品二库"));
    f.BtnSave->trigger();
    EXPECT_EQ(messages->last(), QStringLiteral("信息保存成功!"));
    EXPECT_EQ(f.state(), TFrmYansecimakf::State::Idle);
    // The pair of code and name has to be unique, not the code by itself. The code is stored
    // without its blanks but keeps its small letters.
    EXPECT_EQ(rows(f), (QStringList{QStringLiteral("CPK/成品库/正常"), QStringLiteral("cpk/成品二库/正常")}));

    // a double click shows a row; 修改 stops it
    f.showRow(1);
    EXPECT_EQ(f.state(), TFrmYansecimakf::State::Showing);
    EXPECT_EQ(f.ClientName->text(), QStringLiteral("成品二库"));
    // Showing allows changing and deleting but not saving; 保存 needs a running edit.
    EXPECT_TRUE(f.BtnEdit->isEnabled() && f.BtnDelete->isEnabled() && !f.BtnSave->isEnabled());
    f.BtnEdit->trigger();
    EXPECT_FALSE(f.BtnAdd->isEnabled());
    // Code and state are changed in one edit; the save must update the row shown and add no second
    // one.
    f.NumberCode->setText(QStringLiteral("CPK2"));
    f.RBStopped->setChecked(true);
    f.BtnSave->trigger();
    EXPECT_EQ(rows(f), (QStringList{QStringLiteral("CPK/成品库/正常"), QStringLiteral("CPK2/成品二库/停用")}));
    // a stopped warehouse stays in the list but leaves the document combos' rows
    EXPECT_EQ(count(QStringLiteral("YansecimaKf"), QStringLiteral("TypeFlags = 2 AND ZTFlags = 0")), 1);
    f.close();
    EXPECT_EQ(log.last(), QStringLiteral("商品库房/退出商品库房"));
}

// Each warehouse but the last is named by exactly one sort of row, so each refusal below can be
// traced to a single cause.
TEST_F(WarehouseTest, AWarehouseThatDocumentsStockOrScopesNameIsNotDeleted)
{
    const int withDoc = warehouse(QStringLiteral("CPK"), QStringLiteral("成品库"));
    sql(QStringLiteral("INSERT INTO StoreGoodsInOut (InOutType, StoreID) VALUES (0, :s)"), {{QStringLiteral(":s"), withDoc}});
    const int withStock = warehouse(QStringLiteral("YLK"), QStringLiteral("原料库"));
    const int g = goods(QStringLiteral("YY1"), QStringLiteral("页岩"));
    sql(QStringLiteral("INSERT INTO StoreGoodsShu (StoreID, GoodsCode, GoodsState, CurrNumber) VALUES (:s, :g, '成品', 3)"),
        {{QStringLiteral(":s"), withStock}, {QStringLiteral(":g"), g}});
    // Typeflag 1 marks the scope row as naming a warehouse. This case has its own message, apart
    // from the one for business data.
    const int scoped = warehouse(QStringLiteral("RLK"), QStringLiteral("燃料库"));
    sql(QStringLiteral("INSERT INTO DataGuanxia (C_code, DepartID, Typeflag) VALUES ('5001', :s, 1)"), {{QStringLiteral(":s"), scoped}});
    const int ordered = warehouse(QStringLiteral("DDK"), QStringLiteral("订单库"));
    sql(QStringLiteral("INSERT INTO OrderInOut (InOutType, StoreID) VALUES (1, :s)"), {{QStringLiteral(":s"), ordered}});
    // The one warehouse that may go. The rows that follow give a folder the same number on
    // purpose.
    const int free = warehouse(QStringLiteral("YPK"), QStringLiteral("样品间"));
    // a folder scope row with the same number does not hold the warehouse
    sql(QStringLiteral("INSERT INTO GoodsMulu (MuluID, MuluName, Paths) VALUES (:s, '样品', ',' || :s || ',')"), {{QStringLiteral(":s"), free}});
    sql(QStringLiteral("INSERT INTO DataGuanxia (C_code, DepartID, Typeflag) VALUES ('5001', :s, 3)"), {{QStringLiteral(":s"), free}});

    struct Case {
        int id;
        const char* message;
    } cases[] = {
        {withDoc, "该库房已有业务数据,不能删除!"},
        {withStock, "该库房已有业务数据,不能删除!"},
        {scoped, "该库房在人员的管辖范围中,不能删除!"},
        {ordered, "该库房已有业务数据,不能删除!"},
    };
    // Calls the delete step directly, without window, login or question, so these refusals come
    // from the step itself and hold for whatever calls it.
    for (const Case& c : cases) EXPECT_EQ(WarehouseSteps::remove(c.id, Workstation{&Connection::main()}).message(), QString::fromUtf8(c.message));
    // All five warehouses are still there: four refused, and the free one not tried yet.
    EXPECT_EQ(count(QStringLiteral("YansecimaKf")), 5);

    loginOperator({int(Right::Warehouses)});
    TFrmYansecimakf f(kWarehouseKind);
    open(f);
    // Found by its key, so the test does not depend on where the list sorts this warehouse.
    ASSERT_TRUE(f.ADOQuery1->locate(QStringLiteral("StoreID"), free));
    f.showRow(f.ADOQuery1->currentRow());
    // This operator may open the window but lacks the right to delete. The free warehouse is used
    // so that no other reason could refuse it.
    f.BtnDelete->trigger();
    EXPECT_EQ(messages->last(), QStringLiteral("没有删除基础资料权限！"));

    // 104050 is the right the delete asks for. The operator logs in again after the insert, while
    // the same window stays open.
    sql(QStringLiteral("INSERT INTO UserPower (UserID, PowerID) VALUES ('op1', 104050)"));
    ASSERT_EQ(login(QStringLiteral("op1|操作员"), QStringLiteral("pw")), LoginProcess::Result::Ok);
    f.showRow(0);   // the warehouse with documents
    // The answer is queued before the click, because the question is asked while trigger() is
    // still running.
    messages->answer(MsgResult::Yes);
    f.BtnDelete->trigger();
    EXPECT_EQ(messages->last(), QStringLiteral("该库房已有业务数据,不能删除!"));
    // After a refused delete the window goes on showing the same row.
    EXPECT_EQ(f.state(), TFrmYansecimakf::State::Showing);
    ASSERT_TRUE(f.ADOQuery1->locate(QStringLiteral("StoreID"), free));
    f.showRow(f.ADOQuery1->currentRow());
    messages->answer(MsgResult::Yes);
    f.BtnDelete->trigger();
    EXPECT_EQ(messages->last(), QStringLiteral("删除成功!"));
    // Five warehouses less the deleted one. With its row gone the window has nothing to show and
    // goes back to Idle.
    EXPECT_EQ(f.ADOQuery1->recordCount(), 4);
    EXPECT_EQ(f.state(), TFrmYansecimakf::State::Idle);
}
