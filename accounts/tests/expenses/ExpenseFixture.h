// The accounts fixture with what the income and expense documents add: two members of staff
// who apply for money and claim expenses, every right of the four kinds, and documents
// written through the steps.
#pragma once

#include "AccountsFixture.h"

#include "expenses/OtherDocuments.h"

class ExpenseTest : public AccountsTest {
protected:
    void SetUp() override
    {
        AccountsTest::SetUp();
        if (HasFatalFailure()) return;
        seed::staff(db(), {.code = QStringLiteral("0301"), .name = u("张三"), .roles = staffrole::Finance, .depart = Depart, .onDuty = 1});
        seed::staff(db(), {.code = QStringLiteral("0302"), .name = u("李四"), .roles = staffrole::Finance, .depart = Depart, .onDuty = 1});
        for (int k = 0; k < 4; ++k) {
            const accounts::OtherDocProfile& p = accounts::OtherDocProfile::of(accounts::OtherDocKind(k));
            for (Right r : {p.add, p.edit, p.remove, p.print, p.approve, p.reverse}) dm->RightSet.insert(int(r));
        }
        param(SysParam::OtherIncomeApprovalOpensMoneyForm, 0);
        param(SysParam::ExpenseApprovalOpensPayment, 0);
    }

    accounts::OtherDocuments docs(accounts::OtherDocKind kind, Connection* c = nullptr)
    {
        return accounts::OtherDocuments(kind, c ? simulatedWorkstation(*c) : workstation());
    }
    // The document as a list of its kind shows it now, through the steps' own connection.
    static lifecycle::SeenState shownBy(const accounts::OtherDocuments& d, int SkRecnum)
    {
        return lifecycle::seen(d.profile().life, SkRecnum, d.env().connection());
    }
    // A document of the kind as its editor would hold it, dated day.
    accounts::OtherDocInput input(const char* amount, const QString& person = QStringLiteral("0301"), const char* offset = "",
                                  QDate day = QDate::currentDate())
    {
        accounts::OtherDocInput in;
        in.SKtite = u("差旅费");
        in.SkNote = u("出差");
        in.InOutDate = QDateTime(day, QTime(0, 0));
        in.SKMoneys = Currency::parse(QString::fromLatin1(amount));
        in.DikouText = QString::fromLatin1(offset);
        in.Danjutype = 1;
        in.SKtype = 1;
        in.DepartID = Depart;
        in.SellMan = person;
        in.ZDMan = QStringLiteral("0201");
        return in;
    }
    // Saved (and with printed and approved, marked so) through the steps; its record id.
    int saved(accounts::OtherDocKind kind, const accounts::OtherDocInput& in, bool printed = false, bool approved = false)
    {
        const auto r = docs(kind).save(in, printed);
        EXPECT_TRUE(r.ok()) << r.message().toStdString();
        if (!r.ok()) return 0;
        if (approved) EXPECT_TRUE(docs(kind).approve(r->SkRecnum, shownBy(docs(kind), r->SkRecnum)).ok());
        return r->SkRecnum;
    }
    QVariant doc(int id, const char* column) { return value("qtsk", "SkRecnum", id, column); }
    // The money of an approval or reversal as its form holds it: all in cash.
    accounts::MoneyRow moneyRow(const char* amount)
    {
        accounts::MoneyRow r;
        r.DepartID = Depart;
        r.SyMan = QStringLiteral("0201");
        r.SyDate = QDateTime(QDate::currentDate(), QTime(9, 0));
        r.SumMoneys = money(amount);
        r.Cash = {CashAccount, money(amount)};
        return r;
    }
    // What the money documents moved through the cash account.
    Currency cashBalance()
    {
        return Currency::fromVariant(scalar(QStringLiteral("SELECT coalesce(sum(CASE WHEN SyInout = 1 THEN -CashMoney ELSE CashMoney END), 0)"
                                                           " FROM FinSyInfo WHERE CashID = :c"),
                                            {{QStringLiteral(":c"), CashAccount}}));
    }
    int moneyRows(int SkRecnum)
    {
        return count(QStringLiteral("SELECT count(*) FROM FinSyInfo WHERE SyType IN (2, 3, 4) AND FixNum = :r"),
                     {{QStringLiteral(":r"), SkRecnum}});
    }
    int logLines(const QString& menu, const QString& remarkStart)
    {
        return count(QStringLiteral("SELECT count(*) FROM z_sys_log WHERE c_menu = :m AND c_remarks LIKE :r || '%'"),
                     {{QStringLiteral(":m"), menu}, {QStringLiteral(":r"), remarkStart}});
    }
};
