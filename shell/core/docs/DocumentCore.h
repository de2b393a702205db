// What every document engine shares, whatever its tables (the stock documents, the orders,
// the production orders and the corrections): the header columns every document table has,
// the display state with its texts, the form's commands by the operator's rights, the line
// totals, the operation log under the kind's menu, and the forms a step asks to be opened
// once it has committed. A document's state — its marks, the version a step compares, what
// a print, an approval, a rejection or a deletion does — is its kind's life cycle's
// (LifeCycle.h), which the engine base runs (DocumentEngine.h).
//
// An engine keeps one DocumentCore (through DocumentEngine) beside its own header and lines
// and asks it wherever the kinds do not differ:
//
//   class StockDocument : public DocumentEngine {
//       DocState state() const;        // the engine base's: DocumentCore::stateOf(…)
//       …
//   };
//
// A step that would open a form of another area (the receipt after a sale is printed)
// does not: it names the form in followUp(), and the document form opens it after the
// step's transaction has committed (DocumentModel::takeFollowUps). Cancelling that form
// never undoes the step.
#pragma once

#include "DocumentModel.h"
#include "RowScope.h"
#include "Workstation.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantHash>
#include <QVector>

class DataSet;

// The state bits of the document header tables (StoreGoodsInOut, OrderInOut, MadeInfoMaster)
// where an engine states no kind of its own: printed 2, approved 4.
lifecycle::StateBits documentStateBits();

namespace doctext {
// The print step found the document changed since the print dialog opened: nothing written.
inline const QString ChangedSinceShown = QStringLiteral("该单已被其他操作员修改、打印或审核，本次没有打印，请重新打开后再打印！");
// The marks are written but the printer failed afterwards.
inline const QString MarkedButNotPrinted = QStringLiteral("单据已标记为已打印，但没有打印出来：");
inline const QString ReprintPrivileged = QStringLiteral("请用特权打印重新打印。");
} // namespace doctext

// A date box's value (a date, a date-time or none) on a date-time column: another day keeps
// the time of day before had; none is an invalid date-time.
QDateTime DateBoxValue(const QVariant& value, const QDateTime& before);

// The columns every document header table has (StoreGoodsInOut, OrderInOut, …), as the
// form's boxes hold them. An engine's header derives from it and adds its own.
struct DocumentHeader {
    QString InOutNo;
    int InOutFlags = 0;         // as last read or written
    QDateTime InOutDate;
    int StoreID = 0;            // 0: none chosen
    int ClientID = 0;           // 0: none (written as NULL)
    int DepartID = 0;           // 0: none (written as NULL)
    QString SellMan;            // the person responsible
    QString ZDMan;              // the operator who last saved it
    QString UserName, UserTele, UserAddress, Note;
    QString PrintMan, CheckMan;
    int PrintNum = 0;
    QDateTime PrintDate, CheckDate;
    // The row's version as last read or written (xmin): what a save, an approval and a
    // rejection compare, so that none of them overrules a change its operator never saw.
    QString version;
    // The kind's count of changes of a printed row (lifecycle::DocKind::changeCountColumn)
    // as last read, which an approval compares where it does not compare the version.
    int changes = 0;

    // The kind's own columns, by name without regard to case.
    QVariant extra(const QString& column) const;
    bool hasExtra(const QString& column) const;
    void setExtra(const QString& column, const QVariant& value);
    void clearExtra() { extra_.clear(); }

    // One of the columns above as a form binds it (NULL for "none"); false for any other
    // field. A date box's value on InOutDate keeps the document's time of day.
    bool value(const QString& field, QVariant& out) const;
    bool setValue(const QString& field, const QVariant& value);
    // The columns above, and the kind's own columns (extra values), from a row of the table.
    void read(const DataSet& row, const QStringList& extraColumns);

private:
    // a dozen at most, looked up by the kind's constant names: found where they stand
    qsizetype findExtra(const QString& column) const;
    QVector<std::pair<QString, QVariant>> extra_;
};

// The header's columns as its save holds them against the operator's scopes before it writes
// them (lifecycle::lockForSave); valid while the header is.
HeaderValues headerValues(const DocumentHeader& h);

// The right of a form's step among the kind's rights.
Right rightOf(const lifecycle::KindRights& rights, DocStep step);

// A form another area owns, to open after a step has committed: a launcher and its
// arguments (shell/core/Launchers.h).
struct FollowUp {
    QString launcher;
    QVariantList args;
    bool operator==(const FollowUp& o) const { return launcher == o.launcher && args == o.args; }
};

// The table a document's header lives in and its key column.
struct DocumentTable {
    QString table;   // "StoreGoodsInOut"
    QString key;     // "InOutRecnum"
};

class DocumentCore {
public:
    DocumentCore(Workstation env, DocumentTable table);

    const Workstation& env() const { return env_; }
    Connection& db() const { return env_.connection(); }
    const DocumentTable& table() const { return table_; }

    // ---- the display state of a header whose record is id (0: not saved)
    // By the kind's approved and printed bits; with datesCount, the approval and print dates
    // count too (the stock documents, whose marks may come from older versions).
    static DocState stateOf(int id, const DocumentHeader& h, const lifecycle::StateBits& bits, bool datesCount);
    // "单据已审核", "单据已打印未审核" or "单据未打印未审核", by the dates.
    static QString stateText(const DocumentHeader& h);
    // The name of the operator who made the document, empty when none.
    static QString makerName(const DocumentHeader& h);
    // The commands of the browse state (editing = false) or the editing state: a numbered
    // document offers 修改, 删除, 打印 (and 审核, where the kind approves in its form) by the
    // rights.
    DocCommands commands(bool editing, int id, const DocumentHeader& h, const lifecycle::KindRights& rights,
                         bool approveHere) const;
    bool right(Right r) const { return env_.right(r); }

    // ---- the operation log, under the kind's menu
    void log(const QString& menu, const QString& remark) const { env_.writeLog(menu, remark); }

    // ---- forms to open after the step
    void followUp(const QString& launcher, const QVariantList& args) { followUps_.push_back({launcher, args}); }
    // What the last step that committed asked for; empty afterwards. A step clears the list
    // when it starts and when it is refused or fails.
    QVector<FollowUp> takeFollowUps();
    void clearFollowUps() { followUps_.clear(); }

    // Count, quantity (Σ Amount) and money (Σ Moneys) of a line list.
    static DocTotals lineTotals(const DataSet& lines);

private:
    Workstation env_;
    DocumentTable table_;
    QVector<FollowUp> followUps_;
};

// Clears the core's follow-ups when a step leaves without committing (a refusal, a failure).
class FollowUpGuard {
public:
    explicit FollowUpGuard(DocumentCore& core) : core_(core) { core_.clearFollowUps(); }
    ~FollowUpGuard()
    {
        if (!kept_) core_.clearFollowUps();
    }
    void keep() { kept_ = true; }

private:
    DocumentCore& core_;
    bool kept_ = false;
};
