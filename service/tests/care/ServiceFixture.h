// The customer-service tests on a fresh database: the shell's services and the service forms
// registered as at start-up, the operation log recorded, a department, two members of staff,
// a member and helpers that write sales documents, calls and messages directly.
#pragma once

#include "ShellFixture.h"

#include "Complaints.h"
#include "Seeds.h"
#include "ServiceForms.h"
#include "ShellServices.h"
#include "TreeStore.h"
#include "ui/BaseForm.h"

#include <QApplication>
#include <QDate>

// Prepares a test in SetUp: services and forms are registered first, then a department, two staff
// members and a warehouse are stored, and shop and store keep the ids the helpers need. The
// helpers insert rows by plain SQL, past the checks of the service layer, so a test can start from
// a state the forms would refuse. Log lines are seen in two places: log collects what the forms
// hand to the writer of BaseForm, while logLines counts rows of z_sys_log.
class ServiceTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so without this
        // check the seeding would go on with a setup that failed.
        if (HasFatalFailure()) return;
        InstallShellServices();
        RegisterServiceForms();
        // The writer captures this, so it must be cleared before the fixture goes. An entry reads
        // menu, slash, remark, as in "来电查询/进入来电查询".
        BaseForm::setLogWriter([this](const QString& menu, const QString& remark) { log << menu + QLatin1Char('/') + remark; });
        TreeStore departs(TreeTable::departments());
        shop = departs.add(0, {{QStringLiteral("DepartCode"), QStringLiteral("01")}, {QStringLiteral("DepartName"), QStringLiteral("门市部")}})
                   .valueOr(0);
        // Tests name S01 and S02 directly as makers, handlers and the accused, and compare their
        // names and phones, so these values cannot change alone.
        seed::staff(db(), {.code = QStringLiteral("S01"), .name = QStringLiteral("张客服"), .depart = shop, .phone = QStringLiteral("13900000001")});
        seed::staff(db(), {.code = QStringLiteral("S02"), .name = QStringLiteral("李司机"), .depart = shop, .phone = QStringLiteral("13900000002")});
        store = seed::warehouse(db(), {.code = QStringLiteral("K1"), .name = QStringLiteral("成品库"), .kind = 2});
    }
    void TearDown() override
    {
        BaseForm::setLogWriter(nullptr);
        ShellTest::TearDown();
    }

    int member(const QString& code, const QString& name, const QString& tel = QStringLiteral("13800000000"))
    {
        return scalar(QStringLiteral("INSERT INTO CustomInfo (CustomCode, CustomName, CustomTel, DepartID) VALUES (:c, :n, :t, :d) "
                                     "RETURNING CustomID"),
                      {{QStringLiteral(":c"), code}, {QStringLiteral(":n"), name}, {QStringLiteral(":t"), tel}, {QStringLiteral(":d"), shop}})
            .toInt();
    }
    // A sale (type 16) to a customer, optionally a member's; its InOutRecnum.
    int sale(const QString& number, int memberId = 0, int flags = 1)
    {
        // Without a member, CustomID is bound as a NULL of type int, not as 0, so the sale belongs
        // to nobody.
        return scalar(QStringLiteral("INSERT INTO StoreGoodsInOut (InOutType, InOutFlags, InOutNo, StoreID, DepartID, UserName, UserTele, "
                                     "CustomID) VALUES (16, :f, :n, :s, :d, '王先生', '13700000000', :m) RETURNING InOutRecnum"),
                      {{QStringLiteral(":f"), flags},
                       {QStringLiteral(":n"), number},
                       {QStringLiteral(":s"), store},
                       {QStringLiteral(":d"), shop},
                       {QStringLiteral(":m"), memberId > 0 ? QVariant(memberId) : QVariant(QMetaType::fromType<int>())}})
            .toInt();
    }
    // A customer's complaint of a late delivery against the driver S02, as the editor fills it.
    static service::ComplaintInput lateDelivery()
    {
        // The handling fields keep their defaults; a test that needs a handled complaint fills
        // ChuliMan and ChuliFangan itself.
        service::ComplaintInput in;
        in.TsMan = QStringLiteral("赵先生");
        in.TsTel = QStringLiteral("13711112222");
        in.TsNote = QStringLiteral("送货晚了");
        in.BToushuMan = QStringLiteral("S02");
        return in;
    }
    // A sum over no rows is NULL, which coalesce turns into 0.
    int notVisited() { return count(QStringLiteral("SELECT coalesce(sum(Cnt), 0) FROM ReminderNotVisited")); }
    int sms(const QString& phone, const QString& text, const QVariant& kind = QVariant(), const QString& at = QString(),
            bool sent = false)
    {
        // An empty at becomes NULL and so the current time, and an invalid kind is stored as NULL.
        // One flag sets both fsrq and FsFlag, so a sent row has its send time and a queued one has
        // none.
        return scalar(QStringLiteral("INSERT INTO dx (czy, tjrq, haoma, nr, dxlx, fsrq, FsFlag) VALUES ('S01', "
                                     "coalesce(CAST(:at AS timestamp), getdate()), :h, :nr, :k, "
                                     "CASE WHEN CAST(:sent AS boolean) THEN getdate() END, CASE WHEN CAST(:sent AS boolean) THEN 1 ELSE 0 END) RETURNING bh"),
                      {{QStringLiteral(":at"), at.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(at)},
                       {QStringLiteral(":h"), phone},
                       {QStringLiteral(":nr"), text},
                       {QStringLiteral(":k"), kind.isValid() ? kind : QVariant(QMetaType::fromType<int>())},
                       {QStringLiteral(":sent"), sent}})
            .toInt();
    }
    int logLines(const QString& menu, const QString& remark)
    {
        // Both texts must match exactly; a remark with a changing part needs its own LIKE query.
        return count(QStringLiteral("SELECT count(*) FROM z_sys_log WHERE c_menu = :m AND c_remarks = :r"),
                     {{QStringLiteral(":m"), menu}, {QStringLiteral(":r"), remark}});
    }
    int count(const QString& statement, const SqlParams& p = {}) { return scalar(statement, p).toInt(); }
    QString text(const QString& statement, const SqlParams& p = {}) { return scalar(statement, p).toString(); }

    void open(QWidget& f)
    {
        // Pending events are handled before the return, so the test finds the form shown.
        f.show();
        QApplication::setActiveWindow(&f);
        QApplication::processEvents();
    }

    QStringList log;
    int shop = 0, store = 0;
};
