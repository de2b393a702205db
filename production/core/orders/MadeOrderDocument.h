// A production or outsourcing order without widgets (MadeInfoMaster with its material lines
// MadeInfo_Stuff): its header, the in-memory line list with its totals, the display state,
// the plan import, and the steps — save, print, approve, delete — with the entries each
// writes into the order's log (MadeInfo_Log): a print's and an approval's inside the step's
// transaction, a save's after it has committed; the operation-log line of a save goes with
// its transaction.
//
// Print, approval and deletion are the life cycle's steps (docs/LifeCycle.h) on the kind's
// description (MadeOrderKind::life): the row locked, the state taken from the locked row,
// the approval one guarded update (only a printed order that is not approved) whose row
// count is checked. The bookings into the production plan and the quotation go along in the
// same transaction: of two workstations approving one order at once, the second finds it
// approved and books nothing; a booking that fails rolls the approval back.
#pragma once

#include "GoodsLine.h"
#include "MadeOrderKind.h"
#include "StockKind.h"
#include "docs/DocumentEngine.h"

#include "core/Currency.h"
#include "core/Step.h"
#include "db/DataSet.h"
#include "lists/ListQuery.h"

#include <QDateTime>
#include <QString>
#include <QVector>
#include <memory>
#include <optional>

namespace production {

// The header of the shown order as the form's boxes hold it: the columns every document has
// (ZDMan holds InputMan, the operator of the last save; SellMan the person responsible,
// 总负责人) and those of the orders.
struct MadeHeader : DocumentHeader {
    int ScRecNum = 0;                       // 0 while the order is not saved
    QString SafeMan, MassMan;               // 安全员, 质检员; empty: none
    int MadeGoodscode = 0;                  // the product, 0 none (stored NULL)
    QString productCode;                    // its number as the form shows it (a refusal names it)
    std::optional<Currency> MadeNumber;     // 生产数量; none: NULL
    std::optional<Currency> MadePrice;      // 生产单价; none: NULL
    Currency DJMoneys;
    QDateTime BeginDate, EndDate;           // invalid: none
    QString OldInOutNo, MadeBaoCode, DesignCode, Notes;
    QDateTime SuccEndDate;
};

// An approved production plan as an order takes it over.
struct PlanImport {
    int OrderRecnum = 0;
    QString InOutNo;
    int StoreID = 0, ClientID = 0, DepartID = 0;
    QString SellMan, Note, UserName, UserTele, UserAddress;
    int PlanGoodscode = 0;
    std::optional<Currency> PlanNumber;
};

class MadeOrderDocument : public DocumentEngine {
    Q_OBJECT
public:
    MadeOrderDocument(const MadeOrderKind& kind, Workstation env, QObject* parent = nullptr);
    ~MadeOrderDocument() override;

    const MadeOrderKind& kind() const { return kind_; }
    MadeHeader& header() { return header_; }
    const MadeHeader& header() const { return header_; }
    // GoodsCode, SelfCode, ChucangCode, GoodsName, Model, Style, Unit, GoodsState, Amount,
    // SalePrice, Moneys (calculated), Notes.
    DataSet& lines() { return lines_.list(); }
    const DataSet& lines() const { return lines_.list(); }
    // The line list with its totals, as the line dialog puts its lines.
    stock::GoodsLines& goods() { return lines_; }

    // ---- what the engine base asks
    QString caption() const override { return kind_.caption(); }
    lifecycle::KindRights rights() const override;
    const lifecycle::DocKind* life() const override { return life_.get(); }
    // The flags alone tell the state: a re-save clears the printed bit, not the print date.
    bool datesCount() const override { return false; }
    int documentId() const override { return header_.ScRecNum; }
    DocumentHeader& baseHeader() override { return header_; }
    const DocumentHeader& baseHeader() const override { return header_; }
    DataSet* lineList() override { return &lines_.list(); }
    DocTotals lineTotals() const override { return lines_.totals(); }
    void clearLines() override { lines_.clear(); }

    // ---- showing
    void startNew(const QDateTime& date = QDateTime()) override;
    // Reads the order of this kind and its lines; false when there is none.
    bool load(int ScRecNum) override;

    // ---- lines
    // Checks a typed line and appends it, or replaces the row `row` (-1: append).
    StepResult putLine(const stock::LineInput& in, int row = -1) { return lines_.put(in, row); }
    void recalc() { lines_.recalc(); }

    // ---- the plan import
    // The approved production plan of the number with its lines, among the plans the
    // operator's lists show him; refused "该单不存在或未审核！".
    Result<PlanImport> findPlan(const QString& number) const;
    // Takes the plan's header over (warehouse, customer, department, person responsible,
    // note, user data, quantity and product) and appends its lines, after emptying the list
    // when clearLines.
    void applyPlan(const PlanImport& plan, bool clearLines);

    // ---- steps: save() here, the others the engine base's (print, approve, remove) with
    // the orders' own part: the approval books the quantity into the plan and the
    // quotation; a deletion takes the lines, log and pictures with the order.
    StepResult save() override;

    // The kind's open orders (the order form's list): not approved, within the scopes, the
    // product in the catalogue and in the operator's goods folders.
    static ListQuery openOrders(const MadeOrderKind& kind, const DataScopes& scopes);

protected:
    lifecycle::AlongWith printing() override;
    lifecycle::AlongWith approving() override;
    lifecycle::AlongWith removing() override;

private:
    // An entry of the order's log (MadeInfo_Log) inside the step's transaction.
    void stepLog(Connection& c, const lifecycle::KindRow& row, const QString& entry) const;
    void writeHeader(int& recnum, int flags, const QString& number, const Currency& money);
    void log(const QString& remark) const;
    bool right(Right r) const { return env().right(r); }

    const MadeOrderKind& kind_;
    std::unique_ptr<const lifecycle::DocKind> life_;
    MadeHeader header_;
    stock::GoodsLines lines_;
};

} // namespace production
