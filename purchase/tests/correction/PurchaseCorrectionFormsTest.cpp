// The price change and the privileged edit through their widgets.
#include "PurchaseFixture.h"

#include "FrmCGChangePrice.h"
#include "FrmCaigouUpdate.h"
#include "PurchaseCorrectionForms.h"
#include "PurchaseForms.h"
#include "Launchers.h"
#include "ShellServices.h"
#include "ui/DateEdit.h"
#include "ui/DataGrid.h"
#include "ui/IdComboBox.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

using namespace purchase;

namespace {

// Works the price change and the privileged edit as an operator would, then checks the widgets,
// the messages and the rows left in the database. SetUp makes the one document both tests use, a
// saved and printed receipt of 10 bricks at 5, and keeps its record id and number. The first test
// finds it by typing the number, the second hands the form the record id. Both try a save that
// must be refused before the valid one that closes the form.
class PurchaseCorrectionFormsTest : public PurchaseTest {
protected:
    void SetUp() override
    {
        PurchaseTest::SetUp();
        if (HasFatalFailure()) return;
        InstallShellServices();
        BaseForm::setLogWriter([this](const QString& menu, const QString& remark) { log << menu + QLatin1Char('/') + remark; });
        RegisterPurchaseForms();
        RegisterPurchaseCorrectionForms();
        sql(QStringLiteral("INSERT INTO YansecimaKf (StoreID, TypeCode, TypeName, TypeFlags) VALUES (:s, '01', '原料库', 2)"
                           " ON CONFLICT DO NOTHING"),
            {{QStringLiteral(":s"), Store}});
        // A second supplier for the privileged edit to change to; the receipt itself is made for
        // Supplier, id 21.
        seed::partner(db(), {.id = 22, .code = QStringLiteral("GY02"), .name = u("青山矿业"), .kind = 0});
        sql(QStringLiteral("UPDATE DepartPeson SET UserClass = UserClass | 8, I_signed = 1 WHERE C_code = '0101'"));
        loginAdmin();
        if (HasFatalFailure()) return;
        // The parameters are fixed before the receipt is made, so that its save and print already
        // run under them.
        for (const auto& [id, value] : {std::pair{SysParam::PurchasePaymentToLedger, 0},
                {SysParam::PurchasePaymentFormMoment, 0}, {SysParam::PrintSeparateFromApproval, 0},
                {SysParam::LedgerPostingMoment, 0}, {SysParam::SeparateApprovalStep, 1}}) param(id, value);
        dm->OperatorDepartID = Depart;
        auto d = purchaseDoc();
        line(*d, QStringLiteral("B01"), "10", "5");
        expectDone(d->save());
        // No separate approval step follows, yet the privileged edit test expects to read this
        // receipt as approved.
        expectDone(d->print());
        receipt = d->header().InOutRecnum;
        number = d->header().InOutNo;
    }

    static void trigger(QWidget& form, const char* action)
    {
        // The action is found by its object name, so a renamed one shows up only at run time. The
        // assertion ends this helper alone; the calling test goes on.
        auto* a = form.findChild<QAction*>(QLatin1String(action));
        ASSERT_NE(a, nullptr) << action;
        a->trigger();
        QApplication::processEvents();
    }

    QStringList log;
    int receipt = 0;
    QString number;
};

TEST_F(PurchaseCorrectionFormsTest, PriceChangeIsLookedUpRepricedAndSaved)
{
    EXPECT_TRUE(HasLauncher(QStringLiteral("ShowPurchasePriceChange")));
    TFrmCGChangePrice f;
    open(f);
    EXPECT_TRUE(log.contains(u("采购调价/进入采购调价")));
    EXPECT_FALSE(f.BtnEditSave->isEnabled());
    // The unknown number comes first to show that a failed lookup leaves the form usable: the same
    // form must load the real receipt next.
    f.InOutNoCode->setText(QStringLiteral("NOPE"));
    f.BtnChaxun->click();
    EXPECT_EQ(messages->last(), purchasetext::NotFoundOrRepriced);

    f.InOutNoCode->setText(number);
    f.BtnChaxun->click();
    EXPECT_EQ(f.InOutNo->text(), number);
    EXPECT_EQ(f.CMBClientID->currentId(), Supplier);
    ASSERT_EQ(f.RzDBGrid1->model()->rowCount(), 1);
    EXPECT_TRUE(f.BtnEditSave->isEnabled());
    EXPECT_EQ(f.SPMoneys->text(), u("原金额：50.00"));

    trigger(f, "BtnEditSave");
    EXPECT_EQ(messages->last(), purchasetext::NoPriceChanged);

    // the new price typed into its column
    auto* grid = f.RzDBGrid1;
    // The column is reached from its field name through the grid's position and section, so the
    // test does not depend on the column order.
    const QModelIndex price = grid->model()->index(0, grid->sectionOfPosition(grid->positionOfField(QStringLiteral("SalePrice"))));
    ASSERT_TRUE(grid->model()->setData(price, QStringLiteral("5.5")));
    // The total must follow the edit before anything is saved: 10 × 5.5 = 55.00.
    EXPECT_EQ(f.SPChangeMoneys->text(), u("调价金额：55.00"));
    trigger(f, "BtnEditSave");
    EXPECT_EQ(messages->last(), purchasetext::PriceChangeOk);
    EXPECT_FALSE(f.isVisible());
    // The price change is a document of its own, type 13, tied to the receipt by TuiInOutRecnum.
    // Its DJMoneys holds the difference, 55 − 50 = 5, not the new total.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM StoreGoodsInOut WHERE InOutType = 13 AND TuiInOutRecnum = :r AND DJMoneys = 5"),
                    {{QStringLiteral(":r"), receipt}}),
              1);
    EXPECT_TRUE(log.contains(u("采购调价/退出采购调价")));
}

TEST_F(PurchaseCorrectionFormsTest, PrivilegedEditChangesTheSupplier)
{
    EXPECT_TRUE(HasLauncher(QStringLiteral("ShowPurchasePrivilegedEdit")));
    TFrmCaigouUpdate f;
    // The document is given before the form is opened, so both number fields are expected to be
    // filled without a lookup.
    f.openDocument(receipt, 0);
    open(f);
    EXPECT_TRUE(log.contains(u("采购特权修改/进入采购特权修改")));
    EXPECT_EQ(f.InOutNo->text(), number);
    EXPECT_EQ(f.InOutNoCode->text(), number);
    EXPECT_TRUE(f.BtnEditSave->isEnabled());
    EXPECT_EQ(f.SPState->text(), u("单据状态：单据已审核"));
    EXPECT_FALSE(f.SonghuoDate->isEnabled());

    // Both the selection and the edit text are cleared, so that neither an id nor a leftover name
    // can stand for a supplier.
    f.CMBClientID->setCurrentIndex(-1);
    f.CMBClientID->setEditText(QString());
    trigger(f, "BtnEditSave");
    EXPECT_EQ(messages->last(), purchasetext::NoSupplier);
    EXPECT_TRUE(f.isVisible());

    f.CMBClientID->setCurrentIndex(f.CMBClientID->indexOfId(22));
    trigger(f, "BtnEditSave");
    EXPECT_EQ(messages->last(), purchasetext::PrivilegedEditOk);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(doc(receipt, "ClientID").toInt(), 22);
    // The header alone is not enough: the receipt's row in the partner ledger has to be under the
    // new supplier too, and exactly once.
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM ClientYewu WHERE InOutRecnum = :r AND ClientID = 22"),
                    {{QStringLiteral(":r"), receipt}}),
              1);
}

} // namespace
