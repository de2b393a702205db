// Corrections of sales documents after they were printed, without widgets.
//
// SalesPrivilegedEdit ("销售特权修改"): a sale or return in any state gets another customer,
// department, salesmen, contact, delivery request, invoice number, introducer, note, amount
// received and line notes. Goods, quantities, prices, commissions, state and number stay.
// A change of customer carries the document's ledger rows and receipts along, in the same
// transaction as the header.
//
//   SalesPrivilegedEdit edit;
//   int rec = 0;
//   if (StepResult r = edit.find(number, rec); !r) { showStep(r); return; }
//   edit.load(rec);
//   edit.header().ClientID = …;
//   if (StepResult r = edit.save(); !r) showStep(r);   // DbError: "特权修改出错！"
//
// SalesBatchSplit ("分批单"): a printed, unapproved sale becomes two new sales documents,
// this batch (本次) with the quantities typed per line and the remainder (剩余) with the
// rest; the sale stays as their superseded source (bits 8 and 16) and the parts carry
// bit 32. The parts are numbered after the family's base number: base-(n+1) and base-(n+2),
// n the highest sub-number issued so far.
//
//   SalesBatchSplit split;
//   if (StepResult r = split.find(number, rec); !r) …;
//   split.load(rec);
//   split.lines().setValue(row, "BCAmount", …);
//   if (StepResult r = split.save(batch, rest); r) → split.newNumbers()
#pragma once

#include "StockDocument.h"

#include "core/Currency.h"
#include "core/Step.h"
#include "db/DataSet.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

namespace sales {

// "单据已审核", "单据已打印未审核" or "单据未打印未审核" from the approval and print dates.
QString SalesStateText(const QDateTime& PrintDate, const QDateTime& CheckDate);

// ---------------------------------------------------------------- privileged edit

struct PrivilegedEditHeader {
    int InOutRecnum = 0;
    int InOutType = 0;
    int InOutFlags = 0;
    QString InOutNo;
    QDateTime InOutDate;
    int ClientID = 0;            // 0: none chosen
    int DepartID = 0;            // 0: none (written as NULL)
    QString SellMan, SellMan2;   // staff codes; SellMan2 empty: none
    QString UserName, UserTele, UserAddress, Invoice, Introducer, Note;
    bool needsDelivery = false;  // "需送货"
    QDateTime SonghuoDate;       // kept only with needsDelivery
    // "实收金额": nullopt (an empty box) stores the lines' total.
    std::optional<Currency> ReceMoneys;
    QString ZDMan;
    QDateTime PrintDate, CheckDate;
};

struct SalesLineTotals {
    int count = 0;
    Currency quantity;
    Currency money;
};

class SalesPrivilegedEdit {
public:
    explicit SalesPrivilegedEdit(Workstation env);

    // A sale or return of that number, not superseded by a batch split, within the
    // operator's scopes (and his own, under "own records only"): its record number, or
    // "该单号不存在！".
    StepResult find(const QString& number, int& InOutRecnum) const;
    // Reads the header and the lines of a sale or return; false when there is none.
    bool load(int InOutRecnum);
    bool isLoaded() const { return header_.InOutRecnum > 0; }

    PrivilegedEditHeader& header() { return header_; }
    const PrivilegedEditHeader& header() const { return header_; }
    // MXRecNum, goods columns, Amount, SalePrice, Discount, OldSalePrice, Notes and the
    // computed Moneys; only Notes is typed into.
    DataSet& lines() { return *lines_; }
    SalesLineTotals totals() const;
    // The customer the document had when it was read.
    int loadedClient() const { return loadedClient_; }

    // Writes the header and the line notes in one transaction; with another customer the
    // document's ledger rows and receipts follow it. Refusals: "请选择销售人员!",
    // "请选择门店!", "该单号不存在！" (deleted meanwhile). Throws DbError after the rollback.
    StepResult save();

private:
    Connection& db() const { return *env_.db; }

    Workstation env_;
    PrivilegedEditHeader header_;
    std::unique_ptr<DataSet> lines_;
    int loadedClient_ = 0;
};

// ---------------------------------------------------------------- batch split

// The sale being split, as the form shows it.
struct SplitSource {
    int InOutRecnum = 0;
    QString InOutNo;
    int InOutFlags = 0;
    QDateTime InOutDate;
    int StoreID = 0, ClientID = 0, DepartID = 0;
    QString SellMan, SellMan2, UserName, UserTele, UserAddress, Note;
    int YewuFlag = 0;
    QDateTime SonghuoDate;
    Currency DJMoneys;
    QString ZDMan;
    QDateTime PrintDate, CheckDate;
};

// What the operator chose for one of the two new documents.
struct SplitPartInput {
    int StoreID = 0;             // 0: none chosen
    bool needsDelivery = false;
    QDateTime SonghuoDate;       // kept only with needsDelivery
    QString Note;
};

class SalesBatchSplit {
public:
    explicit SalesBatchSplit(Workstation env);

    // A printed, unapproved sale of that number that is no superseded source, within the
    // operator's scopes: its record number, or "该单号不存在或已经分批！".
    StepResult find(const QString& number, int& InOutRecnum) const;
    // Reads the sale and its lines with their batch quantities (BCAmount); false when there
    // is no such sale.
    bool load(int InOutRecnum);
    bool isLoaded() const { return source_.InOutRecnum > 0; }
    const SplitSource& source() const { return source_; }
    // SelfCode … GoodsState, Amount, SalePrice, Discount, OldSalePrice, CBPrice, BCAmount,
    // Notes, GoodsCode and the computed Moneys; BCAmount and Notes are typed into.
    DataSet& lines() { return *lines_; }
    SalesLineTotals totals() const;

    // Writes both parts and supersedes the sale in one transaction. Refusals, nothing
    // written: "请选择本次库房！", "请选择剩余库房！", "本次分批数量不能为0！", a batch quantity
    // below 0 or above the line's quantity, a batch that takes every line whole (nothing
    // would remain), "该单已审核，不能再分批操作!" and "该单号不存在或已经分批！" from the
    // locked sale. Throws DbError after the rollback.
    StepResult save(const SplitPartInput& batch, const SplitPartInput& rest);
    // The numbers of the two parts the last save wrote (this batch first).
    const QStringList& newNumbers() const { return newNumbers_; }

    // The family a number belongs to: the text before its first "-".
    static QString familyBase(const QString& number);

private:
    Connection& db() const { return *env_.db; }
    int insertPart(const SplitPartInput& part, const QString& number, int flags, Currency amount);
    void insertLine(int part, int row, Currency amount);

    Workstation env_;
    SplitSource source_;
    std::unique_ptr<DataSet> lines_;
    QStringList newNumbers_;
};

} // namespace sales
