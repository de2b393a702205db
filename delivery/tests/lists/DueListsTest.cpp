// The overdue and appointment lists: they list at once with the search panel collapsed,
// count what their home-page reminders count, and follow parameter 41 and own records.
#include "DeliveryListsFixture.h"

#include "DeliveryListForms.h"
#include "FrmCarDeliveryYuYue.h"
#include "FrmDeliveryChaoTime.h"
#include "db/DataSet.h"
#include "lists/ListFormBase.h"
#include "nav/NavWidgets.h"
#include "nav/Reminders.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>

using namespace deliverylists;

namespace {

// Checks which rows the overdue and appointment lists show, and that their reminders give the same
// counts. Each test writes documents and trips around the server's current time, sets the
// parameter and the own-records scope, then shows a form and reads its ADOQuery1. The scope and
// parameter are set before a form is created, and a new form is used for each combination. Results
// are compared as sorted lists, so row order is not tested here.
class DueListsTest : public DeliveryListsTest {
protected:
    // Sorts the values but keeps duplicates, so a row listed twice fails the comparison. Expected
    // lists must be written in sorted order.
    static QStringList listed(const DataSet* ds, const char* field)
    {
        QStringList out;
        for (int r = 0; r < ds->recordCount(); ++r) out << ds->value(r, QString::fromLatin1(field)).toString();
        out.sort();
        return out;
    }
    // Takes the time from the database, without a time zone, so that the test dates are built on
    // its clock and a difference to the test machine's clock cannot move them over a limit.
    QDateTime serverNow() { return scalar(QStringLiteral("SELECT localtimestamp")).toDateTime(); }
};

// Five documents have one trip each. XS001 and CG001 have a past date and an open trip, so PS001
// and LH001 are expected; the future date, the missing date and the settled trip each keep one of
// the others out.
TEST_F(DueListsTest, TheOverdueListShowsOpenTripsPastTheirDate)
{
    const QDateTime now = serverNow();
    // Documents and trips are all two days old, so what separates them is the delivery date and
    // the settled state, not their own age.
    const QDateTime earlier = now.addDays(-2);
    addDocument(QStringLiteral("XS001"), 16, earlier, Store, now.addSecs(-60));        // a minute past
    addDocument(QStringLiteral("XS002"), 16, earlier, Store, now.addSecs(3600));       // still to come
    addDocument(QStringLiteral("XS003"), 16, earlier, Store, QVariant());              // no date: never overdue
    addDocument(QStringLiteral("XS004"), 16, earlier, Store, now.addDays(-1));         // its trip settled
    addDocument(QStringLiteral("CG001"), 11, earlier, OtherStore, now.addDays(-1));
    addTrip(0, QStringLiteral("PS001"), QStringLiteral("XS001"), QStringLiteral("XA123"), earlier, nullptr, {QStringLiteral("0301")});
    addTrip(0, QStringLiteral("PS002"), QStringLiteral("XS002"), QStringLiteral("XA123"), earlier);
    addTrip(0, QStringLiteral("PS003"), QStringLiteral("XS003"), QStringLiteral("XA123"), earlier);
    addTrip(0, QStringLiteral("PS004"), QStringLiteral("XS004"), QStringLiteral("XA123"), earlier, nullptr, {}, true);
    addTrip(1, QStringLiteral("LH001"), QStringLiteral("CG001"), QStringLiteral("YB456"), earlier);

    TFrmDeliveryChaoTime f;
    f.show();
    // Lets the events queued by show() run before the list is read.
    QApplication::processEvents();
    // listed at once, the panel collapsed and its button reading "查询"
    EXPECT_FALSE(f.RzPanelShow->isVisible());
    EXPECT_EQ(f.BtnFull->text(), u("查询"));
    EXPECT_EQ(listed(f.ADOQuery1, "DelCode"), (QStringList{QStringLiteral("LH001"), QStringLiteral("PS001")}));
    EXPECT_EQ(f.StatusCount->text(), u("合计：2条"));
    // The two reads below use the current row, so the test stops here if the trip is not found.
    ASSERT_TRUE(f.ADOQuery1->locate(QStringLiteral("DelCode"), QStringLiteral("PS001")));
    EXPECT_EQ(f.ADOQuery1->asString(QStringLiteral("TruckManName")), u("赵搬运"));
    EXPECT_EQ(f.ADOQuery1->asString(QStringLiteral("SongLaManName")), u("张司机"));
    f.BtnFull->trigger();
    EXPECT_TRUE(f.RzPanelShow->isVisible());
    EXPECT_EQ(f.BtnFull->text(), u("全屏"));

    // the person filter starts on the driver
    EXPECT_EQ(f.CBpenson->currentText(), u("配送员"));
    // 0202 is the driver of YB456, which made LH001, so PS001 drops out.
    SelectComboByCode(f.person.combo, QStringLiteral("0202"));
    f.QueryClick();
    EXPECT_EQ(listed(f.ADOQuery1, "DelCode"), QStringList{QStringLiteral("LH001")});
    // The person filter is taken off first; 0202 together with XA123 would match nothing. The
    // plate is typed in lower case and must still find XA123.
    f.person.combo->setCurrentIndex(0);
    f.CarCPH2->setEditText(QStringLiteral("xa123"));
    f.QueryClick();
    EXPECT_EQ(listed(f.ADOQuery1, "DelCode"), QStringList{QStringLiteral("PS001")});
}

// The window counts whole days and includes its last one: with 3 days, 23:59 on the third day is
// listed and 0:00 on the fourth is not. XS004, nine days past, shows that old appointments stay
// listed, and as it was made by 0202 it also tests the own-records scope of operator 0101.
TEST_F(DueListsTest, TheAppointmentListFollowsItsWindowAndOwnRecords)
{
    const QDateTime now = serverNow();
    const QDate today = now.date();
    const QDateTime earlier = now.addDays(-5);
    // Late in the evening on purpose: with a window of 0 days it is listed even when the test runs
    // earlier in the day.
    addDocument(QStringLiteral("XS001"), 16, earlier, Store, QDateTime(today, QTime(23, 0)));
    addDocument(QStringLiteral("XS002"), 16, earlier, Store, QDateTime(today.addDays(3), QTime(23, 59)));
    addDocument(QStringLiteral("XS003"), 16, earlier, Store, QDateTime(today.addDays(4), QTime(0, 0)));
    addDocument(QStringLiteral("XS004"), 16, earlier, Store, QDateTime(today.addDays(-9), QTime(8, 0)), QStringLiteral("0202"));
    addDocument(QStringLiteral("XS005"), 16, earlier, Store, QVariant());                                   // no date
    const int sent = addDocument(QStringLiteral("XS006"), 16, earlier, Store, QDateTime(today, QTime(8, 0)));
    // With SongHuoPdDate filled, XS006 must be missing from all the cases below, although its
    // appointment is today.
    sql(QStringLiteral("UPDATE StoreGoodsInOut SET SongHuoPdDate = localtimestamp WHERE InOutRecnum = :r"),
        {{QStringLiteral(":r"), sent}});
    // a transfer is listed by its inbound row only
    addDocument(QStringLiteral("DB001"), 2, earlier, Store, QDateTime(today, QTime(9, 0)), QStringLiteral("0101"), 2 | 1);
    // The second row has the same number at the other store, yet DB001 may appear once in the
    // results.
    addDocument(QStringLiteral("DB001"), 2, earlier, OtherStore, QDateTime(today, QTime(9, 0)));

    struct Case {
        int days;
        bool ownOnly;
        QStringList docs;
    };
    const Case cases[] = {
        {0, false, {QStringLiteral("DB001"), QStringLiteral("XS001"), QStringLiteral("XS004")}},
        {3, false, {QStringLiteral("DB001"), QStringLiteral("XS001"), QStringLiteral("XS002"), QStringLiteral("XS004")}},
        {3, true, {QStringLiteral("DB001"), QStringLiteral("XS001"), QStringLiteral("XS002")}},
    };
    // The cases run on the same rows; just the parameter and the scope change between them.
    for (const Case& c : cases) {
        param(SysParam::ScheduledDeliveryReminderDays, c.days);
        dm->Scopes.ownRecordsOnly = c.ownOnly;
        TFrmCarDeliveryYuYue f;
        f.show();
        QApplication::processEvents();
        EXPECT_EQ(listed(f.ADOQuery1, "InOutNo"), c.docs) << c.days << " " << c.ownOnly;
        if (!c.ownOnly && c.days == 0) {
            ASSERT_TRUE(f.ADOQuery1->locate(QStringLiteral("InOutNo"), QStringLiteral("DB001")));
            // The row's own UserAddress is a street address, but for a transfer the list shows the
            // two store names instead.
            EXPECT_EQ(f.ADOQuery1->asString(QStringLiteral("UserAddress")), u("一号库 到 二号库"));
            EXPECT_EQ(f.ADOQuery1->asString(QStringLiteral("InOutTypeName")), u("调拨单"));
            // the direction filter: out
            f.CBInOut->setCurrentIndex(2);
            f.QueryClick();
            // The filter removes the sales documents XS001 and XS004 as well as the transfer.
            EXPECT_TRUE(f.ADOQuery1->isEmpty());
        }
    }
}

TEST_F(DueListsTest, RemindersElevenAndTwelveCountWhatTheirListsShowAndOpenThem)
{
    const QDateTime now = serverNow();
    const QDateTime earlier = now.addDays(-2);
    addDocument(QStringLiteral("XS001"), 16, earlier, Store, now.addSecs(-60));
    addDocument(QStringLiteral("XS002"), 16, earlier, Store, now.addDays(1));
    addDocument(QStringLiteral("XS003"), 16, earlier, Store, now.addDays(30));
    // Its maker is 0202, while addTrip enters both trips under 0101. The overdue count falling
    // from 2 to 1 therefore shows that own records go by the document's maker, not by who entered
    // the trip.
    addDocument(QStringLiteral("CG001"), 11, earlier, OtherStore, now.addDays(-3), QStringLiteral("0202"));
    addTrip(0, QStringLiteral("PS001"), QStringLiteral("XS001"), QStringLiteral("XA123"), earlier);
    addTrip(1, QStringLiteral("LH001"), QStringLiteral("CG001"), QStringLiteral("YB456"), earlier);
    param(SysParam::ScheduledDeliveryReminderDays, 2);
    RegisterDeliveryListForms();
    dm->RightSet.insert(920000);
    // Both reminders are switched on, and right 920000 is added, before the query is built.
    dm->ShowTishi[11] = dm->ShowTishi[12] = true;

    for (bool own : {false, true}) {
        dm->Scopes.ownRecordsOnly = own;
        // Built again in each pass, after the scope is set, so the reminders and the forms work
        // under the same scope.
        const nav::ReminderQuery q = nav::BuildReminderQuery();
        SqlResult r = db().run(q.sql, q.params);
        ASSERT_TRUE(r.next());
        TFrmCarDeliveryYuYue appointments;
        appointments.show();
        TFrmDeliveryChaoTime overdue;
        overdue.show();
        QApplication::processEvents();
        // Result columns count from 0, so reminder 11 is column 10 and reminder 12 is column 11.
        EXPECT_EQ(r.value(10).toInt(), appointments.ADOQuery1->recordCount()) << own;
        EXPECT_EQ(r.value(11).toInt(), overdue.ADOQuery1->recordCount()) << own;
        // Fixed numbers besides the comparison above, so that two empty results cannot pass as
        // equal.
        EXPECT_EQ(overdue.ADOQuery1->recordCount(), own ? 1 : 2);
    }

    // their "[查看]" links run the lists' commands
    nav::ReminderPanel panel;
    panel.ApplyViewStates();
    QStringList asked;
    QObject::connect(&panel, &nav::ReminderPanel::viewRequested, [&](const QString& c) { asked << c; });
    // Here the reminder's own number is passed, not the column index used above.
    panel.view(11)->click();
    panel.view(12)->click();
    EXPECT_EQ(asked, (QStringList{QStringLiteral("N88"), QStringLiteral("N263")}));
}

} // namespace
