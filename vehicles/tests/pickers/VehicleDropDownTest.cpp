// The vehicle drop-downs: which vehicles each offers, the filter over plate, name, colour
// and displacement run together, the departments in scope, and choosing or leaving.
#include "ShellFixture.h"

#include "FixCarAddSelect.h"
#include "FixPmxhSelect.h"
#include "ShellServices.h"
#include "VehicleDropDown.h"
#include "VehicleForms.h"
#include "Launchers.h"
#include "db/DataSet.h"
#include "ui/DataGrid.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

class VehicleDropDownTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        if (HasFatalFailure()) return;
        InstallShellServices();
        RegisterVehicleForms();
        sql(u("INSERT INTO Department (DepartID, DepartCode, DepartName) VALUES (1, '01', '车队'), (2, '02', '外地')"));
        sql(u("INSERT INTO CarListInfo (CarCPH, CarName, CarYanse, CarPailiang, DepartID, CarFlag) VALUES"
              " ('XA123', '东风', '蓝', '6.7', 1, 0), ('YB456', '解放A', '12红', '4.0', NULL, 0),"
              " ('ZC789', '旧车', '白', '2.0', 1, 1), ('WD001', '外地车', '黑', '3.0', 2, 0)"));
    }
    static QStringList plates(const TVehicleDropDown* d)
    {
        QStringList out;
        for (int r = 0; r < d->ADOQuery1->recordCount(); ++r) out << d->ADOQuery1->value(r, QStringLiteral("CarCPH")).toString();
        return out;
    }
};

TEST_F(VehicleDropDownTest, EachDropDownOffersItsVehicles)
{
    QWidget host;
    auto* edit = new QLineEdit(&host);
    host.show();
    // a filter may span two fields: "A12" is in the plate XA123 and in the name 解放A + colour 12红
    edit->setText(QStringLiteral("A12"));
    QPointer<TFixCarAddSelect> all = ShowVehicleDropDown(edit, 395);
    EXPECT_EQ(plates(all), (QStringList{QStringLiteral("XA123"), QStringLiteral("YB456")}));
    EXPECT_EQ(all->EditFilter->text(), QStringLiteral("A12"));
    EXPECT_EQ(all->LabelCount->text(), u("合计：2条"));
    EXPECT_EQ(all->width(), 395);
    all->EditFilter->setText(QString());
    EXPECT_EQ(plates(all), (QStringList{QStringLiteral("WD001"), QStringLiteral("XA123"), QStringLiteral("YB456"),
                                        QStringLiteral("ZC789")}));   // disposed included
    all->close();
    QApplication::processEvents(QEventLoop::AllEvents);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(all.isNull());
    EXPECT_EQ(edit->text(), QStringLiteral("A12"));   // closed without a choice

    // in service only, within the operator's departments (a vehicle without one for all)
    dm->Scopes.departs = DataScope::departments({1});
    edit->clear();
    QPointer<TFixPmxhSelect> active = ShowActiveVehicleDropDown(edit, -1);
    EXPECT_EQ(plates(active), (QStringList{QStringLiteral("XA123"), QStringLiteral("YB456")}));
    // Down goes to the list, Enter chooses the row
    QTest::keyClick(active->EditFilter, Qt::Key_Down);
    active->ADOQuery1->setCurrentRow(1);
    QTest::keyClick(active->DBGrid1, Qt::Key_Return);
    EXPECT_EQ(edit->text(), QStringLiteral("YB456"));
}

TEST_F(VehicleDropDownTest, TheLauncherWritesThePlateIntoTheBox)
{
    QWidget host;
    auto* edit = new QLineEdit(&host);
    host.show();
    edit->setText(QStringLiteral("zc"));
    ASSERT_TRUE(HasLauncher(QStringLiteral("ShowVehicleDropDown")));
    CallLauncher(QStringLiteral("ShowVehicleDropDown"), {QVariant::fromValue<QObject*>(edit), 395});
    auto* d = host.findChild<TFixCarAddSelect*>();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(plates(d), QStringList{QStringLiteral("ZC789")});
    d->ADOQuery1->setCurrentRow(0);
    EXPECT_TRUE(d->choose());
    EXPECT_EQ(edit->text(), QStringLiteral("ZC789"));
}

} // namespace
