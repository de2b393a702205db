// Corrections of purchase documents after the fact.
//
// The price change (采购调价) reprices an approved purchase receipt or return once. It never
// touches the approved document: it writes a stock document of its own (type 13, numbering
// kind 41) that takes every repriced line back out at the old price and in again at the new
// one (MXFlag 0 and 1, each with the other price in CBPrice), so stock quantities stay and
// only the value moves. The change is born printed and approved with the source's flags,
// posts its difference to the supplier's ledger ("采购调价货款"), may open the purchase
// payment (system parameter 22) and marks the source repriced (ChangePriceDate,
// ChangePriceMan), all in the one transaction of its save; a source repriced meanwhile by
// another workstation is refused ("该单已经被其他人调价!") with nothing written.
//
// The privileged edit (采购特权修改) corrects the header and the line notes of a purchase
// receipt or return whatever its state, never its goods, quantities, prices or flags. A
// change of supplier moves, in the same transaction as the header, the supplier's ledger
// rows (ClientYewu) and money rows (FinSyInfo) of the document and of its price change,
// and the price change's header: rows are found by the record of their document and their
// purchase kind, so another document under the same number keeps its own. The save is
// logged with the old and the new values.
#pragma once

#include "StockDocument.h"
#include "StockKind.h"
#include "docs/DocumentModel.h"

#include <memory>

namespace purchase {

// Header column of the price change: the record of the receipt or return it reprices.
namespace purchasecol {
inline const QString TuiInOutRecnum = QStringLiteral("TuiInOutRecnum");
} // namespace purchasecol

// "采购调价单": type 13, numbering kind 41; lines come in pairs (MXFlag 0: − quantity at the
// old price, CBPrice the new; MXFlag 1: + quantity at the new price, CBPrice the old). Its
// header names the source (TuiInOutNo, TuiInOutRecnum); the source's record travels in the
// header's extra values. The kind's own work at save stamps it printed and approved, marks
// the source, posts the difference and opens the payment.
class PurchasePriceChangeKind : public stock::StockKind {
public:
    static const PurchasePriceChangeKind& instance();

    int inOutType() const override;
    int numberingKind() const override;
    QString caption() const override;
    QString numberLabel() const override;
    int startFlags() const override { return 0; }
    bool costsLines() const override { return false; }
    bool saveStockTest() const override { return false; }
    bool approvalStockTest() const override { return false; }
    QString postingText() const override;
    QStringList headerColumns() const override;
    // Only the lines are asked for: warehouse, person and supplier are the source's.
    StepResult checkHeader(const stock::StockDocument& doc) const override;
    QVector<FieldDef> extraLineFields() const override;
    QStringList lineColumns() const override;
    // A line without its pair flag is the old-price half (0).
    void lineValues(stock::StepContext& ctx, int row, stock::LineValues& line) const override;
    StepResult saved(stock::StepContext& ctx) const override;
};

// The approved, not yet repriced purchase receipt or return of that number within the
// operator's scopes (and own records, where they apply); 0 when there is none
// ("该单号不存在或已经调过价！"). Throws DbError.
int FindRepriceableDocument(const Workstation& ws, const QString& number);
// Any purchase receipt or return of that number within the operator's scopes (and own
// records); 0 when there is none ("该单号不存在！"). Throws DbError.
int FindEditableDocument(const Workstation& ws, const QString& number);

// The document of the price change form: the source as it is stored (its header shown, not
// taken: only the note is typed) and its lines with the old quantity and price beside the
// quantity and price to change to (Amount, SalePrice, Notes are typed in the grid).
class PurchasePriceChangeModel : public DocumentModel {
    Q_OBJECT
public:
    explicit PurchasePriceChangeModel(Workstation env, QObject* parent = nullptr);
    ~PurchasePriceChangeModel() override;

    // The loaded source (0: none) and, after the save, the price change written.
    int sourceId() const { return sourceId_; }
    int changeId() const { return changeId_; }

    // Totals of the status panes: lines, Σ OldAmount, Σ OldAmount × OldSalePrice,
    // Σ Amount, Σ Amount × SalePrice.
    struct Totals {
        int count = 0;
        Currency oldQuantity, oldMoney, quantity, money;
    };
    Totals priceTotals() const { return totals_; }

    QString caption() const override;
    QString keyField() const override;
    int documentId() const override;
    QString documentNumber() const override;

    QVector<FieldDef> headerFields() const override;
    QVariant headerValue(const QString& field) const override;
    void setHeaderValue(const QString& field, const QVariant& value) override;

    DataSet* lineList() override { return lines_.get(); }
    DocTotals totals() const override;
    void clearLines() override {}

    DocState state() const override;
    QString stateText() const override;
    QString makerName() const override;
    DocCommands commands(bool editing) const override;
    Right rightOf(DocStep step) const override;

    void startNew(const QDateTime& date = QDateTime()) override;
    // Loads a purchase receipt or return (any state: the save tests it); false otherwise.
    bool load(int documentId) override;

    // 调价保存. Refusals: no right, "该单已经被其他人调价!" (not approved or repriced by now),
    // "请更改价格后才能保存！", and the line checks of the stock documents.
    StepResult save() override;

    QString doneText(DocStep step) const override;
    QString failedText(DocStep step) const override;

private:
    void recalc();
    void lineChanged(const QModelIndex& from, const QModelIndex& to);

    Workstation env_;
    std::unique_ptr<DataSet> lines_;
    std::unique_ptr<DataSet> source_;   // the source's header row
    QString note_;
    QString changeNo_;
    int sourceId_ = 0;
    int changeId_ = 0;
    Totals totals_;
    bool recalculating_ = false;
};

// The document of the privileged edit: header values of StoreGoodsInOut (InOutNo,
// InOutDate, ClientID, DepartID, SellMan, UserName, UserTele, YewuFlag, SonghuoDate,
// UserAddress, Note, and the shown StoreID) and the lines, of which only Notes is typed.
class PurchaseEditModel : public DocumentModel {
    Q_OBJECT
public:
    explicit PurchaseEditModel(Workstation env, QObject* parent = nullptr);
    ~PurchaseEditModel() override;

    QString caption() const override;
    QString keyField() const override;
    int documentId() const override { return id_; }
    QString documentNumber() const override;

    QVector<FieldDef> headerFields() const override;
    QVariant headerValue(const QString& field) const override;
    void setHeaderValue(const QString& field, const QVariant& value) override;

    DataSet* lineList() override { return lines_.get(); }
    DocTotals totals() const override;
    void clearLines() override {}

    DocState state() const override;
    QString stateText() const override;
    QString makerName() const override;
    DocCommands commands(bool editing) const override;
    Right rightOf(DocStep step) const override;

    void startNew(const QDateTime& date = QDateTime()) override;
    // Loads a purchase receipt or return in any state; false for any other document.
    bool load(int documentId) override;

    // 修改保存. Refusals: no right, "请选择责任人！", "请选择供应商!", "该单号不存在！" (gone
    // meanwhile).
    StepResult save() override;

    QString doneText(DocStep step) const override;
    QString failedText(DocStep step) const override;

private:
    Workstation env_;
    std::unique_ptr<DataSet> header_;   // the shown values, one row
    std::unique_ptr<DataSet> lines_;
    int id_ = 0;
    int flags_ = 0;
    QString maker_;
    QString stateText_;
    DocTotals totals_;
};

} // namespace purchase
