// An order without widgets (sales order, purchase plan, production plan): its header, its
// in-memory line list, totals and display state, and the steps every kind shares — save,
// print, approve, reject, delete — with the selections other documents make of orders.
//
// An order form (and the approval form) keeps one OrderDocument, shows header() in its
// boxes and lines() in its grid, and calls a step from a button. A step returns a
// StepResult: done, or refused with the sentence to show and the control to focus, in which
// case nothing changed. A database failure throws DbError after the step's transaction was
// rolled back; the form then shows the step's failure sentence (ordertext::SaveFailed,
// PrintFailed, ApproveFailed, RejectFailed) and writes the error log.
//
// Every state-changing step locks the order's row (SELECT … FOR UPDATE) inside its
// transaction and takes the flags from the locked row. A re-save, approval or rejection
// also compares them with the state this document read: an order that another workstation
// printed, rejected or saved since is refused, so that nobody overrules what they have not
// seen; an order approved meanwhile is refused with the step's own sentence, and of two
// workstations approving one order, the second one is refused.
#pragma once

#include "OrderKind.h"
#include "StockDocument.h"

#include "core/Currency.h"
#include "core/Step.h"
#include "db/DataSet.h"
#include "lists/ListQuery.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QVariantHash>
#include <functional>
#include <memory>

namespace sales {

// The header of the shown order, as the form's boxes hold it.
struct OrderHeader {
    int OrderRecnum = 0;        // 0 while the order is not saved
    QString InOutNo;
    int InOutFlags = 0;         // as last read or written
    QDateTime InOutDate;
    int StoreID = 0;            // 0: none chosen
    int ClientID = 0;           // 0: none (written as NULL)
    int DepartID = 0;           // 0: none (written as NULL)
    QString SellMan;            // the person responsible (责任人)
    QString ZDMan;
    QString UserName, UserTele, UserAddress, Note;
    QDateTime DaohuoDate;       // the expected date; invalid: none (NULL)
    Currency DJMoneys;
    QString PrintMan, CheckMan, ReslutMan, ReslutNote;
    int PrintNum = 0;
    QDateTime PrintDate, CheckDate, ReslutDate;

    // The kind's own columns (OrderKind::headerColumns), by name without regard to case.
    QVariant extra(const QString& column) const { return extra_.value(column.toLower()); }
    void setExtra(const QString& column, const QVariant& value) { extra_.insert(column.toLower(), value); }
    void clearExtra() { extra_.clear(); }

private:
    QVariantHash extra_;
};

struct OrderTotals {
    int count = 0;
    Currency quantity;
    Currency money;
};

struct OrderCommands {
    bool add = false, edit = false, remove = false, save = false, cancel = false, print = false;
};

class OrderDocument : public QObject {
    Q_OBJECT
public:
    enum class State { New, Saved, Printed, Approved };
    // Prints the order inside the print transaction, after its marks: true when it was put
    // out; false when the operator chose not to print, which undoes the step. A failure to
    // print throws.
    using PrintFn = std::function<bool(int OrderRecnum)>;

    explicit OrderDocument(const OrderKind& kind, Workstation env = Workstation::program(), QObject* parent = nullptr);
    ~OrderDocument() override;

    const OrderKind& kind() const { return kind_; }
    const Workstation& env() const { return env_; }
    Connection& db() const;
    OrderHeader& header() { return header_; }
    const OrderHeader& header() const { return header_; }
    // The line list: GoodsCode, SelfCode, ChucangCode, GoodsName, Model, Style, Unit,
    // GoodsState, Amount, SalePrice, Moneys (calculated), Notes, MXRecNum (the stored line,
    // 0 for a new one; the approval form writes the notes of a rejection by it).
    DataSet& lines() { return *lines_; }
    const DataSet& lines() const { return *lines_; }

    // ---- showing an order
    void startNew(const QDateTime& date = QDateTime());
    // Reads the order of this kind and its lines; false when there is none.
    bool load(int OrderRecnum);

    // ---- lines
    // Checks a typed line (goods number, state, quantity, price) and appends it, or replaces
    // the shown row `row` (-1: append). Refusals name the line dialog's control to focus.
    StepResult putLine(const stock::LineInput& in, int row = -1);
    void clearLines();
    void recalc();
    const OrderTotals& totals() const { return totals_; }

    // ---- display state
    State state() const;
    // "单据已审核", "单据已打印未审核" or "单据未打印未审核" (by the dates, as the lists show it).
    QString stateText() const;
    // The order carries a rejection: the form shows its rejection box.
    bool rejected() const { return !header_.ReslutMan.trimmed().isEmpty(); }
    QString makerName() const;
    OrderCommands commands(bool editing) const;

    // ---- steps
    // Writes header and lines (a new order gets its number inside the transaction); every
    // save writes the kind's starting flags, so printed and rejected bits go, and clears the
    // rejecting person and time (the reason stays as history).
    StepResult save();
    StepResult print(const PrintFn& printDocument = PrintFn());
    // A printed or approved order printed once more: PrintNum + 1, nothing else.
    StepResult privilegedPrint(const PrintFn& printDocument = PrintFn());
    // Approves a printed order.
    StepResult approve();
    // Rejects a printed order with the reason; the notes of the lines as lines() holds them.
    StepResult reject(const QString& reason);
    // Deletes an order that is not approved, with its lines.
    StepResult remove();

    // ---- selections other forms make of orders
    // The kind's open orders (the order form's list): not approved, within the scopes.
    static ListQuery openOrders(const OrderKind& kind, const DataScopes& scopes);
    // Printed orders not yet approved (rejected ones included): the approval lists and
    // reminders.
    static ListQuery waitingForApproval(const OrderKind& kind, const DataScopes& scopes);
    // The approval form's look-up of a number among the orders waiting for approval, within
    // the workstation's scopes: the order's record number, or the refusal "该单号不存在或已经审核！".
    static Result<int> findForApproval(const OrderKind& kind, const QString& number, const Workstation& ws);

Q_SIGNALS:
    void totalsChanged();

private:
    struct Locked;
    StepResult lock(Locked& row);
    void readMarks(int recnum);
    void writeHeader(int& recnum, const QString& number, const Currency& money);
    void writeLines(int recnum);
    void log(const QString& remark);
    bool right(int id) const;

    const OrderKind& kind_;
    Workstation env_;
    OrderHeader header_;
    std::unique_ptr<DataSet> lines_;
    OrderTotals totals_;
};

} // namespace sales
