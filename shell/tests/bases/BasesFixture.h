// The shell fixture with the start-up services installed and small test-only forms on the
// bases, over real tables: a department editor (tree), a goods editor (money, dates, bits),
// pickers over goods and departments, and a goods line dialog over an in-memory line list.
#pragma once

#include "ShellFixture.h"
#include "DataModule.h"
#include "Seeds.h"

#include "ShellServices.h"
#include "bases/LineDialogBase.h"
#include "bases/PickerBase.h"
#include "bases/RecordEditorBase.h"
#include "db/DataSet.h"
#include "ui/CodeLookupEdit.h"
#include "ui/DateEdit.h"
#include "ui/FieldBinder.h"
#include "ui/FormKit.h"
#include "ui/IdComboBox.h"
#include "ui/MoneyEdit.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

// Forms under test write to the fixture's own log, and rows are made through helpers, so a test
// can check both the stored data and the log lines a form leaves. The log writer holds a pointer
// to the fixture, so it must be in place only between SetUp and TearDown.
class BasesTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        InstallShellServices();
        // Each entry is joined as menu/remark, so a menu "A" with the remark "B" is kept as "A/B";
        // tests compare against that joined text.
        BaseForm::setLogWriter([this](const QString& menu, const QString& remark) { log << menu + QLatin1Char('/') + remark; });
    }
    void TearDown() override
    {
        // Removed before the base teardown: the lambda captures this, and a form logging after the
        // fixture is gone would append to a destroyed list.
        BaseForm::setLogWriter(nullptr);
        ShellTest::TearDown();
    }
    // Adds through TreeStore rather than by a plain INSERT, so the row is made by the tree code
    // itself. A refused add is recorded as a non-fatal failure and gives 0, which is also the
    // default for parent: the test runs on, and a child added under that id gets parent 0.
    int department(const QString& code, const QString& name, int parent = 0)
    {
        TreeStore tree(TreeTable::departments());
        const Result<int> id = tree.add(parent, {{QStringLiteral("DepartCode"), code}, {QStringLiteral("DepartName"), name}});
        EXPECT_TRUE(id.ok());
        return id.valueOr(0);
    }
    // Reads the column straight from the table, so a test sees what was stored and not what a
    // TreeStore holds.
    QString paths(int id)
    {
        return scalar(QStringLiteral("SELECT Paths FROM Department WHERE DepartID = :i"), {{QStringLiteral(":i"), id}}).toString();
    }
    int goods(const QString& code, const QString& name, const QString& buyPrice = QStringLiteral("10"), int flags = 0)
    {
        return seed::goods(db(), {.code = code, .name = name, .flags = flags, .buyPrice = buyPrice});
    }
    // In the order written; filled only by the writer set in SetUp.
    QStringList log;
};

// ---------------------------------------------------------------- test-only forms

class TestDepartmentEditor : public TRecordEditorBase {
public:
    // The object names given to the boxes are the same strings validate() passes to
    // StepResult::refuse; rename a box in both places.
    TestDepartmentEditor()
    {
        setObjectName(QStringLiteral("FrmDepartmentSX"));
        setCaption(QStringLiteral("部门信息"));
        setHintCaption(QStringLiteral("提示"));
        setTable(QStringLiteral("Department"), QStringLiteral("DepartID"));
        QGridLayout* g = fieldsLayout();
        BMid = Fields->add(g, 0, 0, QStringLiteral("部门编码: "), kit::named(new QLineEdit, QStringLiteral("BMid")), QStringLiteral("DepartCode"));
        BMname = Fields->add(g, 1, 0, QStringLiteral("部门名称: "), kit::named(new QLineEdit, QStringLiteral("BMname")), QStringLiteral("DepartName"));
        BMfzr = Fields->add(g, 2, 0, QStringLiteral("负 责 人: "), kit::named(new QLineEdit, QStringLiteral("BMfzr")), QStringLiteral("PersonFZR"));
        BMtel = Fields->add(g, 3, 0, QStringLiteral("联系方式: "), kit::named(new QLineEdit, QStringLiteral("BMtel")), QStringLiteral("Telephone"));
        BMsx = Fields->addCombo(g, 4, 0, QStringLiteral("部门属性: "), kit::named(new IdComboBox, QStringLiteral("BMsx")),
                                QStringLiteral("DepartFlag"), ComboValue::IdOrMinusOne);
        // The ids are given with the items instead of being taken from their positions. 0 is a
        // real choice here, so it can't stand for "nothing chosen".
        BMsx->addIdItem(QStringLiteral("营业部门"), 0);
        BMsx->addIdItem(QStringLiteral("生产部门"), 1);
        btnSave = addSaveButton(QStringLiteral("btnSave"), QStringLiteral("确认"), AfterSave::Close);
        btnCancel = addCancelButton(QStringLiteral("btnCancel"), QStringLiteral("取消"));
    }
    // Starts a new department on 营业部门 (id 0), so the attribute check in validate() passes without
    // the operator touching the box.
    void newRecord() override { BMsx->setCurrentIndex(0); }
    // The first failed check ends the validation, so with everything empty only the code is
    // reported. Texts are trimmed first: a code of blanks counts as empty.
    StepResult validate() override
    {
        if (BMid->text().trimmed().isEmpty()) return StepResult::refuse(QStringLiteral("部门编码不能为空"), QStringLiteral("BMid"));
        if (BMname->text().trimmed().isEmpty()) return StepResult::refuse(QStringLiteral("部门名称不能为空"), QStringLiteral("BMname"));
        // Tests the text and not the id, because id 0 is valid; a combo with no current item has
        // an empty text.
        if (BMsx->currentText().trimmed().isEmpty()) return StepResult::refuse(QStringLiteral("请选择部门属性"), QStringLiteral("BMsx"));
        return StepResult::done();
    }
    QLineEdit *BMid, *BMname, *BMfzr, *BMtel;
    IdComboBox* BMsx;
    QPushButton *btnSave, *btnCancel;
};

// Covers the field kinds the department editor lacks: money, date and time, long text, a combo
// stored by position, and two check boxes sharing one integer column.
class TestGoodsEditor : public TRecordEditorBase {
public:
    TestGoodsEditor()
    {
        setObjectName(QStringLiteral("FrmGoodsEdit"));
        setCaption(QStringLiteral("商品基础信息"));
        setNewCaption(QStringLiteral("商品基础信息添加"));
        setSaveMessages(QStringLiteral("保存成功!"), QStringLiteral("保存失败,请重新操作!"));
        setTable(QStringLiteral("GoodsInfoList"), QStringLiteral("GoodsCode"));
        QGridLayout* g = fieldsLayout();
        SelfCode = Fields->add(g, 0, 0, QStringLiteral("商品编号"), kit::named(new QLineEdit, QStringLiteral("SelfCode")), QStringLiteral("SelfCode"));
        GoodsName = Fields->add(g, 1, 0, QStringLiteral("商品名称"), kit::named(new QLineEdit, QStringLiteral("GoodsName")), QStringLiteral("GoodsName"));
        SPType = Fields->addCombo(g, 2, 0, QStringLiteral("商品类型"), kit::named(new QComboBox, QStringLiteral("SPType")),
                                  QStringLiteral("SPType"), ComboValue::Index);
        // The order matters, since the field is bound by index: 辅料 is 0 and 商品 is 1. An item put
        // in front would shift the meaning of stored values.
        SPType->addItems({QStringLiteral("辅料"), QStringLiteral("商品")});
        BuyPrice = Fields->add(g, 3, 0, QStringLiteral("采购价格"), kit::named(new MoneyEdit, QStringLiteral("BuyPrice")), QStringLiteral("BuyPrice"));
        MaxNumber = Fields->add(g, 4, 0, QStringLiteral("最大库存"), kit::named(new QLineEdit, QStringLiteral("MaxNumber")), QStringLiteral("MaxNumber"));
        InsertDate = Fields->add(g, 5, 0, QStringLiteral("录入时间"), kit::named(new DateTimeEdit, QStringLiteral("InsertDate")), QStringLiteral("InsertDate"));
        Memos = Fields->add(g, 6, 0, QStringLiteral("备    注"), kit::named(new QPlainTextEdit, QStringLiteral("Memos")), QStringLiteral("Memos"));
        // Both boxes live in GoodsFlag, as 1 and 2: with both ticked the column holds 3, with only
        // 允许负库存 it holds 2. The line dialog's lookup tests the first of these to leave out stopped
        // goods.
        Stopped = Fields->bindBit(kit::named(new QCheckBox(QStringLiteral("停用")), QStringLiteral("CBStop")), QStringLiteral("GoodsFlag"), 1);
        Negative = Fields->bindBit(kit::named(new QCheckBox(QStringLiteral("允许负库存")), QStringLiteral("CBNeg")), QStringLiteral("GoodsFlag"), 2);
        // bindBit takes no layout or position, unlike add, so the two boxes are placed by hand
        // below the last field row.
        g->addWidget(Stopped, 7, 1);
        g->addWidget(Negative, 8, 1);
        addSaveButton(QStringLiteral("btnSave"), QStringLiteral("保存|关闭"), AfterSave::Close);
        addSaveButton(QStringLiteral("btnSaveNew"), QStringLiteral("保存|新增"), AfterSave::New);
        addCloseButton(QStringLiteral("RzBitBtn2"), QStringLiteral("关闭"));
    }
    // Index 1 is 商品, the second item, not the first.
    void newRecord() override { SPType->setCurrentIndex(1); }
    // Only the code is required here; a name left empty passes this check.
    StepResult validate() override
    {
        if (SelfCode->text().trimmed().isEmpty()) return StepResult::refuse(QStringLiteral("商品编号不能为空!"), QStringLiteral("SelfCode"));
        return StepResult::done();
    }
    QLineEdit *SelfCode, *GoodsName, *MaxNumber;
    QComboBox* SPType;
    MoneyEdit* BuyPrice;
    DateTimeEdit* InsertDate;
    QPlainTextEdit* Memos;
    QCheckBox *Stopped, *Negative;
};

class TestGoodsPicker : public TPickerBase {
public:
    TestGoodsPicker()
    {
        setObjectName(QStringLiteral("FrmGoodsSelect"));
        setCaption(QStringLiteral("商品选择"));
        GoodsName = addSearchBox(QStringLiteral("商品名称"), QStringLiteral("GoodsName"));
        // Ties the search box to the list: listQuery() reads the box's text afresh on each call,
        // so it keeps no filter of its own.
        requeryOn(GoodsName);
        Grid->addColumn(QStringLiteral("SelfCode"), QStringLiteral("商品编号"));
        Grid->addColumn(QStringLiteral("GoodsName"), QStringLiteral("商品名称"));
    }
    // GoodsCode is fetched but has no grid column: it is the key of the picked row, while the
    // operator sees SelfCode. The "1 = 1" gives the statement a WHERE for further conditions to be
    // added to.
    ListQuery listQuery() override
    {
        ListQuery q(QStringLiteral("select GoodsCode, SelfCode, GoodsName from GoodsInfoList where 1 = 1"));
        return q.contains(QStringLiteral("GoodsName"), GoodsName->text()).orderBy(QStringLiteral("SelfCode"));
    }
    QLineEdit* GoodsName;
};

// Declares no grid columns, unlike the goods picker, and narrows its list by the operator's
// department scope as well as by the search text.
class TestDepartmentPicker : public TPickerBase {
public:
    TestDepartmentPicker()
    {
        setObjectName(QStringLiteral("FrmDepartIDListSearch"));
        setCaption(QStringLiteral("部门选择"));
        NoteValue = addSearchBox(QStringLiteral("搜索条件"), QStringLiteral("NoteValue"));
        requeryOn(NoteValue);
    }
    ListQuery listQuery() override
    {
        ListQuery q(QStringLiteral("select DepartID, DepartCode, DepartName from Department where 1 = 1"));
        // The scopes are asked for on every call, so the list follows the operator logged in when
        // it is queried, not when the form was built.
        return q.departScope(OperatorScopes()).contains(QStringLiteral("DepartName"), NoteValue->text()).orderBy(QStringLiteral("DepartCode"));
    }
    QLineEdit* NoteValue;
};

// The code box drives the dialog: a found code supplies the name shown, the price offered and the
// goods key. validate() makes sure that the row found belongs to the code in the box, and
// writeLine() then copies the key and name from it.
class TestGoodsLineDialog : public TLineDialogBase {
public:
    TestGoodsLineDialog()
    {
        setObjectName(QStringLiteral("FrmStoreInDetail"));
        setCaption(QStringLiteral("其他入库明细"));
        QGridLayout* g = fieldsLayout();
        EDSelfCode = Fields->add(g, 0, 0, QStringLiteral("商品编码"), kit::named(new CodeLookupEdit, QStringLiteral("EDSelfCode")),
                                 QStringLiteral("SelfCode"));
        // In SQL this reads as (GoodsFlag & 1) = 0, so goods with flag 0 or 2 are found and those
        // with 1 or 3 are not. The found handler and writeLine() take GoodsName, BuyPrice and
        // GoodsCode from this row, so these columns must stay in the select.
        EDSelfCode->setLookup(QStringLiteral("SELECT GoodsCode, SelfCode, GoodsName, BuyPrice FROM GoodsInfoList "
                                             "WHERE GoodsFlag & 1 = 0 AND SelfCode = :code"));
        // Matches code or name, at most 100 rows, with the same stopped-goods filter as the
        // lookup; without it the list would offer goods the lookup then can't find.
        EDSelfCode->setSuggestions(QStringLiteral("SELECT GoodsCode, SelfCode, GoodsName FROM GoodsInfoList WHERE GoodsFlag & 1 = 0 "
                                                  "AND (SelfCode LIKE :pattern OR GoodsName LIKE :pattern) ORDER BY SelfCode LIMIT 100"),
                                   {{QStringLiteral("SelfCode"), QStringLiteral("商品编号")}, {QStringLiteral("GoodsName"), QStringLiteral("商品名称")}},
                                   QStringLiteral("SelfCode"));
        EDSelfCode->addLookupException(BtnCancel);
        GoodsState = Fields->addCombo(g, 1, 0, QStringLiteral("商品状态"), kit::named(new QComboBox, QStringLiteral("GoodsState")),
                                      QStringLiteral("GoodsState"), ComboValue::Text);
        // Bound by text, so the order is free, but a reworded item would no longer match the lines
        // already holding the old text.
        GoodsState->addItems({QStringLiteral("成品"), QStringLiteral("半成品"), QStringLiteral("样品")});
        EDAmount = Fields->add(g, 2, 0, QStringLiteral("商品数量"), kit::named(new MoneyEdit(MoneyEdit::Quantity), QStringLiteral("EDAmount")),
                               QStringLiteral("Amount"));
        EDSalePrice = Fields->add(g, 3, 0, QStringLiteral("商品单价"), kit::named(new MoneyEdit, QStringLiteral("EDSalePrice")),
                                  QStringLiteral("SalePrice"));
        EDNote = Fields->add(g, 4, 0, QStringLiteral("说明"), kit::named(new QLineEdit, QStringLiteral("EDNote")), QStringLiteral("Notes"));
        // Display only: it is not added to Fields, and the found handler sets its text.
        ShownName = kit::named(new QLabel, QStringLiteral("GoodsName"));
        g->addWidget(ShownName, 5, 1);
        // Also runs when a stored line is opened, because lineLoaded() looks its code up. A line
        // saved at 9 for goods priced 10 therefore keeps its 9, while choosing other goods brings
        // their price. For a new line the test stops at changesCurrent(), so no current line is
        // read.
        QObject::connect(EDSelfCode, &CodeLookupEdit::found, this, [this] {
            ShownName->setText(EDSelfCode->row().asString(QStringLiteral("GoodsName")));
            // a new line, or a line whose goods changed, takes the goods' price
            if (!changesCurrent() || lines()->asString(QStringLiteral("SelfCode")) != EDSelfCode->row().asString(QStringLiteral("SelfCode")))
                EDSalePrice->setValue(EDSelfCode->row().asCurrency(QStringLiteral("BuyPrice")));
        });
        QObject::connect(EDSelfCode, &CodeLookupEdit::notFound, this, [this] { showHint(QStringLiteral("输入的商品编号错误!")); });
    }
    void newLine() override { GoodsState->setCurrentIndex(0); }
    // The stored line fills only the boxes; the lookup gets the goods row behind them, which the
    // name label and writeLine() need.
    void lineLoaded() override { EDSelfCode->lookUp(); }
    // The empty check comes first, so no lookup runs on an empty code; a lookup that fails ends
    // the validation with the hint from notFound.
    bool validate() override
    {
        if (!checkFilled(EDSelfCode, QStringLiteral("请选择商品！"))) return false;
        // the line is written with the goods the box names now
        if (!EDSelfCode->stillFound() && !EDSelfCode->lookUp()) return false;
        // Evaluated left to right and stopped at the first failure, so the question about a zero
        // price is put only once goods, state and quantity are accepted.
        return checkItem(GoodsState, QStringLiteral("请选择商品状态！")) && checkQuantity(EDAmount)
            && checkPrice(EDSalePrice, QStringLiteral("商品单价输入错误！"), QStringLiteral("商品单价为零,是否继续?"));
    }
    // Writes just the two columns that have no bound box. It relies on validate() having run,
    // since row() is used unchecked. The parameter hides the lines() method used in the found
    // handler.
    void writeLine(DataSet& lines) override
    {
        lines.setValue(QStringLiteral("GoodsCode"), EDSelfCode->row().value(QStringLiteral("GoodsCode")));
        lines.setValue(QStringLiteral("GoodsName"), EDSelfCode->row().value(QStringLiteral("GoodsName")));
    }
    CodeLookupEdit* EDSelfCode;
    QComboBox* GoodsState;
    MoneyEdit *EDAmount, *EDSalePrice;
    QLineEdit* EDNote;
    QLabel* ShownName;
};
