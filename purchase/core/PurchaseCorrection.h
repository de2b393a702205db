// Corrections of purchase documents after the fact: two engines on the shared document
// core, each adapted for its form by a small model (PurchaseCorrectionModels.h).
//
// The price change (采购调价, PurchasePriceChange) reprices an approved purchase receipt or
// return once. It never touches the approved document: it writes a stock document of its
// own (type 13, numbering kind 41) that takes every repriced line back out at the old price
// and in again at the new one (MXFlag 0 and 1, each with the other price in CBPrice), so
// stock quantities stay and only the value moves. The change is born printed and approved
// with the source's flags, posts its difference to the supplier's ledger ("采购调价货款"),
// may open the purchase payment (system parameter 22) and marks the source repriced
// (ChangePriceDate, ChangePriceMan), all in the one transaction of its save; a source
// repriced meanwhile by another workstation is refused ("该单已经被其他人调价!") with
// nothing written.
//
// The privileged edit (采购特权修改, PurchasePrivilegedEdit) corrects the header and the line
// notes of a purchase receipt or return whatever its state, never its goods, quantities,
// prices or flags. A change of supplier moves, in the same transaction as the header, the
// supplier's ledger rows (ClientYewu) and money rows (FinSyInfo) of the document and of its
// price change, and the price change's header: rows are found by the record of their
// document and their purchase kind, so another document under the same number keeps its
// own; the receipt's returns go with it, each with its own rows. The save is logged with
// the old and the new values.
//
//   PurchasePrivilegedEdit edit(ws);
//   const Result<int> found = edit.find(number);
//   if (!found) return showStep(found.refusal());
//   edit.load(*found);
//   edit.header().ClientID = …;
//   if (StepResult r = edit.save(); !r) showStep(r);   // DbError: "特权修改出错！"
#pragma once

#include "StockDocument.h"
#include "StockKind.h"
#include "docs/DocumentEngine.h"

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

// ---------------------------------------------------------------- price change

// The price change of one source: the source as it is stored (its header shown, not taken:
// only the note is the operator's) and its lines with the old quantity and price beside the
// quantity and price to change to (Amount, SalePrice and Notes are typed).
class PurchasePriceChange : public DocumentEngine {
    Q_OBJECT
public:
    explicit PurchasePriceChange(Workstation env, QObject* parent = nullptr);
    ~PurchasePriceChange() override;

    // The approved, not yet repriced purchase receipt or return of that number within the
    // workstation's scopes (and own records, where they apply): its record, or the refusal
    // "该单号不存在或已经调过价！". Throws DbError.
    Result<int> find(const QString& number) const;
    // Reads a purchase receipt or return in any state (the save tests it); false otherwise.
    bool load(int InOutRecnum) override;
    void startNew(const QDateTime& date = QDateTime()) override;

    // The source's header; its Note is the note of the change.
    DocumentHeader& header() { return source_; }
    const DocumentHeader& header() const { return source_; }
    DataSet& lines() { return *lines_; }
    // Lines, Σ OldAmount, Σ OldAmount × OldSalePrice, Σ Amount, Σ Amount × SalePrice.
    struct Totals {
        int count = 0;
        Currency oldQuantity, oldMoney, quantity, money;
    };
    const Totals& totals() const { return totals_; }

    // The loaded source (0: none) and, after the save, the price change written.
    int sourceId() const { return sourceId_; }
    int changeId() const { return changeId_; }
    const QString& changeNumber() const { return changeNo_; }

    // 调价保存. Refusals: no right, "该单已经被其他人调价!" (not approved or repriced by now),
    // the source corrected since the form read it (its supplier, department, warehouse,
    // person or contact, or any privileged edit: "单据…已被其他操作员修改，请重新查询后再调价！"),
    // "请更改价格后才能保存！", and the line checks of the stock documents. The source stays
    // locked until the change commits. Throws DbError after the rollback.
    StepResult save() override;

    // ---- as the document core sees it
    QString caption() const override;
    lifecycle::KindRights rights() const override;
    bool approvesInForm() const override { return false; }
    int documentId() const override { return sourceId_; }
    DocumentHeader& baseHeader() override { return source_; }
    const DocumentHeader& baseHeader() const override { return source_; }
    DataSet* lineList() override { return lines_.get(); }
    DocTotals lineTotals() const override;

private:
    void recalc();
    void lineChanged(const QModelIndex& from, const QModelIndex& to);

    DocumentHeader source_;
    QString shown_;   // the source as the form read it (stock::correctionState)
    std::unique_ptr<DataSet> lines_;
    QString changeNo_;
    int sourceId_ = 0;
    int changeId_ = 0;
    Totals totals_;
    bool recalculating_ = false;
};

// ---------------------------------------------------------------- privileged edit

// The columns every document has and the pick-up request the edit corrects.
struct PurchaseEditHeader : DocumentHeader {
    bool needsPickUp = false;    // "需拉货": bit 1 of YewuFlag
    QDateTime SonghuoDate;       // the pick-up date, kept only with needsPickUp
};

class PurchasePrivilegedEdit : public DocumentEngine {
    Q_OBJECT
public:
    explicit PurchasePrivilegedEdit(Workstation env, QObject* parent = nullptr);
    ~PurchasePrivilegedEdit() override;

    // Any purchase receipt or return of that number within the workstation's scopes (and
    // own records): its record, or the refusal "该单号不存在！". Throws DbError.
    Result<int> find(const QString& number) const;
    // Reads a purchase receipt or return in any state; false for any other document.
    bool load(int InOutRecnum) override;
    void startNew(const QDateTime& date = QDateTime()) override;

    PurchaseEditHeader& header() { return header_; }
    const PurchaseEditHeader& header() const { return header_; }
    // The goods columns, Amount, SalePrice and the computed Moneys; only Notes is typed.
    DataSet& lines() { return *lines_; }
    DocTotals totals() const { return totals_; }

    // 修改保存. Refusals: no right, "请选择责任人！", "请选择供应商!", "该单号不存在！" (gone
    // meanwhile), "该单已被其他操作员修改…" (the document, a line note or the change count moved
    // since it was loaded), a person responsible deleted meanwhile ("责任人“…”已不存在…"); a
    // receipt's return outside the workstation's scopes ("该单的退货单…不在你的管辖范围内…"), a
    // return's supplier other than its receipt's ("该退货单随采购单…"). The returns taken from a
    // receipt (TuiInOutNo) follow its supplier in the same transaction, each with its ledger
    // and money rows and its price change. Throws DbError after the rollback.
    StepResult save() override;

    // ---- as the document core sees it
    QString caption() const override;
    lifecycle::KindRights rights() const override;
    bool approvesInForm() const override { return false; }
    int documentId() const override { return id_; }
    DocumentHeader& baseHeader() override { return header_; }
    const DocumentHeader& baseHeader() const override { return header_; }
    DataSet* lineList() override { return lines_.get(); }
    DocTotals lineTotals() const override { return totals_; }

private:
    PurchaseEditHeader header_;
    std::unique_ptr<DataSet> lines_;
    int id_ = 0;
    DocTotals totals_;
    QString shown_;   // the document as the form read it (correctionState)
};

} // namespace purchase
