// The members' fixture: two departments, an operator of the first (scoped to it) holding the
// rights of the balances and vouchers, members written directly, gifts.
#pragma once

#include "ShellFixture.h"

#include "MemberJournal.h"
#include "Vouchers.h"

// Gives each test a small database state whose balances can be worked out by hand. SetUp writes
// the departments and logs the operator in; the helpers then write members and gifts by SQL and
// read balances back from the tables. charge and redeem only build an entry, and nothing is booked
// until a test passes it to saveJournal. Both member and charge use the department id that SetUp
// fills, so it must have run first.
class MembersTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // A failed ASSERT in the base SetUp ends only that function, so without this check the
        // inserts below would run on a half-built fixture.
        if (HasFatalFailure()) return;
        Depart = scalar(QStringLiteral("INSERT INTO Department (DepartCode, DepartName) VALUES ('01', '门市部') RETURNING DepartID")).toInt();
        Depart2 = scalar(QStringLiteral("INSERT INTO Department (DepartCode, DepartName) VALUES ('02', '二店') RETURNING DepartID")).toInt();
        loginOperator({int(Right::RechargeWithdraw), int(Right::PointsRedemption), int(Right::PointsClearing),
                       int(Right::ConsumptionDetails), int(Right::ConsumptionDetailsCustomer),
                       int(Right::ConsumptionDetailsPrivilegedPrint), int(Right::Vouchers), int(Right::VoucherAdd),
                       int(Right::VoucherEdit), int(Right::VoucherDelete), int(Right::VoucherVoid), int(Right::VoucherDeleteAll)},
                      {.departs = {Depart}, .home = Depart});
        // the operator also handles money (role kind 2), as the recharge's handler
        sql(QStringLiteral("UPDATE DepartPeson SET UserClass = UserClass | 4 WHERE C_code = 'op1'"));
        // Off by default, so a recharge saves without a receipt step; a test about receipts or
        // messages turns its parameter on itself.
        dm->SysParams[int(SysParam::RechargeOpensReceipt)] = 0;
        dm->SysParams[int(SysParam::MemberSms)] = 0;
    }

    static QString u(const char* s) { return QString::fromUtf8(s); }
    // The parse result is dereferenced unchecked, so s must be an amount that Currency::parse
    // accepts.
    static Currency money(const char* s) { return *Currency::parse(QString::fromLatin1(s)); }

    // depart is -1 for the operator's department, 0 for none (NULL), otherwise an id such as
    // Depart2. The opening balances have no journal row behind them, so a test that compares sums
    // must add them itself: 100 stored with changes of 30, 45 and -100 gives 75.
    int member(const QString& code, const char* points = "0", const char* stored = "0", int depart = -1, int flag = 0,
               const QString& tel = QString())
    {
        return scalar(QStringLiteral("INSERT INTO CustomInfo (CustomCode, CustomName, CustomTel, DepartID, DanJifen, DanMoneys,"
                                     " CustomFlag) VALUES (:c, :n, :t, :d, :j, :m, :f) RETURNING CustomID"),
                      {{QStringLiteral(":c"), code}, {QStringLiteral(":n"), u("会员") + code}, {QStringLiteral(":t"), tel},
                       {QStringLiteral(":d"), depart < 0 ? QVariant(Depart) : depart == 0 ? QVariant() : QVariant(depart)},
                       {QStringLiteral(":j"), money(points).toVariant()}, {QStringLiteral(":m"), money(stored).toVariant()},
                       {QStringLiteral(":f"), flag}})
            .toInt();
    }
    void gift(const QString& name, const char* points)
    {
        sql(QStringLiteral("INSERT INTO CustomInfo_Type (TypeName, TypeJifen, TypeFlag) VALUES (:n, :p, 1)"),
            {{QStringLiteral(":n"), name}, {QStringLiteral(":p"), money(points).toVariant()}});
    }
    Currency points(int id)
    {
        return Currency::fromVariant(scalar(QStringLiteral("SELECT DanJifen FROM CustomInfo WHERE CustomID = :i"), {{QStringLiteral(":i"), id}}));
    }
    Currency stored(int id)
    {
        return Currency::fromVariant(scalar(QStringLiteral("SELECT DanMoneys FROM CustomInfo WHERE CustomID = :i"), {{QStringLiteral(":i"), id}}));
    }
    int count(const QString& text, const SqlParams& p = {}) { return scalar(text, p).toInt(); }

    // A nullptr leaves that field of the entry untouched: points of 9.5 with no amount give a
    // journal row whose money columns are NULL.
    members::JournalEntry charge(int id, const char* pts, const char* amount)
    {
        members::JournalEntry e;
        e.CustomID = id;
        e.DepartID = Depart;
        e.JsrMan = QStringLiteral("op1");
        e.XFDate = QDateTime::currentDateTime();
        if (pts) e.Jifen = money(pts);
        if (amount) e.CzMoneys = money(amount);
        return e;
    }
    // Names the gift and the pieces but no points; the save works them out, so 3 pieces of a
    // 50-point gift book -150.
    members::JournalEntry redeem(int id, const QString& giftName, int n)
    {
        members::JournalEntry e = charge(id, nullptr, nullptr);
        e.kind = members::JournalKind::Redemption;
        e.gift = giftName;
        e.quantity = n;
        return e;
    }

    int Depart = 0, Depart2 = 0;
};
