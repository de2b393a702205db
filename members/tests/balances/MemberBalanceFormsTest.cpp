// The recharge, clearing and history forms driven offscreen.
#include "MembersFixture.h"

#include "cash/AccountBox.h"
#include "FrmChongzhiDuihuan.h"
#include "cash/FrmFinSyInfo.h"
#include "cash/MoneyDocument.h"
#include "FrmCustomListXiaofei.h"
#include "FrmJifenClear.h"
#include "MemberBalanceForms.h"
#include "Launchers.h"
#include "db/DataSet.h"
#include "ui/DateEdit.h"
#include "ui/FormKit.h"
#include "ui/IdComboBox.h"
#include "ui/MoneyEdit.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace members;

namespace {

// Drives the balance forms as an operator would and then checks the tables, so that both what a
// form shows and what it writes are covered. The recharge, receipt and clearing forms are modal: a
// test queues its answers here first, then opens the form, and the answers run while that call
// blocks. Answers are used in the order the dialogs open, including a dialog opened from within
// another one's answer. The history form is not modal and is driven directly. The step gets the
// form found inside the dialog; a missing form is an EXPECT failure and skips the step, because an
// ASSERT cannot be used in a lambda that returns a value.
template <class F>
void answerBalanceForm(testsupport::ModalScript& script, std::function<void(F*)> step)
{
    script.then([step](QDialog* d) {
        d->show();
        QApplication::processEvents();
        F* f = d->findChild<F*>();
        EXPECT_NE(f, nullptr);
        if (f) step(f);
        return int(QDialog::Rejected);
    });
}

} // namespace

TEST_F(MembersTest, TheRechargeDialogFindsTheMemberByPhoneAndSavesTheRecharge)
{
    RegisterMemberBalanceForms();
    member(QStringLiteral("HY09"), "0", "0", -1, 1, QStringLiteral("13800000001"));   // stopped: not found
    const int m = member(QStringLiteral("HY10"), "10", "20", -1, 0, QStringLiteral("13800000001"));
    testsupport::ModalScript script;
    answerBalanceForm<TFrmChongzhiDuihuan>(script, [&](TFrmChongzhiDuihuan* f) {
        EXPECT_EQ(f->caption(), u("充值提现"));
        EXPECT_TRUE(kit::unlabelledInputs(f).isEmpty()) << kit::unlabelledInputs(f).join(QLatin1Char(' ')).toStdString();
        // No member is chosen yet, so the save must be refused and the form must stay open for the
        // steps that follow.
        f->BtnSave->click();
        EXPECT_EQ(messages->last(), journaltext::NoMember);
        f->CustomCode->setText(QStringLiteral("13800000001"));
        // Both members carry this phone number, but HY09 is stopped, so the search settles on HY10
        // and puts its code in place of the phone number.
        f->BtnQuery->click();
        EXPECT_EQ(f->CustomCode->text(), QStringLiteral("HY10"));
        EXPECT_EQ(f->DanMoneys->value(), money("20"));
        f->Jifen->setText(QStringLiteral("5"));
        // Taking 25 out of 20 is refused as a whole: the 5 points typed beside it must not be
        // booked either, or the later save would start from 15 points instead of 10.
        f->CzMoneys->setText(QStringLiteral("-25"));
        f->BtnSave->click();
        EXPECT_EQ(messages->last(), journaltext::MoneyShort);
        EXPECT_FALSE(f->isClosed());
        f->CzMoneys->setText(QStringLiteral("-15"));
        f->ChuliNote->setPlainText(u("退卡余额"));
        // saved by keyboard as every editor is
        QApplication::setActiveWindow(f->window());
        // The shortcut reaches the form only through a focused widget in the active window, and
        // offscreen nothing activates a window by itself.
        f->CzMoneys->setFocus();
        QTest::keyClick(f->CzMoneys, Qt::Key_S, Qt::ControlModifier);
        QApplication::processEvents();
        EXPECT_EQ(messages->last(), journaltext::Saved);
        EXPECT_TRUE(f->isClosed());
    });
    // The 0 opens the form with no member chosen, which the first refused save relies on; the 1
    // selects recharge, where 2 would be redemption.
    CallLauncher(QStringLiteral("ShowRechargeRedeem"), {0, 1});
    EXPECT_EQ(script.unexpected(), 0);
    EXPECT_EQ(points(m), money("15"));
    EXPECT_EQ(stored(m), money("5"));
    // The one row holds the balances found and the changes made: 10 + 5 = 15 points and 20 - 15 =
    // 5 stored.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM CustomInfo_Xf WHERE XFtype = 1 AND OldJifen = 10 AND Jifen = 5"
                                   " AND OldCzMoneys = 20 AND CzMoneys = -15 AND JsrMan = 'op1' AND DepartID = :d AND Notes = :n"),
                    {{QStringLiteral(":d"), Depart}, {QStringLiteral(":n"), u("退卡余额")}}),
              1);
    // A count of one also shows that the two refused saves left no log line for this member.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM z_sys_log WHERE c_remarks LIKE :r"), {{QStringLiteral(":r"), u("充值提现 客户编号：HY10%")}}), 1);
}

TEST_F(MembersTest, ARecordedReceiptClosedUnsavedWritesNothingAndARedemptionNeedsItsPoints)
{
    RegisterMemberBalanceForms();
    dm->SysParams[int(SysParam::RechargeOpensReceipt)] = 1;
    gift(u("保温杯"), "50");
    // One point short of three pieces at 50, so the redemption below meets its limit exactly.
    const int m = member(QStringLiteral("HY11"), "149", "0");
    testsupport::ModalScript script;
    answerBalanceForm<TFrmChongzhiDuihuan>(script, [&](TFrmChongzhiDuihuan* f) {
        f->CzMoneys->setText(QStringLiteral("100"));
        // The receipt opens inside this click, so the second queued answer runs before the click
        // returns and the message can be checked on the next line.
        f->BtnSave->click();   // the receipt comes first and is closed unsaved
        EXPECT_EQ(messages->last(), journaltext::ReceiptCancelled);
        f->close();
    });
    answerBalanceForm<TFrmFinSyInfo>(script, [&](TFrmFinSyInfo* r) {
        // the number the recharge is to get, though nothing is written yet
        EXPECT_EQ(r->CarCode->text(), QStringLiteral("CZTX00000001"));
        EXPECT_EQ(r->CustomCode->text(), QStringLiteral("HY11"));
        EXPECT_EQ(r->SumMoneys->value(), money("100"));
        r->BtnClose->click();
    });
    answerBalanceForm<TFrmChongzhiDuihuan>(script, [&](TFrmChongzhiDuihuan* f) {
        EXPECT_EQ(f->caption(), u("积分兑换"));
        f->DhGoodsName->setCurrentIndex(f->DhGoodsName->findText(u("保温杯")));
        // In a redemption this box holds the pieces: 3 x 50 = 150 points against 149 is refused,
        // while 2 x 50 = 100 goes through and leaves 49.
        f->CzMoneys->setText(QStringLiteral("3"));
        EXPECT_EQ(f->Jifen->value(), money("150"));
        f->BtnSave->click();
        EXPECT_EQ(messages->last(), journaltext::PointsShort);
        f->CzMoneys->setText(QStringLiteral("2"));
        // Receipts are still switched on, but a redemption takes no money, so no receipt answer is
        // queued for it.
        f->BtnSave->click();
        EXPECT_TRUE(f->isClosed());
    });
    // Each call returns only when its dialog has closed, so the first and second answers belong to
    // this one and the third to the redemption.
    ShowRechargeRedeem(m, 1);
    ShowRechargeRedeem(m, 2);
    EXPECT_EQ(stored(m), money("0"));
    EXPECT_EQ(points(m), money("49"));
    // The single row is the redemption; the recharge went back together with its unsaved receipt.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM CustomInfo_Xf")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM FinSyInfo")), 0);
    // no recharge, no receipt: the receipt left no line of its own in the log
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM z_sys_log WHERE c_remarks LIKE '%收银%'")), 0);
}

TEST_F(MembersTest, TheRechargeReceiptShowsTheNumberTheRechargeGets)
{
    RegisterMemberBalanceForms();
    dm->SysParams[int(SysParam::RechargeOpensReceipt)] = 1;
    // The receipt has to name an account that takes the money, so one is created for it.
    sql(QStringLiteral("INSERT INTO CanshuInit (KemuCode, KemuName, KemuFlag, TypeID) VALUES ('XJ01', '公司现金', 2, 1)"));
    const int cash = scalar(QStringLiteral("SELECT KemuID FROM CanshuInit WHERE KemuCode = 'XJ01'")).toInt();
    const int m = member(QStringLiteral("HY12"), "0", "0");
    // Kept outside the answers, because the receipt form can no longer be read when the number is
    // compared with the stored one.
    QString shown;
    testsupport::ModalScript script;
    answerBalanceForm<TFrmChongzhiDuihuan>(script, [&](TFrmChongzhiDuihuan* f) {
        f->CzMoneys->setText(QStringLiteral("80"));
        f->BtnSave->click();
        EXPECT_EQ(messages->last(), journaltext::Saved);
    });
    answerBalanceForm<TFrmFinSyInfo>(script, [&](TFrmFinSyInfo* r) {
        shown = r->CarCode->text();
        r->CashID->setAccount(cash, u("XJ01-公司现金"));
        r->CashMoney->setValue(money("80"));
        r->BtnSave->click();
        EXPECT_TRUE(r->isClosed());
    });
    ShowRechargeRedeem(m, 1);
    EXPECT_EQ(script.unexpected(), 0);
    EXPECT_EQ(stored(m), money("80"));
    const QString number = scalar(QStringLiteral("SELECT XFCode FROM CustomInfo_Xf WHERE CustomID = :m"), {{QStringLiteral(":m"), m}}).toString();
    EXPECT_EQ(shown, number);
    // The cast drops the decimals, so the amount reads 80 whatever scale the column has.
    EXPECT_EQ(scalar(QStringLiteral("SELECT concat_ws('|', SyType, CarCode, CashMoney::numeric(19,0)) FROM FinSyInfo")).toString(),
              QStringLiteral("1|%1|80").arg(number));
    // The pattern has no wildcard, so the whole remark must match: the amount with two decimals
    // and no mention of points, as none were typed.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM z_sys_log WHERE c_remarks LIKE :r"), {{QStringLiteral(":r"), u("充值提现 客户编号：HY12 充值金额：80.00")}}), 1);
}

TEST_F(MembersTest, TheClearingDialogClearsHalfAndStaysOpen)
{
    const int m = member(QStringLiteral("HY12"), "7");
    testsupport::ModalScript script;
    answerBalanceForm<TFrmJifenClear>(script, [&](TFrmJifenClear* f) {
        // The share can't be typed until a way that needs it is chosen; choosing half fills in 0.5
        // itself, so 7 points become 3.5.
        EXPECT_FALSE(f->MoneysBl->isEnabled());
        f->RBHalf->click();
        EXPECT_EQ(f->MoneysBl->text(), QStringLiteral("0.5"));
        f->BtnClear->click();
        EXPECT_EQ(messages->last(), clearingtext::Done);
        EXPECT_FALSE(f->isClosed());
        f->BtnClose->click();
    });
    ShowPointsClearing();
    EXPECT_EQ(points(m), money("3.5"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT Notes FROM CustomInfo_Xf")).toString(), u("积分对半清理"));
}

// Only an empty 部门 means every department: a department typed that names none clears
// nothing and names the box, with the focus on it; a department typed in full is that one.
TEST_F(MembersTest, TheClearingDialogRefusesADepartmentThatNamesNone)
{
    const int m = member(QStringLiteral("HY14"), "8");
    // Read through the member's own row, so the name typed later is sure to be the department
    // whose clearing takes the 8 points.
    const QString depart = scalar(QStringLiteral("SELECT DepartName FROM Department WHERE DepartID = "
                                                 "(SELECT DepartID FROM CustomInfo WHERE CustomID = :m)"),
                                  {{QStringLiteral(":m"), m}})
                               .toString()
                               .trimmed();
    // With an empty name the last step would type nothing, which means every department, and would
    // pass without testing the match.
    ASSERT_FALSE(depart.isEmpty());
    testsupport::ModalScript script;
    answerBalanceForm<TFrmJifenClear>(script, [&](TFrmJifenClear* f) {
        // typed as an input method gives the name, then a key too many
        const auto type = [f](const QString& text) {
            for (const QChar ch : text) {
                // A key click can carry only a plain character; a Chinese one has to arrive as
                // text committed by an input method, as it does at a real keyboard.
                if (ch.unicode() < 128) {
                    QTest::keyClick(f->DepartID->lineEdit(), char(ch.unicode()));
                    continue;
                }
                QInputMethodEvent commit;
                commit.setCommitString(QString(ch));
                QApplication::sendEvent(f->DepartID->lineEdit(), &commit);
            }
        };
        f->DepartID->setFocus();
        f->DepartID->lineEdit()->clear();
        type(depart + QStringLiteral("X"));
        f->BtnClear->click();
        EXPECT_EQ(messages->last(), QStringLiteral("部门“") + depart + QStringLiteral("X”不存在！"));
        // An editable combo box may report the focus on itself or on its inner line edit, and
        // either counts as the box.
        EXPECT_TRUE(QApplication::focusWidget() == f->DepartID || QApplication::focusWidget() == f->DepartID->lineEdit());
        // Checked before the second attempt, since after that the points are 0 whether or not the
        // refused one had already cleared them.
        EXPECT_EQ(points(m), money("8"));
        // typed in full, it names the member's department
        f->DepartID->lineEdit()->clear();
        type(depart);
        f->BtnClear->click();
        EXPECT_EQ(messages->last(), clearingtext::Done);
        f->BtnClose->click();
    });
    ShowPointsClearing();
    EXPECT_EQ(points(m), money("0"));
    EXPECT_EQ(script.unexpected(), 0);
}

TEST_F(MembersTest, TheHistoryListsTodaysRowsAndPrintsOnlyRechargesAndRedemptionsAgain)
{
    const int m = member(QStringLiteral("HY13"), "0", "0");
    ASSERT_TRUE(saveJournal(workstation(), charge(m, "8", "10")).ok());
    // The two zeros leave the clearing unrestricted, so it covers the whole scope of the operator,
    // and this member is the only one in it.
    ASSERT_TRUE(clearPoints(workstation(), {0, 0, ClearingWay::All, QStringLiteral("1"), QString()}).ok());
    TFrmCustomListXiaofei f;
    f.show();
    QApplication::processEvents();
    EXPECT_EQ(f.DateBegin->date(), QDate::currentDate());
    f.BtnChaxun->click();
    // An ASSERT, because the loop below moves to both rows and means nothing without them.
    ASSERT_EQ(f.ADOQuery1->recordCount(), 2);
    EXPECT_EQ(f.StatusCount->text(), u("合计：2条"));
    for (int r = 0; r < 2; ++r) {
        f.ADOQuery1->setCurrentRow(r);
        const int kind = f.ADOQuery1->value(QStringLiteral("XFtype")).toInt();
        // The rows are of kind 1 (the recharge) and 3 (the clearing). The button has to follow the
        // current row, and their order is not assumed.
        EXPECT_EQ(f.BtnPrint->isEnabled(), kind == 1) << kind;
        EXPECT_TRUE(f.BtnCustomer->isEnabled());
    }
    // Entry 4 of the list is the clearing, which is not its XFtype of 3. The new choice takes
    // effect with the next query.
    f.XFtype->setCurrentIndex(4);
    f.BtnChaxun->click();
    EXPECT_EQ(f.ADOQuery1->recordCount(), 1);
    f.close();
}

// In 消费明细 the 300 a receipt took from the stored value is 余额抵扣, found under that
// 查询类型 and not under 充值提现, and 特权打印 stays off on it: only the recharge prints a slip.
TEST_F(MembersTest, TheHistoryShowsStoredValueAReceiptUsedAsSuchAndPrintsNoSlipForIt)
{
    const int m = member(QStringLiteral("HY14"), "0", "0");
    ASSERT_TRUE(saveJournal(workstation(), charge(m, nullptr, "500")).ok());
    // Takes 300 of the 500 and leaves a journal row of -300 with the same XFtype as the recharge,
    // so the kind alone can't tell the two apart.
    ASSERT_TRUE(accounts::UseMemberBalance(db(), QStringLiteral("op1"), m, money("300"), Depart).ok());
    TFrmCustomListXiaofei f;
    f.show();
    QApplication::processEvents();
    f.BtnChaxun->click();
    ASSERT_EQ(f.ADOQuery1->recordCount(), 2);
    for (int r = 0; r < 2; ++r) {
        f.ADOQuery1->setCurrentRow(r);
        // The amount identifies the row, so the check holds in whichever order the list shows
        // them.
        const bool recharge = Currency::fromVariant(f.ADOQuery1->value(QStringLiteral("CzMoneys"))) == money("500");
        EXPECT_EQ(f.ADOQuery1->value(QStringLiteral("XFtypeName")).toString(), recharge ? u("充值提现") : u("余额抵扣"));
        EXPECT_EQ(f.BtnPrint->isEnabled(), recharge);
    }
    for (const auto& [item, amount] : {std::pair{"充值提现", "500"}, std::pair{"余额抵扣", "-300"}}) {
        f.XFtype->setCurrentIndex(f.XFtype->findText(u(item)));
        // findText gives -1 for a missing entry, which would clear the choice, and the query would
        // then not be testing this kind.
        ASSERT_GE(f.XFtype->currentIndex(), 0) << item;
        f.BtnChaxun->click();
        ASSERT_EQ(f.ADOQuery1->recordCount(), 1) << item;
        EXPECT_EQ(Currency::fromVariant(f.ADOQuery1->value(QStringLiteral("CzMoneys"))), money(amount)) << item;
    }
    f.close();
}
