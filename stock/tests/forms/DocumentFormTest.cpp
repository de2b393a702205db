// The other stock-out and stock-in forms on the document-form base: their main paths through
// the real widgets, the refusals of bad input, rights checked again in the handlers, the
// unsaved question, and a document printed on another workstation meanwhile.
#include "StockFormsFixture.h"

#include "FrmInStoreInfo.h"
#include "FrmOutStoreInfo.h"
#include "FrmStoreInDetail.h"
#include "FrmStoreOutDetail.h"
#include "StockDocument.h"
#include "ui/CodeLookupEdit.h"
#include "ui/DateEdit.h"
#include "ui/MoneyEdit.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Types a line into an open line dialog and presses "保存|关闭".
void typeLine(TFrmStoreInDetail* d, const QString& code, const QString& qty, const QString& price,
              const QString& state = u("成品"))
{
    d->EDSelfCode->setText(code);
    d->EDSelfCode->lookUp();
    d->GoodsState->setEditText(state);
    d->EDAmount->setText(qty);
    if (!price.isNull()) d->EDSalePrice->setText(price);
    d->BtnSave->click();
}

} // namespace

class DocumentFormTest : public StockFormsTest {
protected:
    // The header an operator fills: warehouse, person responsible, partner.
    void fillHeader(TFrmOutStoreInfo& f)
    {
        choose(f.CMBStore, store);
        chooseCode(f.CMBSellMan, QString::fromLatin1(Keeper));
        choose(f.CMBClientID, customer);
    }
    // A line through the form's line menu and the stock-out line dialog.
    void addOutLine(TFrmOutStoreInfo& f, const QString& code, const QString& qty, const QString& price)
    {
        testsupport::ModalScript script;
        onModal<TFrmStoreOutDetail>(script, [&](TFrmStoreOutDetail* d) { typeLine(d, code, qty, price); });
        trigger(f, "N1");
        EXPECT_EQ(script.unexpected(), 0);
    }
    int flagsOf(int recnum)
    {
        return scalar(QStringLiteral("SELECT InOutFlags FROM StoreGoodsInOut WHERE InOutRecnum = :r"), {{QStringLiteral(":r"), recnum}}).toInt();
    }
};

TEST_F(DocumentFormTest, OtherStockOutIsEnteredSavedPrintedAndApproved)
{
    loginAdmin();
    TFrmOutStoreInfo f;
    open(f);
    EXPECT_TRUE(log.contains(u("其他出库单/进出其他出库单")));
    // a new document in the editing state
    EXPECT_TRUE(f.isEditing());
    EXPECT_TRUE(enabled(f, "BtnSave"));
    EXPECT_FALSE(enabled(f, "BtnAdd"));
    EXPECT_FALSE(enabled(f, "BtnPrint"));
    EXPECT_TRUE(f.InOutNo->isReadOnly());

    fillHeader(f);
    testsupport::ModalScript script;
    onModal<TFrmStoreOutDetail>(script, [&](TFrmStoreOutDetail* d) {
        EXPECT_EQ(d->caption(), u("其他出库明细添加"));
        d->EDSelfCode->setText(QStringLiteral("B01"));
        d->EDSelfCode->lookUp();
        EXPECT_EQ(d->GoodsName->text(), u("标准砖"));
        EXPECT_EQ(d->EDSalePrice->value().value(), Currency::parse(QStringLiteral("0.5")).value());   // the list price
        EXPECT_EQ(d->LabelStock->text(), QStringLiteral("100"));
        EXPECT_EQ(d->LabelOpen->text(), QStringLiteral("100"));
        d->EDAmount->setText(QStringLiteral("10"));
        d->EDSalePrice->setText(QStringLiteral("8"));
        d->BtnSave->click();
    });
    trigger(f, "N1");
    EXPECT_EQ(script.unexpected(), 0);
    EXPECT_EQ(f.doc().lines().recordCount(), 1);
    EXPECT_EQ(f.SPrercod->text(), u("合计：1"));
    EXPECT_EQ(f.SPMoneys->text(), u("金额：80.00"));

    trigger(f, "BtnSave");
    EXPECT_EQ(messages->last(), stocktext::SaveOk);
    EXPECT_FALSE(f.isEditing());
    EXPECT_FALSE(f.InOutNo->text().isEmpty());
    const int recnum = f.doc().header().InOutRecnum;
    ASSERT_GT(recnum, 0);
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM StoreGoodsInOutDetail WHERE InOutRecnum = :r AND Amount = 10"),
                    {{QStringLiteral(":r"), recnum}}),
              1);
    EXPECT_TRUE(enabled(f, "BtnPrint"));

    trigger(f, "BtnPrint");
    EXPECT_EQ(prints, 1);
    EXPECT_EQ(flagsOf(recnum) & 2, 2);
    EXPECT_EQ(f.SPState->text(), u("单据状态：单据已打印未审核"));
    EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM ClientYewu WHERE InOutRecnum = :r AND DataType = '其他出库货款'"),
                    {{QStringLiteral(":r"), recnum}}),
              1);

    trigger(f, "BtnCheck");
    EXPECT_EQ(messages->last(), stocktext::ApproveOk);
    EXPECT_EQ(flagsOf(recnum) & 4, 4);
    EXPECT_EQ(stockOf(brick), QStringLiteral("90"));
    EXPECT_EQ(f.SPState->text(), u("单据状态：单据已审核"));

    f.close();
    EXPECT_TRUE(log.contains(u("其他出库单/退出其他出库单")));
}
