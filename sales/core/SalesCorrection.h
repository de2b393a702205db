// Corrections of sales documents after they were printed, without widgets: two engines on
// the shared document core, each adapted for its form by a small model
// (SalesCorrectionModels.h).
//
// SalesPrivilegedEdit ("销售特权修改"): a sale or return in any state gets another customer,
// department, salesmen, contact, delivery request, invoice number, introducer, note, amount
// received and line notes. Goods, quantities, prices, state and number stay. A change of
// customer carries the document's ledger rows and receipts along, in the same transaction as
// the header; the parts of a batch split change customer with their family, and the returns
// taken from a sale (or from its family) with the sale. A change of salesmen works the lines'
// commissions out again for the new salesmen, as the save works them out.
//
//   SalesPrivilegedEdit edit(ws);
//   const Result<int> found = edit.find(number);
//   if (!found) return showStep(found.refusal());
//   edit.load(*found);
//   edit.header().ClientID = …;
//   if (StepResult r = edit.save(); !r) showStep(r);   // DbError: "特权修改出错！"
//
// SalesBatchSplit ("分批单"): a printed, unapproved sale becomes two new sales documents,
// this batch (本次) with the quantities typed per line and the remainder (剩余) with the
// rest; the sale stays as their superseded source (bits 8 and 16) and the parts carry
// bit 32. Each part's line keeps its sale line's prices, cost and commission per unit. The
// parts are numbered after the family's base number: base-(n+1) and base-(n+2), n the
// highest sub-number issued so far.
//
//   SalesBatchSplit split(ws);
//   const Result<int> found = split.find(number);   …   split.load(*found);
//   split.lines().setValue(row, "BCAmount", …);
//   split.batch().StoreID = …;                       // the parts start as the sale is
//   if (StepResult r = split.save(); r) → split.newNumbers()
#pragma once

#include "StockDocument.h"

#include "core/Currency.h"
#include "core/Step.h"
#include "db/DataSet.h"
#include "docs/DocumentEngine.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

namespace sales {

// ---------------------------------------------------------------- privileged edit

// The columns every document has (customer, department, salesman, contact, note, the marks)
// and those of a sale that the edit corrects.
struct PrivilegedEditHeader : DocumentHeader {
    int InOutRecnum = 0;
    int InOutType = 0;
    QString SellMan2;            // a staff code; empty: none
    QString Invoice, Introducer;
    bool needsDelivery = false;  // "需送货"
    QDateTime SonghuoDate;       // kept only with needsDelivery
    // "实收金额": nullopt (an empty box) stores the lines' total.
    std::optional<Currency> ReceMoneys;
};

class SalesPrivilegedEdit : public DocumentEngine {
    Q_OBJECT
public:
    explicit SalesPrivilegedEdit(Workstation env, QObject* parent = nullptr);
    ~SalesPrivilegedEdit() override;

    // A sale or return of that number, not superseded by a batch split, within the
    // workstation's scopes (and the operator's own, under "own records only"): its record,
    // or the refusal "该单号不存在！".
    Result<int> find(const QString& number) const;
    // Reads the header and the lines of a sale or return; false when there is none.
    bool load(int InOutRecnum) override;
    // Nothing loaded: an empty header dated date.
    void startNew(const QDateTime& date = QDateTime()) override;

    PrivilegedEditHeader& header() { return header_; }
    const PrivilegedEditHeader& header() const { return header_; }
    // MXRecNum, goods columns, Amount, SalePrice, Discount, OldSalePrice, Notes and the
    // computed Moneys; only Notes is typed into.
    DataSet& lines() { return *lines_; }
    DocTotals totals() const;

    // Writes the header and the line notes in one transaction; with another customer the
    // document's ledger rows and receipts follow it. A part of a batch split changes customer
    // with its whole family (the sale it was split from, which keeps the posting made at print
    // and the receipts, and every other part): each of them and its ledger rows and receipts
    // take the new customer, so that the ledger stays what the documents say; alsoChanged()
    // then names the others that changed. Other salesmen of a part are the whole family's in
    // the same way: every sale of the family takes them and its lines' commission is worked
    // out for them, as the edited part's is (salesmenChanged() names the others). The returns taken from the sale or from any sale of
    // its family (TuiInOutNo) are the sale's customer's too: each of them with its ledger rows
    // and receipts takes the sale's customer in the same transaction (returnsChanged() names
    // those whose customer changed), and a return's own customer is not changed to another
    // than its sale's. Refusals: "请选择销售人员!", "请选择门店!", "该单号不存在！" (deleted
    // meanwhile), "该单已被其他操作员修改…" (the document, a line note or the change count
    // moved since it was loaded: another edit, the move of its family or its sale's returns,
    // a save of the unprinted document), a salesman deleted meanwhile ("销售人员“…”已不存在…"),
    // "同一分批的单据… 不在你的管辖范围内…" (a member of the family outside the
    // workstation's scopes, for a customer or a salesmen change), "该单的退货单… 不在你的管辖范围内…" (likewise a return),
    // "该退货单随销售单…的门店…" (a return moved away from its sale's customer). Throws
    // DbError after the rollback.
    StepResult save() override;
    // The other documents of the split family whose customer the last save changed.
    const QStringList& alsoChanged() const { return alsoChanged_; }
    // The returns whose customer the last save changed with their sale's.
    const QStringList& returnsChanged() const { return returnsChanged_; }
    // The other documents of the split family whose salesmen (and their lines' commission)
    // the last save changed with the edited part's.
    const QStringList& salesmenChanged() const { return salesmenChanged_; }

    // ---- as the document core sees it
    QString caption() const override;
    lifecycle::KindRights rights() const override;
    bool approvesInForm() const override { return false; }
    int documentId() const override { return header_.InOutRecnum; }
    DocumentHeader& baseHeader() override { return header_; }
    const DocumentHeader& baseHeader() const override { return header_; }
    DataSet* lineList() override { return lines_.get(); }
    DocTotals lineTotals() const override { return totals(); }

private:
    PrivilegedEditHeader header_;
    std::unique_ptr<DataSet> lines_;
    QStringList alsoChanged_;
    QStringList returnsChanged_;
    QStringList salesmenChanged_;
    QString shown_;   // the document as the form read it (correctionState)
};

// ---------------------------------------------------------------- batch split

// The sale being split, as the form shows it.
struct SplitSource : DocumentHeader {
    int InOutRecnum = 0;
    QString SellMan2;
    int YewuFlag = 0;
    QDateTime SonghuoDate;
    Currency DJMoneys;
};

// What the operator chose for one of the two new documents.
struct SplitPartInput {
    int StoreID = 0;             // 0: none chosen
    bool needsDelivery = false;
    QDateTime SonghuoDate;       // kept only with needsDelivery
    QString Note;
};

class SalesBatchSplit : public DocumentEngine {
    Q_OBJECT
public:
    explicit SalesBatchSplit(Workstation env, QObject* parent = nullptr);
    ~SalesBatchSplit() override;

    // A printed, unapproved sale of that number that is no superseded source, within the
    // workstation's scopes: its record, or the refusal "该单号不存在或已经分批！".
    Result<int> find(const QString& number) const;
    // Reads the sale and its lines with their batch quantities (BCAmount); both parts start
    // with the sale's warehouse, delivery and note. False when there is no such sale.
    bool load(int InOutRecnum) override;
    void startNew(const QDateTime& date = QDateTime()) override;

    const SplitSource& source() const { return source_; }
    // SelfCode … GoodsState, Amount, SalePrice, Discount, OldSalePrice, CBPrice, BCAmount,
    // Notes, GoodsCode and the computed Moneys; BCAmount and Notes are typed into.
    DataSet& lines() { return *lines_; }
    DocTotals totals() const;
    // This batch and the remainder, as the operator chose them.
    SplitPartInput& batch() { return batch_; }
    SplitPartInput& rest() { return rest_; }

    // Writes both parts and supersedes the sale in one transaction. Refusals, nothing
    // written: "请选择本次库房！", "请选择剩余库房！", "本次分批数量不能为0！", a batch quantity
    // below 0 or above the line's quantity, a batch that takes every line whole (nothing
    // would remain), "该单已审核，不能再分批操作!" and "该单号不存在或已经分批！" from the
    // locked sale, "该单已被其他操作员修改…" when the sale or a line's note changed since it
    // was loaded (a privileged edit). Throws DbError after the rollback.
    StepResult save() override;
    StepResult save(const SplitPartInput& batch, const SplitPartInput& rest);
    // The numbers of the two parts the last save wrote (this batch first).
    const QStringList& newNumbers() const { return newNumbers_; }

    // The family a number belongs to: the text before its first "-".
    static QString familyBase(const QString& number);

    // ---- as the document core sees it
    QString caption() const override;
    lifecycle::KindRights rights() const override;
    bool approvesInForm() const override { return false; }
    int documentId() const override { return source_.InOutRecnum; }
    DocumentHeader& baseHeader() override { return source_; }
    const DocumentHeader& baseHeader() const override { return source_; }
    DataSet* lineList() override { return lines_.get(); }
    DocTotals lineTotals() const override { return totals(); }

private:
    int insertPart(const SplitPartInput& part, const QString& number, Currency amount);
    void insertLine(int part, int row, Currency amount);

    SplitSource source_;
    SplitPartInput batch_, rest_;
    std::unique_ptr<DataSet> lines_;
    QStringList newNumbers_;
    QString shown_;   // the sale as the form read it (correctionState)
};

} // namespace sales
