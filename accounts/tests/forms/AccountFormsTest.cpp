// The cash and bank accounts: the picker by kind, the account window with its category tree,
// and the account editor with its checks, its "保存|新增" and its stepping through the list.
#include "AccountsFixture.h"

#include "cash/AccountBox.h"
#include "AccountsForms.h"
#include "cash/CashBankAccounts.h"
#include "DockUtils.h"
#include "cash/FrmCanshuInit.h"
#include "cash/FrmCanshuInitEdit.h"
#include "cash/FrmCashBankXuan.h"
#include "bases/PathTree.h"
#include "db/DataSet.h"
#include "ui/DataGrid.h"
#include "ui/FormKit.h"
#include "ui/MoneyEdit.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Fixture for the account tests. SetUp prepares the shell services and turns the operator log into
// a list in memory. Dialogs run modally, so a test queues their steps with answer() first and only
// then makes the call that opens them; afterwards it checks the table through account() and the
// rows on screen through listed().
class AccountFormsTest : public AccountsTest {
protected:
    void SetUp() override
    {
        AccountsTest::SetUp();
        // A fatal assertion in the base only returns from the base's SetUp, so without this test
        // the rest would run on a half-built fixture.
        if (HasFatalFailure()) return;
        InstallShellServices();
        // Each entry reads menu/remark, which is the form the last test searches for.
        BaseForm::setLogWriter([this](const QString& menu, const QString& remark) { log << menu + QLatin1Char('/') + remark; });
    }
    // Queues one step for the next dialog holding a form of type F. The dialog is shown, activated
    // and its events processed first, because the steps check visibility and keyboard focus. The
    // dialog result is Rejected whatever the step did, so a test must judge success by the form,
    // the box or the table.
    template <class F>
    void answer(testsupport::ModalScript& script, std::function<void(F*)> step)
    {
        // The step is captured by value because it runs after answer() has returned.
        script.then([step](QDialog* d) {
            d->show();
            QApplication::setActiveWindow(d);
            QApplication::processEvents();
            F* f = d->findChild<F*>();
            EXPECT_NE(f, nullptr);
            // The ASSERT macros need a function returning void and this lambda returns int, so a
            // missing form is recorded above and the step skipped here.
            if (f) step(f);
            return int(QDialog::Rejected);
        });
    }
    // Keeps the order of the rows, so comparing the result also checks the sorting.
    static QStringList listed(const DataSet* list, const char* field)
    {
        QStringList out;
        for (int r = 0; r < list->recordCount(); ++r) out << list->value(r, QString::fromLatin1(field)).toString();
        return out;
    }
    // Gives name/opening/remark/category as one text. A null opening shows as "-" and a null
    // remark as nothing; without coalesce one null would make the whole text null. The kind, 2 for
    // cash and 3 for bank, belongs to the key because both kinds may use the same code.
    QString account(const char* code, int kind)
    {
        return scalar(QStringLiteral("SELECT KemuName || '/' || coalesce(InitMoney::text, '-') || '/' || coalesce(Notes, '') || '/' || TypeID"
                                     " FROM CanshuInit WHERE KemuCode = :c AND KemuFlag = :k"),
                      {{QStringLiteral(":c"), QString::fromLatin1(code)}, {QStringLiteral(":k"), kind}})
            .toString();
    }
    QStringList log;
};

TEST_F(AccountFormsTest, ThePickerOffersTheAccountsOfItsKind)
{
    AccountBox box;
    // Gives the first picker a choice that it must leave alone when closed.
    box.setAccount(BankAccount, u("YH01-工行基本户"));
    testsupport::ModalScript script;
    // bank: never a cash account; a text found only in an account's remark lists it
    answer<TFrmCashBankXuan>(script, [](TFrmCashBankXuan* p) {
        EXPECT_EQ(p->caption(), u("银行选择"));
        EXPECT_FALSE(p->KemuFlag->isVisible());
        EXPECT_EQ(listed(p->List, "KemuCode"), (QStringList{QStringLiteral("YH01"), QStringLiteral("YH02"), QStringLiteral("YH03")}));
        p->NoteValue->setText(QStringLiteral("收款码"));
        EXPECT_EQ(listed(p->List, "KemuCode"), QStringList{QStringLiteral("YH03")});
        p->NoteValue->setText(QStringLiteral("保险柜"));   // the cash account's remark
        EXPECT_EQ(p->List->recordCount(), 0);
        EXPECT_FALSE(p->choose());   // an empty list: the picker stays
        EXPECT_FALSE(p->isClosed());
        p->BtnClose->click();
    });
    // Kind 3 lists bank accounts only and hides the category box; 23 below offers cash and bank
    // together.
    SelectCashBankAccount(3, &box);
    EXPECT_EQ(box.accountId(), BankAccount);   // left without a choice: the box keeps its account
    EXPECT_EQ(box.text(), u("YH01-工行基本户"));

    // cash and bank: the category filter narrows at the next search text
    answer<TFrmCashBankXuan>(script, [](TFrmCashBankXuan* p) {
        EXPECT_EQ(p->caption(), u("现金银行选择"));
        EXPECT_TRUE(p->KemuFlag->isVisible());
        EXPECT_EQ(p->List->recordCount(), 4);
        p->KemuFlag->setCurrentIndex(1);
        // All four codes contain "0", so the single row left is the work of the category filter,
        // not of the text.
        p->NoteValue->setText(QStringLiteral("0"));
        EXPECT_EQ(listed(p->List, "KemuCode"), QStringList{QStringLiteral("XJ01")});
        p->BtnChoose->click();
    });
    SelectCashBankAccount(23, &box);
    EXPECT_EQ(box.accountId(), CashAccount);
    EXPECT_EQ(box.text(), u("XJ01-公司现金"));
    EXPECT_TRUE(box.isChosen());
    // typing into the box drops the account
    box.setFocus();
    QTest::keyClick(&box, Qt::Key_Backspace);
    EXPECT_FALSE(box.isChosen());
    EXPECT_EQ(script.unexpected(), 0);
}

// One window goes through the whole life of its accounts, and the parts build on each other: XJ03,
// added first, is later the row edited from and finally the one deleted.
TEST_F(AccountFormsTest, TheAccountWindowAddsChangesRenamesAndDeletes)
{
    dm->CanModifyBase = true;
    dm->RightSet.insert(int(Right::CashBankAccounts));   // the window's command
    dm->RightSet.insert(int(Right::ModifyBaseData));
    dm->RightSet.insert(int(Right::DeleteBaseData));
    RegisterAccountsForms();
    ASSERT_TRUE(IsFormClassRegistered(QStringLiteral("TFrmCanshuInit")));
    // The path holds the ids from the root down to the category itself. As a child of 2 it adds no
    // top-level item, so the tree still shows two.
    sql(QStringLiteral("INSERT INTO CanshuMulu (TypeID, ParentID, TypeName, Paths, TypeFlag) VALUES (3, 2, '工商银行', ',2,3,', 3)"));

    TFrmCanshuInit f;
    open(f);
    EXPECT_EQ(f.TreeView1->topLevelItemCount(), 2);
    EXPECT_EQ(f.TreeView1->currentId(), 0);
    // The list is not read until a category is selected.
    EXPECT_FALSE(f.ADOQuery1->isActive());
    testsupport::ModalScript script;
    f.NewClick();   // no category chosen: nothing opens
    EXPECT_TRUE(script.seen().isEmpty());

    // a cash account under "现金": checked, saved with "保存|新增" twice
    f.TreeView1->selectId(1);
    EXPECT_EQ(listed(f.ADOQuery1, "KemuCode"), QStringList{QStringLiteral("XJ01")});
    answer<TFrmCanshuInitEdit>(script, [this](TFrmCanshuInitEdit* e) {
        EXPECT_TRUE(kit::unlabelledInputs(e).isEmpty());
        EXPECT_EQ(e->caption(), u("现金添加"));
        // Code and name are both empty here, and the missing code is the one reported.
        e->BtnSaveNew->click();
        EXPECT_EQ(messages->last(), moneytext::NoAccountCode);
        EXPECT_EQ(messages->entries().last().caption, u("提示"));
        EXPECT_EQ(QApplication::focusWidget(), e->KemuCode);
        e->KemuCode->setText(QStringLiteral("YH01"));   // a bank account's code: another kind
        e->KemuName->setText(u("公司现金"));
        e->BtnSaveNew->click();
        // The refusal is about the name, which XJ01 already has; the code YH01 passes because only
        // a bank account uses it.
        EXPECT_EQ(messages->last(), moneytext::AccountNameTaken);
        e->KemuName->setText(u("门市备用金"));
        e->InitMoney->setValue(money("5000"));
        e->Notes->setPlainText(u("各门市零售"));
        e->BtnSaveNew->click();
        EXPECT_EQ(messages->last(), moneytext::AccountSaved);
        EXPECT_EQ(e->caption(), u("现金添加"));
        // After this save the editor stays open as a new, empty account.
        EXPECT_TRUE(e->KemuCode->text().isEmpty());
        e->KemuCode->setText(QStringLiteral("YH01"));
        e->BtnSaveNew->click();
        // The same code is refused now, because the save just above made YH01 a cash account too.
        EXPECT_EQ(messages->last(), moneytext::AccountCodeTaken);
        e->KemuCode->setText(QStringLiteral("XJ03"));
        e->KemuName->setText(u("零钱"));
        e->BtnSaveClose->click();
        EXPECT_TRUE(e->isClosed());
    });
    f.BtnAdd->trigger();
    EXPECT_EQ(account("YH01", 2), u("门市备用金/5000.0000/各门市零售/1"));
    // The second account has no opening and no remark: the 5000 and the text typed for the first
    // were not carried over.
    EXPECT_EQ(account("XJ03", 2), u("零钱/-//1"));
    // The list was read again and stands in code order, although YH01 was saved before XJ03.
    EXPECT_EQ(listed(f.ADOQuery1, "KemuCode"), (QStringList{QStringLiteral("XJ01"), QStringLiteral("XJ03"), QStringLiteral("YH01")}));

    // a changed account, stepping through the list
    f.ADOQuery1->locate(QStringLiteral("KemuCode"), QStringLiteral("XJ03"));
    answer<TFrmCanshuInitEdit>(script, [](TFrmCanshuInitEdit* e) {
        EXPECT_EQ(e->caption(), u("现金修改"));
        EXPECT_EQ(e->KemuName->text(), u("零钱"));
        EXPECT_TRUE(e->btnLeft->isVisible());
        e->btnLeft->click();
        EXPECT_EQ(e->KemuCode->text(), QStringLiteral("XJ01"));
        // XJ01 is the first row, so another step left stays on it.
        e->btnLeft->click();
        EXPECT_EQ(e->KemuCode->text(), QStringLiteral("XJ01"));
        e->KemuName->setText(u("公司现金(总部)"));
        // An emptied amount is stored as null, not as zero, hence the "-" expected below.
        e->InitMoney->clear();
        e->BtnSaveClose->click();
    });
    f.EditClick();
    EXPECT_EQ(messages->last(), moneytext::AccountSaved);
    // The save goes to the account stepped to, not to XJ03 with which the editor was opened.
    EXPECT_EQ(account("XJ01", 2), u("公司现金(总部)/-/财务部保险柜/1"));

    // a bank category adds bank accounts
    f.TreeView1->selectId(3);
    answer<TFrmCanshuInitEdit>(script, [](TFrmCanshuInitEdit* e) {
        EXPECT_EQ(e->caption(), u("银行添加"));
        e->KemuCode->setText(QStringLiteral("XJ01"));   // a cash account's code
        e->KemuName->setText(u("工行一般户"));
        e->BtnSaveClose->click();
    });
    f.NewClick();
    // The 3 passed in is the kind and the 3 at the end of the text is the category; here they
    // merely coincide.
    EXPECT_EQ(account("XJ01", 3), u("工行一般户/-//3"));

    // renaming a category in place; a quote is text like any other
    Q_EMIT f.TreeView1->nameEdited(3, u("工商'银行"));
    // Pasted into the statement, the quote would have ended the SQL literal early.
    EXPECT_EQ(scalar(QStringLiteral("SELECT TypeName FROM CanshuMulu WHERE TypeID = 3")).toString(), u("工商'银行"));

    // an account a money document names stays; another goes
    f.TreeView1->selectId(1);
    expectDone(saveReceipt(receiptRow(-1, QStringLiteral("X"), "10")));
    f.ADOQuery1->locate(QStringLiteral("KemuCode"), QStringLiteral("XJ01"));
    f.DelClick();
    EXPECT_EQ(messages->last(), moneytext::AccountInUse);
    f.ADOQuery1->locate(QStringLiteral("KemuCode"), QStringLiteral("XJ03"));
    // DelClick works on the current row, so locate has to come before it.
    f.DelClick();
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM CanshuInit WHERE KemuCode = 'XJ03'")), 0);
    // The bank account that also has the code XJ01 is in category 3 and does not appear here.
    EXPECT_EQ(listed(f.ADOQuery1, "KemuCode"), (QStringList{QStringLiteral("XJ01"), QStringLiteral("YH01")}));
    EXPECT_EQ(script.unexpected(), 0);
    // Closing comes before the log checks because the second one looks for the leaving line.
    f.close();
    EXPECT_TRUE(log.contains(u("现金基础信息/进入现金基础信息")));
    EXPECT_TRUE(log.contains(u("现金银行/退出现金银行")));
}

} // namespace
