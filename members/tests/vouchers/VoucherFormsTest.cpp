// The voucher list and editor driven offscreen: a range issued through 新增, then voided.
#include "MembersFixture.h"

#include "FrmCashCouponInfo.h"
#include "FrmCashCouponInfoEdit.h"
#include "db/DataSet.h"
#include "ui/IdComboBox.h"
#include "ui/MoneyEdit.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include "ui/DataGrid.h"

#include <QMenu>

using namespace members;

TEST_F(MembersTest, TheVoucherListIssuesARangeThroughTheEditorAndVoidsOne)
{
    TFrmCashCouponInfo list;
    list.show();
    QApplication::processEvents();
    testsupport::ModalScript script;
    script.then([&](QDialog* d) {
        d->show();
        QApplication::processEvents();
        auto* f = d->findChild<TFrmCashCouponInfoEdit*>();
        EXPECT_NE(f, nullptr);
        if (!f) return int(QDialog::Rejected);
        EXPECT_EQ(f->caption(), u("代金券添加"));
        EXPECT_EQ(f->EndDate->date(), f->BeginDate->date().addDays(365));
        f->PageControl1->setCurrentIndex(2);
        f->CodePrefix->setText(QStringLiteral("A"));
        f->BeginCode->setText(QStringLiteral("1"));
        f->EndCode->setText(QStringLiteral("003"));
        f->DepartID->setCurrentIndex(IndexOfComboObject(f->DepartID, Depart));
        f->BtnSave->click();
        EXPECT_EQ(messages->last(), vouchertext::NoAmount);
        f->Moneys->setText(QStringLiteral("50"));
        f->BtnSave->click();
        EXPECT_EQ(messages->last(), vouchertext::Saved);
        EXPECT_TRUE(f->isClosed());
        return int(QDialog::Accepted);
    });
    list.BtnAdd->trigger();
    EXPECT_EQ(script.unexpected(), 0);
    ASSERT_EQ(list.ADOQuery1->recordCount(), 3);
    EXPECT_EQ(list.ADOQuery1->value(0, QStringLiteral("DjCode")).toString(), QStringLiteral("A001"));
    EXPECT_EQ(list.StatusIssued->text(), u("发布金额：150.00"));

    // the void and delete commands sit in 更多 and in the grid's pop-up menu
    ASSERT_NE(list.BtnMore->menu(), nullptr);
    EXPECT_EQ(list.BtnMore->menu()->actions().size(), 5);
    EXPECT_TRUE(list.DBGrid1->actions().contains(list.BtnVoid));
    messages->answer(MsgResult::Yes);
    list.BtnVoid->trigger();
    EXPECT_EQ(messages->last(), vouchertext::Voided);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM CashCouponInfo WHERE DjCode = 'A001' AND DjFlag = 2")), 1);
    EXPECT_EQ(list.StatusVoid->text(), u("作废金额：50.00"));
    list.ADOQuery1->setCurrentRow(0);
    EXPECT_FALSE(list.BtnVoid->isEnabled());
    EXPECT_TRUE(list.BtnRestore->isEnabled());
    list.close();
}
