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
// Save, print, approval, rejection and deletion are the life cycle's steps (docs/LifeCycle.h)
// on the kind's description (OrderKind::life), the save through its save lock; the notes of
// a rejection's lines and the lines of a deletion go along in the same transaction. Every
// state-changing step locks the order's row inside its transaction and takes the flags from
// the locked row. A re-save, approval or rejection also compares them, the print count and
// the row's version with the state this document read: an order that another workstation
// printed, rejected or saved since (a production plan saved again waits for approval just as
// before) is refused, so that nobody overrules what they have not seen; an order approved
// meanwhile is refused with the step's own sentence, and of two workstations approving one
// order, the second one is refused.
#pragma once

#include "GoodsLine.h"
#include "OrderKind.h"
#include "StockDocument.h"
#include "docs/DocumentEngine.h"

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

namespace orders {

// The header of the shown order, as the form's boxes hold it: the columns every document
// has (SellMan is the person responsible, 责任人; the extra values the kind's own columns,
// OrderKind::headerColumns) and those of the orders.
struct OrderHeader : DocumentHeader {
    int OrderRecnum = 0;        // 0 while the order is not saved
    QDateTime DaohuoDate;       // the expected date; invalid: none (NULL)
    Currency DJMoneys;
    QString ReslutMan, ReslutNote;
    QDateTime ReslutDate;
};

using OrderTotals = DocTotals;

class OrderDocument : public DocumentEngine {
    Q_OBJECT
public:
    OrderDocument(const OrderKind& kind, Workstation env, QObject* parent = nullptr);
    ~OrderDocument() override;

    const OrderKind& kind() const { return kind_; }
    OrderHeader& header() { return header_; }
    const OrderHeader& header() const { return header_; }
    // The line list: GoodsCode, SelfCode, ChucangCode, GoodsName, Model, Style, Unit,
    // GoodsState, Amount, SalePrice, Moneys (calculated), Notes, MXRecNum (the stored line,
    // 0 for a new one; the approval form writes the notes of a rejection by it).
    DataSet& lines() { return lines_.list(); }
    const DataSet& lines() const { return lines_.list(); }
    // The line list with its totals, as the line dialog puts its lines.
    stock::GoodsLines& goods() { return lines_; }

    // ---- what the engine base asks
    QString caption() const override;
    lifecycle::KindRights rights() const override;
    const lifecycle::DocKind* life() const override { return life_.get(); }
    // An order is approved in the approval form (订单审核), not in its own.
    bool approvesInForm() const override { return false; }
    // The flags alone tell the state: a re-save clears the printed bit, not the print date.
    bool datesCount() const override { return false; }
    int documentId() const override { return header_.OrderRecnum; }
    DocumentHeader& baseHeader() override { return header_; }
    const DocumentHeader& baseHeader() const override { return header_; }
    DataSet* lineList() override { return &lines_.list(); }
    DocTotals lineTotals() const override { return lines_.totals(); }

    // ---- showing an order
    void startNew(const QDateTime& date = QDateTime()) override;
    // Reads the order of this kind and its lines; false when there is none.
    bool load(int OrderRecnum) override;

    // ---- lines
    // Checks a typed line (goods number, state, quantity, price) and appends it, or replaces
    // the shown row `row` (-1: append). Refusals name the line dialog's control to focus.
    StepResult putLine(const stock::LineInput& in, int row = -1) { return lines_.put(in, row); }
    void clearLines() override { lines_.clear(); }
    void recalc() { lines_.recalc(); }
    const OrderTotals& totals() const { return lines_.totals(); }

    // ---- display state (state(), stateText(), makerName(), commands() of the engine base)
    // The order carries a rejection: the form shows its rejection box.
    bool rejected() const { return !header_.ReslutMan.trimmed().isEmpty(); }

    // ---- steps: save() here, the others the engine base's (print, privileged print,
    // approve, reject, remove) with the orders' own part: a rejection writes the notes of
    // the lines as lines() holds them, a deletion takes the lines with the order.
    // Writes header and lines (a new order gets its number inside the transaction); every
    // save takes the order back to unprinted (a production plan keeps waiting for approval)
    // and out of its rejection: the rejecting person and time go, the reason stays as
    // history.
    StepResult save() override;

    // ---- selections other forms make of orders
    // The kind's open orders (the order form's list): not approved, within the scopes.
    static ListQuery openOrders(const OrderKind& kind, const DataScopes& scopes);
    // Printed orders not yet approved (rejected ones included): the approval lists and
    // reminders.
    static ListQuery waitingForApproval(const OrderKind& kind, const DataScopes& scopes);
    // The approval form's look-up of a number among the orders waiting for approval, within
    // the workstation's scopes: the order's record number, or the refusal "该单号不存在或已经审核！".
    static Result<int> findForApproval(const OrderKind& kind, const QString& number, const Workstation& ws);
    // The columns by which the kind's lists keep to the operator's scopes: department,
    // warehouse, partner of the kind's partners, the product's goods folder (alias "c", where
    // the kind plans a product, on the order of alias "a") and own records (ZDMan).
    static ScopeColumns listScopes(const OrderKind& kind);
    // The approved order of the kind numbered as typed, among the orders its lists show the
    // operator (the first by record): what a document takes over (a receipt its purchase plan,
    // a sale its sales order, a production order its plan). Invalid when there is none in
    // reach. Throws DbError.
    static QVariant findApproved(const OrderKind& kind, const QString& number, const Workstation& ws);
    // That look-up (its key OrderRecnum), for a step that writes into the order its
    // document names (findReached).
    static TypedLookup approvedLookup(const OrderKind& kind);

protected:
    lifecycle::AlongWith rejecting() override;
    lifecycle::AlongWith removing() override;
    void takeMarks(const lifecycle::StepMarks& marks) override;

private:
    // The header row with the state an edit leaves of flags (the locked row's, or a new
    // order's starting flags).
    void writeHeader(int& recnum, int flags, const QString& number, const Currency& money);
    void log(const QString& remark);
    bool right(Right r) const { return env().right(r); }

    const OrderKind& kind_;
    std::unique_ptr<const lifecycle::DocKind> life_;
    OrderHeader header_;
    stock::GoodsLines lines_;
};

} // namespace orders
