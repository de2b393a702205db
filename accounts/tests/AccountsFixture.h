// The sales fixture with what the money documents add: cash and bank accounts, a
// department, a cashier, the customer as a partner, members and vouchers, sales documents
// to receive, and the receipt row an operator would fill.
#pragma once

#include "SalesFixture.h"

#include "cash/MoneyDocument.h"
#include "cash/MoneyTexts.h"
#include "ledger/SalesReceipt.h"
#include "ShellServices.h"
#include "ui/BaseForm.h"

#include <QApplication>

class AccountsTest : public SalesTest {
protected:
    void SetUp() override
    {
        SalesTest::SetUp();
        if (HasFatalFailure()) return;
        // the shell's categories "现金" (1) and "银行存款" (2) come with every installation
        sql(QStringLiteral("INSERT INTO CanshuInit (KemuID, KemuCode, KemuName, Notes, KemuFlag, TypeID) VALUES"
                           " (1, 'XJ01', '公司现金', '财务部保险柜', 2, 1), (2, 'YH01', '工行基本户', '1602001109', 3, 2),"
                           " (3, 'YH02', '农商一般户', '9150101234', 3, 2), (4, 'YH03', '微信收款', '门市收款码', 3, 2)"));
        sql(QStringLiteral("SELECT setval(pg_get_serial_sequence('canshuinit', 'kemuid'), 4)"));
        Depart = scalar(QStringLiteral("INSERT INTO Department (DepartCode, DepartName) VALUES ('01', '门市部') RETURNING DepartID")).toInt();
        seed::staff(db(), {.code = QStringLiteral("0201"), .name = u("出纳"), .roles = staffrole::Finance, .depart = Depart, .onDuty = 1});
        seed::partner(db(), {.id = Client, .code = QStringLiteral("KH01"), .name = u("红星建材"), .kind = 1});
        dm->OperatorDepartID = Depart;
        param(SysParam::SalesReceiptToLedger, 0);
        param(SysParam::SalesReceiptFormMoment, 0);
        param(SysParam::ReceiptChecksVouchers, 0);
    }
    void TearDown() override
    {
        BaseForm::setLogWriter(nullptr);
        SalesTest::TearDown();
    }

    // A system parameter for the sales engine and for the forms (the login's cache).
    void param(SysParam p, int value)
    {
        params[int(p)] = value;
        dm->SysParams[int(p)] = value;
    }

    Workstation moneyEnv(Connection* c = nullptr)
    {
        Workstation e;
        e.db = c ? c : &db();
        e.operatorId = QStringLiteral("0101");
        e.param = [this](int id) { return params.value(id, 0); };
        return e;
    }

    // A printed sales document (type 16, or 17 for a return) of the customer, written
    // directly; its record id. A member is named as the sale stores it: the text typed (a
    // code or a phone number) and the member found for it, by record.
    int salesDocument(const QString& number, const char* amount, int type = 16, const QString& member = QString())
    {
        const QVariant memberId = member.isEmpty()
                                      ? QVariant()
                                      : scalar(QStringLiteral("SELECT CustomID FROM CustomInfo WHERE CustomCode = :k OR CustomTel = :k"
                                                              " ORDER BY (CustomCode = :k) DESC, CustomID LIMIT 1"),
                                               {{QStringLiteral(":k"), member}});
        addNamedRows();
        return scalar(QStringLiteral("INSERT INTO StoreGoodsInOut (InOutType, InOutNo, InOutFlags, StoreID, ClientID, DepartID, DJMoneys,"
                                     " CustomCode, CustomID, UserName) VALUES (:t, :no, 3, :s, :c, :d, :m, :mc, :mid, '张三')"
                                     " RETURNING InOutRecnum"),
                      {{QStringLiteral(":t"), type}, {QStringLiteral(":no"), number}, {QStringLiteral(":s"), Store},
                       {QStringLiteral(":c"), Client}, {QStringLiteral(":d"), Depart}, {QStringLiteral(":m"), money(amount).toVariant()},
                       {QStringLiteral(":mc"), member.isEmpty() ? QVariant() : QVariant(member)}, {QStringLiteral(":mid"), memberId}})
            .toInt();
    }
    int member(const QString& code, const char* stored, const QString& phone = QStringLiteral("13800000000"))
    {
        return scalar(QStringLiteral("INSERT INTO CustomInfo (CustomCode, CustomName, CustomTel, DanMoneys) VALUES (:c, :n, :p, :m)"
                                     " RETURNING CustomID"),
                      {{QStringLiteral(":c"), code}, {QStringLiteral(":n"), u("会员") + code}, {QStringLiteral(":p"), phone},
                       {QStringLiteral(":m"), money(stored).toVariant()}})
            .toInt();
    }
    void voucher(const QString& code, const char* value, int flag = 0)
    {
        sql(QStringLiteral("INSERT INTO CashCouponInfo (DjCode, Moneys, BeginDate, EndDate, DjFlag) VALUES (:c, :m, getdate() - interval '1 day',"
                           " getdate() + interval '30 days', :f)"),
            {{QStringLiteral(":c"), code}, {QStringLiteral(":m"), money(value).toVariant()}, {QStringLiteral(":f"), flag}});
    }
    // The vouchers the voucher tables list: V1 of 30 and V2 of 20 usable here, VX of 40 expired,
    // VF of 40 not valid yet, VD of 25 limited to department elsewhere.
    void voucherSet(int elsewhere)
    {
        voucher(QStringLiteral("V1"), "30");
        voucher(QStringLiteral("V2"), "20");
        voucher(QStringLiteral("VX"), "40");
        sql(QStringLiteral("UPDATE CashCouponInfo SET EndDate = getdate() - interval '1 day' WHERE DjCode = 'VX'"));
        voucher(QStringLiteral("VF"), "40");
        sql(QStringLiteral("UPDATE CashCouponInfo SET BeginDate = getdate() + interval '2 days' WHERE DjCode = 'VF'"));
        voucher(QStringLiteral("VD"), "25");
        sql(QStringLiteral("INSERT INTO CashCouponDepart (DjRecnum, DepartID) SELECT DjRecnum, :d FROM CashCouponInfo WHERE DjCode = 'VD'"),
            {{QStringLiteral(":d"), elsewhere}});
    }

    // The receipt of amount for a document, all in cash, as the dialog would hold it.
    accounts::MoneyRow receiptRow(int document, const QString& number, const char* amount)
    {
        accounts::MoneyRow r;
        r.SyType = accounts::moneysource::Sales;
        r.FixNum = document;
        r.CarCode = number;
        r.CustomCode = QString();
        r.UserName = u("张三");
        r.ClientID = Client;
        r.DepartID = Depart;
        r.SyMan = QStringLiteral("0201");
        r.SyDate = QDateTime(QDate(2024, 5, 6), QTime(9, 30));
        r.Notes = u("现场收款");
        r.SumMoneys = money(amount);
        r.Cash = {CashAccount, money(amount)};
        r.memberPart = true;
        r.ComeNote = u("销售收款");
        return r;
    }
    StepResult saveReceipt(const accounts::MoneyRow& row, accounts::SavedMoney* saved = nullptr, Connection* c = nullptr,
                           const QDateTime& next = QDateTime())
    {
        accounts::SalesReceipt steps(moneyEnv(c));
        if (StepResult r = steps.check(row); !r) return r;
        const Result<accounts::SavedMoney> s = steps.save({row, next});
        if (s && saved) *saved = *s;
        return s.refusal();
    }

    QVariant receipt(int syRecnum, const char* column)
    {
        return value("FinSyInfo", "SyRecnum", syRecnum, column);
    }
    int receipts() { return count(QStringLiteral("SELECT count(*) FROM FinSyInfo")); }
    Currency stored(int customId)
    {
        return Currency::fromVariant(value("CustomInfo", "CustomID", customId, "DanMoneys"));
    }

    // Shows a form as its launcher would (offscreen, active, its first show done).
    static void open(QWidget& w)
    {
        w.show();
        QApplication::setActiveWindow(&w);
        QApplication::processEvents();
    }

    static constexpr int CashAccount = 1;
    static constexpr int BankAccount = 2;
    static constexpr int BankAccount2 = 3;
    static constexpr int BankAccount3 = 4;
    int Depart = 0;
};
