// The outsourcing fixture: the plan forms' fixture with an approved production plan of the
// product, a quotation of it, a contractor (a supplier), a department with a cashier, the
// cash and bank accounts, the production and outsourcing forms registered, and outsourcing
// orders and payments made through their steps.
#pragma once

#include "PlanFormsFixture.h"

#include "orders/MadeOrderDocument.h"
#include "orders/MadeTexts.h"
#include "outsourcing/OutsourcingForms.h"
#include "outsourcing/OutsourcingOrderKind.h"
#include "outsourcing/OutsourcingPayment.h"
#include "orders/ProductionOrderForms.h"

class OutsourcingTest : public PlanFormsTest {
protected:
    static constexpr int Contractor = 8;

    void SetUp() override
    {
        PlanFormsTest::SetUp();
        if (HasFatalFailure()) return;
        RegisterProductionOrderForms();
        RegisterOutsourcingForms();
        const QDir source(QStringLiteral(BRIXEL_REPORT_SOURCE));
        for (const char* t : {"委托加工单.brt", "委托付款单.brt"})
            QFile::copy(source.filePath(QString::fromUtf8(t)), QDir(ReportFolder()).filePath(QString::fromUtf8(t)));
        planNo = order(programPlan("100", true), "InOutNo").toString();
        sql(QStringLiteral("INSERT INTO MadeBaoPrice (MadeBaoCode, GoodsCode, BaoPrice, BaoNumber) VALUES ('BJ001', :g, 2, 100)"),
            {{QStringLiteral(":g"), product}});
        seed::partner(db(), {.id = Contractor, .code = QStringLiteral("GY08"), .name = u("宏达砖瓦厂"), .kind = 0});
        sql(QStringLiteral("INSERT INTO CanshuInit (KemuID, KemuCode, KemuName, Notes, KemuFlag, TypeID) VALUES"
                           " (1, 'XJ01', '公司现金', '', 2, 1), (2, 'YH01', '工行基本户', '', 3, 2), (3, 'YH02', '农商一般户', '', 3, 2)"));
        sql(QStringLiteral("SELECT setval(pg_get_serial_sequence('canshuinit', 'kemuid'), 3)"));
        Depart = scalar(QStringLiteral("INSERT INTO Department (DepartCode, DepartName) VALUES ('01', '生产部') RETURNING DepartID")).toInt();
        seed::staff(db(), {.code = QStringLiteral("0201"), .name = u("出纳"), .roles = staffrole::Finance, .depart = Depart, .onDuty = 1});
        dm->OperatorDepartID = Depart;   // the payment dialog proposes the operator's department
    }

    // A new outsourcing order of qty at 2.5 for the contractor, taken from the plan, naming
    // the quotation, with a line of coal.
    std::unique_ptr<production::MadeOrderDocument> newEntrust(const char* qty = "12.3456", Connection* c = nullptr)
    {
        auto d = std::make_unique<production::MadeOrderDocument>(production::OutsourcingOrderKind::instance(), env(c));
        d->startNew();
        auto plan = d->findPlan(planNo);
        EXPECT_TRUE(plan.ok()) << plan.message().toStdString();
        if (plan) d->applyPlan(plan.value(), true);
        d->header().ClientID = Contractor;
        d->header().MadeNumber = money(qty);
        d->header().MadePrice = money("2.5");
        d->header().MadeBaoCode = QStringLiteral("BJ001");
        return d;
    }
    // An outsourcing order saved, and printed and approved when asked; its record number.
    int entrust(bool approved = true, const char* qty = "12.3456")
    {
        auto d = newEntrust(qty);
        expectDone(d->save());
        if (approved) {
            expectDone(d->print());
            expectDone(d->approve());
        }
        return d->header().ScRecNum;
    }
    // A payment of amount for the order (0: none), paid out under "其他项目".
    production::OutsourcingPaymentInput payment(int ScRecNum, const char* amount, const QDateTime& next = QDateTime())
    {
        production::OutsourcingPaymentInput in;
        accounts::MoneyRow& r = in.row;
        r.SyType = 13;
        r.FixNum = ScRecNum > 0 ? ScRecNum : -1;
        r.CarCode = ScRecNum > 0 ? made(ScRecNum, "InOutNo").toString() : QStringLiteral("WT-FREE");
        r.ClientID = Contractor;
        r.DepartID = Depart;
        r.SyMan = QStringLiteral("0201");
        r.SyDate = QDateTime::currentDateTime();
        r.SumMoneys = Currency::parse(QString::fromLatin1(amount));
        r.OnthName = u("转账");
        r.OnthMoney = r.SumMoneys;
        r.ComeNote = u("委托付款");
        in.NextSkDate = next;
        return in;
    }
    // Checks and saves a payment: the refusal's sentence, empty when it was saved.
    QString pay(const production::OutsourcingPaymentInput& in)
    {
        production::OutsourcingPayment p(env());
        if (StepResult r = p.check(in.row); !r) return r.message();
        const Result<accounts::SavedMoney> s = p.save(in);
        return s ? QString() : s.message();
    }
    QVariant made(int r, const char* column) { return value("MadeInfoMaster", "ScRecNum", r, column); }
    Currency planBooked()
    {
        return Currency::fromVariant(scalar(QStringLiteral("SELECT SuccNumber FROM OrderInOut WHERE InOutNo = :no"), {{QStringLiteral(":no"), planNo}}));
    }

    QString planNo;
    int Depart = 0;
};
