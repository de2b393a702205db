// The receipt dialogs driven through their widgets: the free sales receipt of the command
// "收款单" naming its document by number, choosing its account from the picker and printing
// with "保存打印"; the receipt of a member's recharge, whose caller rolls back unless it saved.
#include "AccountsFixture.h"

#include "cash/AccountBox.h"
#include "AccountsForms.h"
#include "cash/FrmCashBankXuan.h"
#include "cash/FrmFinSyInfo.h"
#include "ledger/FrmShoukuanSell.h"
#include "Launchers.h"
#include "db/DataSet.h"
#include "print/PrintData.h"
#include "print/Report.h"
#include "ui/FormKit.h"
#include "ui/IdComboBox.h"
#include "ui/MoneyEdit.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QToolButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

class ReceiptFormTest : public AccountsTest {
protected:
    void SetUp() override
    {
        AccountsTest::SetUp();
        if (HasFatalFailure()) return;
        InstallShellServices();
        BaseForm::setLogWriter([](const QString& menu, const QString& remark) { WriteOperatorLog(menu, remark); });
        RegisterAccountsForms();
        QDir().mkpath(ReportFolder());
        for (const char* name : {"销售收款单", "收款单"}) {
            const QString file = ReportFileName(QString::fromUtf8(name));
            QFile::remove(QDir(ReportFolder()).filePath(file));
            QFile::copy(QDir(QStringLiteral(BRIXEL_REPORT_SOURCE)).filePath(file), QDir(ReportFolder()).filePath(file));
        }
    }

    template <class F>
    void answer(testsupport::ModalScript& script, std::function<void(F*)> step)
    {
        script.then([step](QDialog* d) {
            d->show();
            QApplication::setActiveWindow(d);
            QApplication::processEvents();
            F* f = d->findChild<F*>();
            EXPECT_NE(f, nullptr);
            if (f) step(f);
            return int(QDialog::Rejected);
        });
    }
    QTemporaryDir out;
};

TEST_F(ReceiptFormTest, TheFreeReceiptNamesItsDocumentPicksItsAccountAndPrints)
{
    member(QStringLiteral("HY01"), "500", QStringLiteral("13912345678"));
    // the document names its member by phone number: the receipt shows the member's own code
    const int doc = salesDocument(QStringLiteral("XSD001"), "150", 16, QStringLiteral("13912345678"));
    auto previous = report::setPrintDialogHandler([this](QPrinter& p, QWidget*) {
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(out.filePath(QStringLiteral("receipt.pdf")));
        return true;
    });

    testsupport::ModalScript script;
    answer<TFrmShoukuanSell>(script, [&](TFrmShoukuanSell* f) {
        EXPECT_TRUE(kit::unlabelledInputs(f).isEmpty()) << kit::unlabelledInputs(f).join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(f->caption(), u("销售收款"));
        EXPECT_FALSE(f->CarCode->isReadOnly());
        EXPECT_TRUE(f->ClientID->isEnabled());
        EXPECT_TRUE(f->CustomCode->isReadOnly());
        EXPECT_FALSE(f->RzLabel23->isVisible());
        EXPECT_EQ(f->DepartID->currentId(), Depart);
        EXPECT_FALSE(f->SumMoneys->isReadOnly());

        f->CarCode->setFocus();
        QTest::keyClicks(f->CarCode, QStringLiteral("XSD001"));
        QTest::keyClick(f->CarCode, Qt::Key_Return);
        EXPECT_EQ(f->documentId(), doc);
        EXPECT_TRUE(f->CarCode->isReadOnly());
        EXPECT_EQ(f->ClientID->currentId(), Client);
        // the document's money is its customer's: the customer is no longer chosen
        EXPECT_FALSE(f->ClientID->isEnabled());
        EXPECT_FALSE(f->SPClientID->isEnabled());
        EXPECT_EQ(f->SumMoneys->value(), money("150"));
        EXPECT_EQ(f->CustomCode->text(), QStringLiteral("HY01"));
        EXPECT_EQ(f->UserName->text(), u("会员HY01"));
        EXPECT_EQ(f->OldHYMoney->value(), money("500"));

        f->BtnSave->click();   // the operator is no cashier: no person chosen
        EXPECT_EQ(messages->last(), moneytext::NoReceiptPerson);
        f->InputMan->setCurrentIndex(f->InputMan->findText(u("出纳")));
        f->BtnSave->click();   // nothing split yet
        EXPECT_EQ(messages->last(), moneytext::ReceiptSumDiffers);

        f->CashID->setText(QStringLiteral("XJ99"));   // typed: no such account
        f->CashMoney->setValue(money("100"));
        f->HYMoney->setValue(money("50"));
        f->BtnSave->click();
        EXPECT_EQ(messages->last(), u("没有编号或名称为“XJ99”的现金科目！请按F4或双击选择科目。"));
        EXPECT_FALSE(f->isClosed());
        f->CashID->pickAction()->trigger();
        EXPECT_EQ(f->CashID->accountId(), CashAccount);
        EXPECT_EQ(f->CashID->text(), u("XJ01-公司现金"));
        f->ComeNotes->setText(u("尾款"));
        messages->clear();
        f->BtnSavePrint->click();
        EXPECT_TRUE(messages->texts().isEmpty()) << messages->texts().join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(f->isClosed());
    });
    answer<TFrmCashBankXuan>(script, [](TFrmCashBankXuan* p) {
        EXPECT_EQ(p->caption(), u("现金选择"));
        EXPECT_EQ(p->List->recordCount(), 1);
        p->BtnChoose->click();
    });
    EXPECT_TRUE(CallLauncher(QStringLiteral("ShowSalesReceipt"), {-1, 12, QString(), 0}).toBool());
    report::setPrintDialogHandler(previous);
    EXPECT_EQ(script.unexpected(), 0);

    const int row = scalar(QStringLiteral("SELECT SyRecnum FROM FinSyInfo")).toInt();
    EXPECT_EQ(receipt(row, "FixNum").toInt(), doc);
    EXPECT_EQ(receipt(row, "CarCode").toString(), QStringLiteral("XSD001"));
    EXPECT_EQ(receipt(row, "CustomCode").toString(), QStringLiteral("HY01"));
    EXPECT_EQ(receipt(row, "ComeNote").toString(), u("销售收款(尾款)"));
    EXPECT_EQ(receipt(row, "PrintNum").toInt(), 1);
    EXPECT_EQ(receipt(row, "PrintMan").toString(), QStringLiteral("0101"));
    EXPECT_TRUE(QFile::exists(out.filePath(QStringLiteral("receipt.pdf"))));
    EXPECT_EQ(Currency::fromVariant(sale(doc, "SYmoneys")), money("150"));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM CustomInfo WHERE DanMoneys = 450")), 1);
    EXPECT_EQ(logged(u("进入销售收款"), u("销售收款")), 1);
}

// An account box takes a typed code or name: it is looked up among the accounts of the box's
// kind when the box is left (or when 保存 comes first), and a text that names none is refused
// at once in its box. The box tells how to pick; a refused save puts the focus into the box
// its sentence names, not onto 保存.
TEST_F(ReceiptFormTest, ATypedAccountIsLookedUpAndARefusalFocusesItsBox)
{
    const int doc = salesDocument(QStringLiteral("XSD001"), "150");
    testsupport::ModalScript script;
    answer<TFrmShoukuanSell>(script, [&](TFrmShoukuanSell* f) {
        EXPECT_TRUE(f->CashID->toolTip().contains(QStringLiteral("F4")));
        EXPECT_TRUE(f->CashID->placeholderText().contains(QStringLiteral("F4")));
        f->InputMan->setCurrentIndex(f->InputMan->findText(u("出纳")));

        // typed key by key and left with Tab: the code, without regard to case, or the name
        const struct {
            AccountBox* box;
            const char* typed;
            int id;
            const char* shown;
        } found[] = {{f->CashID, "xj01", CashAccount, "XJ01-公司现金"}, {f->BankID, "农商一般户", BankAccount2, "YH02-农商一般户"}};
        for (const auto& c : found) {
            c.box->setFocus();
            for (const QChar ch : u(c.typed)) QTest::sendKeyEvent(QTest::Click, c.box, Qt::Key_unknown, QString(ch), Qt::NoModifier);
            QTest::keyClick(c.box, Qt::Key_Tab);
            QApplication::processEvents();
            EXPECT_EQ(c.box->accountId(), c.id) << c.typed;
            EXPECT_EQ(c.box->text(), u(c.shown)) << c.typed;
        }
        // a cash code is no bank account: refused at once, the box keeps it and the focus
        messages->clear();
        f->BankID2->setFocus();
        QTest::keyClicks(f->BankID2, QStringLiteral("XJ01"));
        QTest::keyClick(f->BankID2, Qt::Key_Tab);
        QApplication::processEvents();
        EXPECT_EQ(messages->last(), u("没有编号或名称为“XJ01”的银行科目！请按F4或双击选择科目。"));
        EXPECT_EQ(QApplication::focusWidget(), f->BankID2);
        EXPECT_EQ(f->BankID2->accountId(), 0);
        f->BankID2->clear();

        // the save's refusal of an amount without its account focuses that account's box
        f->BankID->clear();
        f->CashMoney->setValue(money("100"));
        f->BankMoney->setValue(money("50"));
        f->BtnSave->setFocus();
        f->BtnSave->click();
        EXPECT_EQ(messages->last(), moneytext::NoBankAccount);
        EXPECT_EQ(QApplication::focusWidget(), f->BankID);

        // typed and saved at once, the focus never having left the box
        QTest::keyClicks(f->BankID, QStringLiteral("YH01"));
        f->BtnSave->click();
        EXPECT_TRUE(f->isClosed()) << messages->last().toStdString();
    });
    CallLauncher(QStringLiteral("ShowSalesReceipt"), {doc, 12, QString(), 0});
    EXPECT_EQ(script.unexpected(), 0);
    const int row = scalar(QStringLiteral("SELECT SyRecnum FROM FinSyInfo WHERE FixNum = :r"), {{QStringLiteral(":r"), doc}}).toInt();
    EXPECT_EQ(receipt(row, "CashID").toInt(), CashAccount);
    EXPECT_EQ(receipt(row, "BankID").toInt(), BankAccount);
}

// A part of the split against its total is refused in the dialog by its box, which takes the
// focus: a receipt of 150 saved as cash +1000 and bank −850 would move money between the two
// accounts inside a receipt. Put right, the receipt is saved.
TEST_F(ReceiptFormTest, APartAgainstTheTotalIsRefusedInItsBox)
{
    const int doc = salesDocument(QStringLiteral("XSD001"), "150");
    testsupport::ModalScript script;
    answer<TFrmShoukuanSell>(script, [&](TFrmShoukuanSell* f) {
        f->InputMan->setCurrentIndex(f->InputMan->findText(u("出纳")));
        f->CashID->setAccount(CashAccount, u("XJ01-公司现金"));
        f->BankID->setAccount(BankAccount, u("YH01-工行基本户"));
        f->CashMoney->setValue(money("1000"));
        f->BankMoney->setFocus();
        QTest::keyClicks(f->BankMoney, QStringLiteral("-850"));
        EXPECT_EQ(f->BankMoney->value(), money("-850"));
        f->BtnSave->setFocus();
        f->BtnSave->click();
        EXPECT_EQ(messages->last(), u("收银金额为正数时，银行金额不能为负数：各项金额须为正数或零（账户之间转款请用“账务转移”）！"));
        EXPECT_EQ(QApplication::focusWidget(), f->BankMoney);
        EXPECT_FALSE(f->isClosed());
        EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM FinSyInfo")), 0);

        f->CashMoney->setValue(money("100"));
        f->BankMoney->setValue(money("50"));
        f->BtnSave->click();
        EXPECT_TRUE(f->isClosed()) << messages->last().toStdString();
    });
    CallLauncher(QStringLiteral("ShowSalesReceipt"), {doc, 12, QString(), 0});
    EXPECT_EQ(script.unexpected(), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM FinSyInfo WHERE CashMoney = 100 AND BankMoney = 50")), 1);
}

// Opened by the sale's print (its follow-up calls the launcher with the document) or free
// with the number typed in, the receipt names the same customer: the sale's member when it has
// one, else its partner, never the contact person; only a member's code is stored as the
// receipt's member.
TEST_F(ReceiptFormTest, TheReceiptNamesTheSalesCustomerHoweverItIsOpened)
{
    member(QStringLiteral("HY01"), "500", QStringLiteral("13912345678"));
    struct Case {
        const char* name;
        bool typed;
        QString saleMember;   // as the sale names it
        QString code, customer, storedMember;
        std::optional<Currency> stored;
    };
    const Case cases[] = {
        {"from the print, no member", false, QString(), QStringLiteral("KH01"), u("红星建材"), QString(), std::nullopt},
        {"typed, no member", true, QString(), QStringLiteral("KH01"), u("红星建材"), QString(), std::nullopt},
        {"from the print, a member by phone", false, QStringLiteral("13912345678"), QStringLiteral("HY01"), u("会员HY01"),
         QStringLiteral("HY01"), money("500")},
        {"typed, a member by phone", true, QStringLiteral("13912345678"), QStringLiteral("HY01"), u("会员HY01"),
         QStringLiteral("HY01"), money("500")},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString no = QStringLiteral("XSD%1").arg(++n, 3, 10, QLatin1Char('0'));
        const int doc = salesDocument(no, "80", 16, c.saleMember);
        sql(QStringLiteral("UPDATE StoreGoodsInOut SET UserName = :u WHERE InOutRecnum = :r"),
            {{QStringLiteral(":u"), u("新员工测试")}, {QStringLiteral(":r"), doc}});
        testsupport::ModalScript script;
        answer<TFrmShoukuanSell>(script, [&](TFrmShoukuanSell* f) {
            if (c.typed) {
                f->CarCode->setFocus();
                QTest::keyClicks(f->CarCode, no);
                QTest::keyClick(f->CarCode, Qt::Key_Return);
            }
            EXPECT_EQ(f->documentId(), doc);
            EXPECT_EQ(f->CustomCode->text(), c.code);
            EXPECT_EQ(f->UserName->text(), c.customer);
            EXPECT_EQ(f->OldHYMoney->value(), c.stored);
            f->InputMan->setCurrentIndex(f->InputMan->findText(u("出纳")));
            f->CashID->setAccount(CashAccount, u("XJ01-公司现金"));
            f->CashMoney->setValue(money("80"));
            f->BtnSave->click();
            EXPECT_TRUE(f->isClosed()) << messages->last().toStdString();
        });
        CallLauncher(QStringLiteral("ShowSalesReceipt"), {c.typed ? -1 : doc, 12, QString(), 0});
        EXPECT_EQ(script.unexpected(), 0);
        const int row = scalar(QStringLiteral("SELECT SyRecnum FROM FinSyInfo WHERE FixNum = :r"), {{QStringLiteral(":r"), doc}}).toInt();
        EXPECT_EQ(receipt(row, "CustomCode").toString(), c.storedMember);
        EXPECT_EQ(receipt(row, "UserName").toString(), c.customer);
    }
}

// 保存打印 whose template is found nowhere would save the receipt and then fail to print
// it: it is refused before anything is written or asked; 保存 alone still saves.
TEST_F(ReceiptFormTest, SaveAndPrintWithoutItsTemplateWritesNothing)
{
    salesDocument(QStringLiteral("XSD001"), "150");
    QFile::remove(ReportFilePath(u("销售收款单")));
    bool asked = false;
    auto previous = report::setPrintDialogHandler([&](QPrinter&, QWidget*) { return asked = true; });
    testsupport::ModalScript script;
    answer<TFrmShoukuanSell>(script, [&](TFrmShoukuanSell* f) {
        f->CarCode->setFocus();
        QTest::keyClicks(f->CarCode, QStringLiteral("XSD001"));
        QTest::keyClick(f->CarCode, Qt::Key_Return);
        f->InputMan->setCurrentIndex(f->InputMan->findText(u("出纳")));
        f->CashID->setAccount(CashAccount, u("XJ01-公司现金"));
        f->CashMoney->setValue(money("150"));
        f->BtnSavePrint->click();
        EXPECT_EQ(messages->last(), u("找不到打印模板“销售收款单.brt”：本工作站的报表文件夹和程序自带的模板中都没有，没有打印。请与系统管理员联系。"));
        EXPECT_FALSE(f->isClosed());
        EXPECT_EQ(receipts(), 0);
        f->BtnSave->click();
        EXPECT_TRUE(f->isClosed());
    });
    CallLauncher(QStringLiteral("ShowSalesReceipt"), {-1, 12, QString(), 0});
    report::setPrintDialogHandler(previous);
    EXPECT_EQ(script.unexpected(), 0);
    EXPECT_FALSE(asked);
    EXPECT_EQ(receipts(), 1);
}

TEST_F(ReceiptFormTest, TheMemberReceiptReturnsWhatItSavedAndItsCallerRollsBackOtherwise)
{
    const int m = member(QStringLiteral("HY01"), "0");
    // the recharge: its journal row and new stored value, then the receipt in its transaction
    int journal = 8;
    auto recharge = [&](const char* amount, std::function<void(TFrmFinSyInfo*)> step, Currency* saved) {
        testsupport::ModalScript script;
        answer<TFrmFinSyInfo>(script, step);
        Transaction t(db());
        const int xf = scalar(QStringLiteral("INSERT INTO CustomInfo_Xf (XFCode, XFtype, CustomID, CzMoneys, DepartID) VALUES"
                                             " (:code, 1, :m, :a, :d) RETURNING XFRecnum"),
                              {{QStringLiteral(":code"), QStringLiteral("CZTX0000000%1").arg(++journal)},
                               {QStringLiteral(":m"), m}, {QStringLiteral(":a"), money(amount).toVariant()}, {QStringLiteral(":d"), Depart}})
                           .toInt();
        sql(QStringLiteral("UPDATE CustomInfo SET DanMoneys = DanMoneys + :a WHERE CustomID = :m"),
            {{QStringLiteral(":a"), money(amount).toVariant()}, {QStringLiteral(":m"), m}});
        Currency total;
        const bool ok = ShowMemberReceipt(xf, 1, total, u("客户充值提现"), false, money(amount));
        if (ok) t.commit();
        *saved = total;
        return ok;
    };

    Currency total;
    EXPECT_FALSE(recharge("200", [](TFrmFinSyInfo* f) { f->BtnClose->click(); }, &total));
    EXPECT_EQ(stored(m), money("0"));
    EXPECT_EQ(receipts(), 0);

    journal = 8;   // the closed receipt's recharge was rolled back
    EXPECT_TRUE(recharge("200",
                         [this](TFrmFinSyInfo* f) {
                             EXPECT_TRUE(kit::unlabelledInputs(f).isEmpty());
                             EXPECT_EQ(f->caption(), u("收款"));
                             EXPECT_EQ(f->CarCode->text(), QStringLiteral("CZTX00000009"));
                             EXPECT_EQ(f->CustomCode->text(), QStringLiteral("HY01"));
                             EXPECT_EQ(f->UserName->text(), u("会员HY01"));
                             EXPECT_FALSE(f->HYMoney->isVisible());
                             EXPECT_FALSE(f->DJQCodeList->isVisible());
                             EXPECT_TRUE(f->SumMoneys->isReadOnly());
                             EXPECT_EQ(f->SumMoneys->value(), money("200"));
                             EXPECT_TRUE(f->BtnClose->isVisible());
                             f->InputMan->setCurrentIndex(f->InputMan->findText(u("出纳")));
                             f->BankID->setAccount(BankAccount3, u("YH03-微信收款"));
                             f->BankMoney->setValue(money("200"));
                             messages->clear();
                             f->BtnSave->click();
                             EXPECT_TRUE(messages->texts().isEmpty());
                         },
                         &total));
    EXPECT_EQ(total, money("200"));
    EXPECT_EQ(stored(m), money("200"));
    const int row = scalar(QStringLiteral("SELECT SyRecnum FROM FinSyInfo")).toInt();
    EXPECT_EQ(receipt(row, "SyType").toInt(), 1);
    EXPECT_EQ(receipt(row, "SyInout").toInt(), 0);
    EXPECT_EQ(receipt(row, "CarCode").toString(), QStringLiteral("CZTX00000009"));
    EXPECT_EQ(receipt(row, "UserName").toString(), u("会员HY01"));
    EXPECT_TRUE(receipt(row, "ClientID").isNull());
    EXPECT_TRUE(receipt(row, "HYMoney").isNull());
    EXPECT_EQ(receipt(row, "ComeNote").toString(), u("客户充值提现"));
    EXPECT_EQ(receipt(row, "DanJucode").toString(), QStringLiteral("SKD00000001"));

    // a withdrawal: its negative total is split into negative amounts
    EXPECT_TRUE(recharge("-50",
                         [this](TFrmFinSyInfo* f) {
                             f->InputMan->setCurrentIndex(f->InputMan->findText(u("出纳")));
                             f->CashID->setAccount(CashAccount, u("XJ01-公司现金"));
                             f->CashMoney->setValue(money("50"));
                             f->BtnSave->click();
                             EXPECT_EQ(messages->last(), moneytext::ReceiptSumDiffers);
                             f->CashMoney->setValue(money("-50"));
                             f->BtnSave->click();
                         },
                         &total));
    EXPECT_EQ(total, money("-50"));
    EXPECT_EQ(stored(m), money("150"));
}

} // namespace
