// The approval lists through their widgets: each list opened from its command lists what
// waits for approval with the current document's lines below; the stock lists approve in
// place (the button, a double click, the ticked rows) and open the payment form only once
// the approval has committed; the order lists hand the current order to their area's
// approval dialog and read the list again when it closes.
#include "ApprovalsFixture.h"

#include "DailyOverview.h"

#include "approvals/FrmCaigouNoCheck.h"
#include "approvals/FrmDiaoboNoCheck.h"
#include "approvals/FrmMadePlaneNoCheck.h"
#include "approvals/FrmOntherInNoCheck.h"
#include "approvals/FrmOntherOutNoCheck.h"
#include "approvals/FrmOrderInNoCheck.h"
#include "approvals/FrmSellNoCheck.h"
#include "approvals/FrmSellOrderNoCheck.h"
#include "OrderCheckForm.h"
#include "PurchasePlanForms.h"
#include "SalesCorrection.h"
#include "SalesOrderForms.h"
#include "db/DataSet.h"
#include "nav/CommandTable.h"
#include "nav/Commands.h"
#include "ui/DataGrid.h"
#include "ui/FormKit.h"

#include <QLabel>

using namespace decision;

namespace {

class ApprovalListFormsTest : public ApprovalsTest {
protected:
    static int rows(const TListFormBase& f) { return f.ADOQuery1->isActive() ? f.ADOQuery1->recordCount() : 0; }
    // A stand-in approval dialog of an order area: records the order handed over and
    // approves it, as the dialog would.
    void standInCheck(const QString& launcher)
    {
        RegisterLauncher(launcher, [this, launcher](const QVariantList& a) {
            handed << launcher + QLatin1Char(':') + QString::number(a.value(0).toInt()) + QLatin1Char(',')
                    + QString::number(a.value(2).toInt());
            sql(QStringLiteral("UPDATE OrderInOut SET InOutFlags = InOutFlags | 4, CheckMan = 'admin', CheckDate = localtimestamp"
                               " WHERE OrderRecnum = :r"),
                {{QStringLiteral(":r"), a.value(0).toInt()}});
            return QVariant(true);
        });
    }
    QStringList handed;
};

TEST_F(ApprovalListFormsTest, EveryListOpensFromItsCommandAndItsReminder)
{
    const char* commands[] = {"N260", "N264", "N266", "N261", "N267", "N273", "N274", "N242"};
    for (const char* c : commands) {
        const nav::CommandDef* cmd = nav::FindCommand(QLatin1String(c));
        ASSERT_NE(cmd, nullptr) << c;
        EXPECT_TRUE(IsFormClassRegistered(QString::fromLatin1(cmd->target))) << c;
        EXPECT_TRUE(nav::CommandAvailable(*cmd)) << c;
    }
    const nav::CommandDef* overview = nav::FindCommand(QStringLiteral("N147"));
    ASSERT_NE(overview, nullptr);
    EXPECT_TRUE(HasLauncher(QString::fromLatin1(overview->target)));

    // every box of every list and of the overview has its caption for screen readers
    std::vector<std::unique_ptr<QWidget>> forms;
    forms.emplace_back(new TFrmCaigouNoCheck);
    forms.emplace_back(new TFrmSellNoCheck);
    forms.emplace_back(new TFrmOntherInNoCheck);
    forms.emplace_back(new TFrmOntherOutNoCheck);
    forms.emplace_back(new TFrmDiaoboNoCheck);
    forms.emplace_back(new TFrmOrderInNoCheck);
    forms.emplace_back(new TFrmSellOrderNoCheck);
    forms.emplace_back(new TFrmMadePlaneNoCheck);
    forms.emplace_back(new TFrmDayInfo);
    for (const auto& f : forms)
        EXPECT_TRUE(kit::unlabelledInputs(f.get()).isEmpty())
            << f->objectName().toStdString() << ": " << kit::unlabelledInputs(f.get()).join(QLatin1Char(',')).toStdString();
}

TEST_F(ApprovalListFormsTest, TheSalesListApprovesTheCurrentDocumentOrTheTickedOnes)
{
    const int a = printedDoc(sales::SalesOutKind::instance(), {{"B01", "2"}, {"B01", "1"}});
    TFrmSellNoCheck f;
    open(f);
    EXPECT_TRUE(log.contains(u("销售出库未审核/进入销售出库未审核")));
    ASSERT_EQ(rows(f), 1);
    EXPECT_EQ(f.StatusCount->text(), u("合计：1条"));
    EXPECT_EQ(f.ADOQuery2->recordCount(), 2);   // the lines below
    EXPECT_TRUE(f.BtnCheck->isEnabled());

    trigger(f, "BtnCheck");
    EXPECT_EQ(messages->last(), stocktext::ApproveOk);
    EXPECT_EQ(doc(a, "InOutFlags").toInt() & 4, 4);
    EXPECT_EQ(rows(f), 0);   // read again: the approved document has left the list

    // two ticked, one of them approved elsewhere meanwhile
    const int b = printedDoc(sales::SalesOutKind::instance(), {{"B01", "1"}});
    const int c = printedDoc(sales::SalesOutKind::instance(), {{"B01", "1"}});
    f.query();
    ASSERT_EQ(rows(f), 2);
    f.tickAll(true);
    expectDone(InPlaceApproval(StockList::Sales, env()).approve(c, listed(c)));
    trigger(f, "BtnCheck");
    EXPECT_EQ(messages->last(), u("审核成功 1 张单据。\n以下 1 张单据没有审核：\n") + doc(c, "InOutNo").toString() + u("：")
                                    + stocktext::AlreadyApproved);
    EXPECT_EQ(doc(b, "InOutFlags").toInt() & 4, 4);
    EXPECT_EQ(rows(f), 0);
}

// The list approves a document as it showed it: one another workstation changed since (a
// privileged edit of what the list shows, a privileged print) is refused until the list
// shows it again; a receipt that settles it changes nothing the approver was shown.
TEST_F(ApprovalListFormsTest, TheSalesListApprovesTheDocumentAsItShowedIt)
{
    const QString changed = stock::stockDocumentLife(int(StockDocType::SalesOutbound)).texts.changedSinceShown;
    auto ws2 = otherWorkstation(QStringLiteral("elsewhere"));
    const struct {
        const char* what;
        std::function<void(int)> elsewhere;
        bool refused;
    } cases[] = {
        {"特权修改",
         [&](int r) {
             sales::SalesPrivilegedEdit edit(operatorOn(*ws2, QStringLiteral("admin")));
             ASSERT_TRUE(edit.load(r));
             edit.header().UserName = u("另一位收货人");
             edit.header().ReceMoneys = money("1");
             expectDone(edit.save());
         },
         true},
        {"特权打印",
         [&](int r) {
             sales::SalesDocument d(operatorOn(*ws2, QStringLiteral("admin")));
             ASSERT_TRUE(d.load(r));
             expectDone(d.privilegedPrint());
         },
         true},
        {"收款",
         [&](int r) {
             ws2->execute(QStringLiteral("UPDATE StoreGoodsInOut SET SYmoneys = 1, SYDate = localtimestamp WHERE InOutRecnum = :r"),
                          {{QStringLiteral(":r"), r}});
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const int r = printedDoc(sales::SalesOutKind::instance(), {{"B01", "2"}});
        TFrmSellNoCheck f;
        open(f);
        ASSERT_EQ(rows(f), 1);
        c.elsewhere(r);
        trigger(f, "BtnCheck");
        if (c.refused) {
            EXPECT_EQ(messages->last(), changed);
            EXPECT_EQ(doc(r, "InOutFlags").toInt() & 4, 0);
            // shown again, as it is now
            f.query();
            ASSERT_EQ(rows(f), 1);
            trigger(f, "BtnCheck");
        }
        EXPECT_EQ(messages->last(), stocktext::ApproveOk);
        EXPECT_EQ(doc(r, "InOutFlags").toInt() & 4, 4);
    }
}

TEST_F(ApprovalListFormsTest, ThePurchaseListOpensThePaymentOnceTheApprovalHasCommitted)
{
    param(SysParam::PurchasePaymentFormMoment, 2);
    const int r = printedDoc(purchase::PurchaseReceiptKind::instance(), {{"B01", "5"}});
    int seenFlags = -1;
    RegisterLauncher(QStringLiteral("ShowPurchasePayment"), [&](const QVariantList& a) {
        auto other = otherWorkstation(QStringLiteral("look"));
        seenFlags = other->scalar(QStringLiteral("SELECT InOutFlags FROM StoreGoodsInOut WHERE InOutRecnum = :r"),
                                  {{QStringLiteral(":r"), a.value(0).toInt()}})
                        .toInt();
        return QVariant(true);
    });
    TFrmCaigouNoCheck f;
    open(f);
    ASSERT_EQ(rows(f), 1);
    trigger(f, "BtnCheck");
    EXPECT_EQ(seenFlags & 4, 4);   // another workstation already saw it approved
    EXPECT_EQ(doc(r, "InOutFlags").toInt() & 4, 4);
    EXPECT_EQ(logged(u("审核采购单号：") + doc(r, "InOutNo").toString(), u("采购审核")), 1);
}

TEST_F(ApprovalListFormsTest, TheOtherStockInListApprovesOnADoubleClick)
{
    const int r = printedDoc(stock::OtherStockInKind::instance(), {{"B01", "4"}});
    TFrmOntherInNoCheck f;
    open(f);
    ASSERT_EQ(rows(f), 1);
    EXPECT_TRUE(f.approveCurrent());   // what a double click on the row runs
    EXPECT_EQ(doc(r, "InOutFlags").toInt() & 4, 4);
    EXPECT_EQ(rows(f), 0);
}

TEST_F(ApprovalListFormsTest, TheOtherStockOutListOffersNoApprovalWithoutItsRight)
{
    const int r = printedDoc(stock::OtherStockOutKind::instance(), {{"B01", "4"}});
    loginOperator({int(Right::ReminderOtherStockOut)});
    if (HasFatalFailure()) return;
    TFrmOntherOutNoCheck f;
    open(f);
    ASSERT_EQ(rows(f), 1);
    EXPECT_FALSE(f.BtnCheck->isEnabled());
    EXPECT_FALSE(f.approveRows());
    EXPECT_EQ(doc(r, "InOutFlags").toInt() & 4, 0);
}

TEST_F(ApprovalListFormsTest, TheTransferListApprovesBothRows)
{
    const int r = printedDoc(stock::TransferKind::instance(), {{"B01", "4"}});
    TFrmDiaoboNoCheck f;
    open(f);
    ASSERT_EQ(rows(f), 1);
    EXPECT_EQ(f.BtnDanju, nullptr);
    EXPECT_EQ(f.ADOQuery2->recordCount(), 1);
    EXPECT_FALSE(f.ADOQuery2->value(0, QStringLiteral("InGoodsState")).toString().isEmpty());
    trigger(f, "BtnCheck");
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM StoreGoodsInOut WHERE InOutNo = :n AND InOutType = 2 AND InOutFlags & 4 = 4"),
                    {{QStringLiteral(":n"), doc(r, "InOutNo")}}),
              2);
    EXPECT_EQ(rows(f), 0);
}

TEST_F(ApprovalListFormsTest, ThePurchasePlanListHandsThePlanToItsApprovalDialog)
{
    const int r = waitingOrder(0, QStringLiteral("CGJH0001"));
    standInCheck(QStringLiteral("ShowPurchasePlanCheck"));
    TFrmOrderInNoCheck f;
    open(f);   // read as it shows
    ASSERT_EQ(rows(f), 1);
    EXPECT_EQ(f.ADOQuery2->recordCount(), 1);
    EXPECT_TRUE(f.BtnCheck->isEnabled());
    // a right taken away since the list showed: the handler asks again and hands nothing over
    dm->RightSet.remove(int(Right::PurchasePlanApproval));
    EXPECT_FALSE(f.checkRow());
    EXPECT_TRUE(handed.isEmpty());
    dm->RightSet.insert(int(Right::PurchasePlanApproval));
    trigger(f, "BtnCheck");
    EXPECT_EQ(handed, QStringList{QStringLiteral("ShowPurchasePlanCheck:%1,1").arg(r)});
    EXPECT_EQ(rows(f), 0);
}

TEST_F(ApprovalListFormsTest, TheSalesOrderListStaysEmptyUntilQueried)
{
    const int r = waitingOrder(1, QStringLiteral("XSDD0001"));
    standInCheck(QStringLiteral("ShowSalesOrderCheck"));
    TFrmSellOrderNoCheck f;
    open(f);
    EXPECT_EQ(rows(f), 0);
    EXPECT_FALSE(f.BtnCheck->isEnabled());
    f.BtnChaxun->click();
    ASSERT_EQ(rows(f), 1);
    trigger(f, "BtnCheck");
    EXPECT_EQ(handed, QStringList{QStringLiteral("ShowSalesOrderCheck:%1,1").arg(r)});
    // an approved order shown with a blank approval state is not handed over again
    f.COMcheck->setCurrentIndex(0);
    f.BtnChaxun->click();
    ASSERT_EQ(rows(f), 1);
    EXPECT_FALSE(f.BtnCheck->isEnabled());
}

// Goods without a folder belong to everyone whom no goods folder limits: a purchase plan and a
// sales order of such goods (folder empty or 0) wait in their lists, as the home page counts
// them, and are approved from there in their own approval dialogs.
TEST_F(ApprovalListFormsTest, OrdersOfGoodsWithoutAFolderWaitInTheirListsAndAreApprovedThere)
{
    RegisterPurchasePlanForms();
    RegisterSalesOrderForms();
    const struct {
        int type;
        const char* number;
        QVariant folder;
        std::function<TOrderNoCheckForm*()> list;
    } cases[] = {
        {0, "CGJH0009", QVariant(QMetaType::fromType<int>()), [] { return new TFrmOrderInNoCheck; }},
        {1, "XSDD0009", QVariant(0), [] { return new TFrmSellOrderNoCheck; }},
    };
    for (const auto& c : cases) {
        const int goods = addGoods(QStringLiteral("N%1").arg(c.type));
        sql(QStringLiteral("UPDATE GoodsInfoList SET MuluID = :f WHERE GoodsCode = :g"),
            {{QStringLiteral(":f"), c.folder}, {QStringLiteral(":g"), goods}});
        const int r = waitingOrder(c.type, QString::fromLatin1(c.number), goods);
        std::unique_ptr<TOrderNoCheckForm> f(c.list());
        open(*f);
        f->BtnChaxun->click();
        ASSERT_EQ(rows(*f), 1) << c.number;
        EXPECT_EQ(f->ADOQuery1->asString(QStringLiteral("InOutNo")), QString::fromLatin1(c.number));
        testsupport::ModalScript script;
        onModal<orders::TOrderCheckForm>(script, [&](orders::TOrderCheckForm* d) {
            EXPECT_EQ(d->InOutNoCode->text(), QString::fromLatin1(c.number));
            trigger(*d, "BtnSave");
        });
        trigger(*f, "BtnCheck");
        EXPECT_EQ(script.unexpected(), 0);
        EXPECT_EQ(value("OrderInOut", "OrderRecnum", r, "InOutFlags").toInt(), 6) << c.number;
        EXPECT_EQ(rows(*f), 0) << c.number;
    }
}

TEST_F(ApprovalListFormsTest, TheProductionPlanListShowsOnePlanWithItsProduct)
{
    const int r = waitingOrder(2, QStringLiteral("SCJH0001"));
    standInCheck(QStringLiteral("ShowProductionPlanCheck"));
    TFrmMadePlaneNoCheck f;
    open(f);
    f.BtnChaxun->click();
    ASSERT_EQ(rows(f), 1);
    EXPECT_EQ(f.ADOQuery1->asString(QStringLiteral("SelfCode")), QStringLiteral("B01"));
    trigger(f, "BtnCheck");
    EXPECT_EQ(handed, QStringList{QStringLiteral("ShowProductionPlanCheck:%1,1").arg(r)});
    EXPECT_EQ(rows(f), 0);
}

} // namespace
