// The lists of production and outsourcing orders and of what is recorded against one order:
// the production query and its picker (生产查询, SelectProductionOrder), the due list (生产到期),
// the material lines with their counters, the stock documents of an order, the tabs of the
// order form (process steps with this order's progress, the log, dispatched hours, the four
// material movements, quality and safety records), the rules by which the query's hub
// offers the forms that work on one order, and the test those forms make of the order's
// state when they load it and before they save.
//
// Every list joins the order's product (an order whose product left the catalogue is listed
// nowhere) and keeps within the operator's scopes; every typed value is a bound parameter.
#pragma once

#include "MadeOrderKind.h"
#include "lists/ListFilter.h"

#include "core/Step.h"

#include <QDate>
#include <QString>
#include <functional>

class Connection;
class DataSet;
struct Workstation;

namespace production {

struct MadeOrderFilter {
    // A date range: the column of its box (0 制单日期, 1 打印日期, 2 审核日期, 3 完工日期,
    // 4 成本核算日期) and the dates; a range that is not ticked is left out.
    using Range = ListDateRange;
    Range range1, range2;
    int storeId = 0, clientId = 0, departId = 0;   // 0: any
    QString selfCode, goodsName, model;           // contained, without regard to case
    int folderId = 0;                             // the goods folder and the folders below it
    QString userName, userTele, inOutNo, note, notes;   // note: 备注 (a.Notes); notes: 辅料说明
    QString userAddress;                          // equal (the whole address); empty: any
    QString quotationNo, designNo, planNo;        // contained
    // 0 完工说明, 1 成本说明, with its text (contained; empty: none)
    int noteKind = 0;
    QString noteText;
    int approval = 0;   // 0 any, 1 未审核, 2 已审核, 3 未完工已审核, 4 已完工
    int print = 0;      // 0 any, 1 未打印, 2 已打印
    int type = 0;       // 0 any, 1 生产单, 2 委外单
    bool openPayment = false;   // outsourcing amount open (the payment's picker)
    // The person and its role: 0 总负责人, 1 总安全员, 2 总质检员, 3 制单员, 4 打印员, 5 审核人,
    // 6 完工人员, 7 成本核算员.
    QString person;
    int personRole = 0;
};

// The production query, newest first: every order with its product (SelfCode, GoodsCode,
// ChucangCode, GoodsName, Model, Style) and the names the grid shows (StoreName, ZDManName,
// SellManName, PrintManName, MassManName, SafeManName, CheckManName, SuccEndManName,
// CBHSManName, ClientName, DepartName), by the filter, within the operator's scopes. It reads
// the fields named (the grid's shown ones; empty: every column the lists can show) and always
// the order's ScRecNum, InOutNo, InOutType, InOutFlags and SuccEndDate.
ListQuery madeOrderQuery(const DataScopes& scopes, const MadeOrderFilter& filter, const QStringList& fields = {});
// The due list (生产到期): the query's orders that are not completed and whose due date is
// at most `days` days from today (passed ones included), newest first; fields as above.
ListQuery madeDueQuery(const DataScopes& scopes, const MadeOrderFilter& filter, int days, const QStringList& fields = {});

// The material lines of an order with their counters (ZB, LY, SY, TJ with the persons'
// names), Moneys and the remaining quantity YuAmount: with issuedOnly (system parameter 42
// = 1) issued − used − returned, otherwise (issued, else prepared, else planned) − used −
// returned.
ListQuery madeLinesQuery(int ScRecNum, bool issuedOnly);
// The stock document lines of the order (types 18, 19, 20 whose YewuCode is its number),
// newest first, with TypeName "材料入库单", "材料出库单" or "生产入库单", cost price and
// cost amount (CBPrice, CBMoneys).
ListQuery madeStockQuery(const QString& number);

// ---- the tabs of the order form
// The process steps of the product's folder (dbo.fn_GetMadeTypeSetID; none below 1), every
// step once, with this order's progress where it has some.
ListQuery madeStepsQuery(int ScRecNum, int product);
// The automatic log entries of the order, newest first, with ZdManName.
ListQuery madeLogQuery(int ScRecNum);
// The dispatched hours of the order with the worker's name (SellManName) and the time slot
// (WorkTimeName, lookup list 24).
ListQuery madeHoursQuery(int ScRecNum);
// The material movements of one kind (0 prepare, 1 issue, 2 use, 3 return) by entry time
// and goods, with the material and the entering person's name.
ListQuery madeMovementsQuery(int ScRecNum, int changeFlag);
// The quality (DanjuType 1) or safety (0) records of the order number, newest first.
ListQuery madeCheckRecordsQuery(const QString& number, int danjuType);

// ---- the hub of the production query
// The forms that work on one order, as the hub and the order lists open them.
enum class HubStep {
    Material,     // 生产备料, 生产领料, 生产用料, 生产退料
    Progress,     // 工序进度
    Dispatch,     // 派工工时
    Completion,   // 完工及成本
    Intake,       // 半成品入库, 成品入库, 半成品转成品
    PrivilegedEdit,   // 特权修改
    View,         // the order opened to be looked at (a double click on a list)
    Payment,      // 付款 of an outsourcing order
};

// An order's row as the rules read it, from a list or from the locked row.
struct HubRow {
    int type = 0;              // InOutType
    int flags = 0;             // InOutFlags
    bool completed = false;    // a completion date is set (SuccEndDate not NULL)
};
// The current row of a list of orders that read ScRecNum, InOutType, InOutFlags and
// SuccEndDate; a list without a current row gives an order of no kind, ready for nothing.
HubRow hubRow(const DataSet& list);

// Whether an order in the state row is ready for the step, its flags read by the order's kind:
// approved and not completed for the material movements and the completion (where the kind
// has process steps, for progress and dispatched hours), approved for intake and conversion
// and to be looked at, printed for the privileged edit, an approved outsourcing order for a
// payment. The hub offers, the lists open and the steps take by this one rule.
bool readyFor(const HubRow& row, HubStep step);

// What the hub offers for a row, by the row's state and the operator's rights: 修改 and
// 特权打印 as the order's kind offers edit and reprint, the forms by readyFor.
struct HubCommands {
    bool edit = false, reprint = false, tracking = false, pictures = false;
    bool material[4] = {false, false, false, false};   // prepare, issue, use, return
    bool progress = false, dispatch = false, completion = false;
    bool semiIntake = false, semiToFinished = false, finishedIntake = false, privilegedEdit = false;
};
HubCommands hubCommands(const HubRow& row, const std::function<bool(Right)>& hasRight);

// 特权打印 of the hub: a printed order printed once more, through its kind's reprint
// (markReprinted, one transaction on ws's connection: the kind's reprint right, the order
// locked, printed; its print count raised, nothing else). Refused "该单不存在，请重新查询！"
// when the order is gone, with the kind's sentences otherwise.
StepResult reprintMadeOrder(int ScRecNum, const Workstation& ws);

// Whether the order ScRecNum is in the state the step needs (readyFor). Refused with the
// number look-up's sentence ("该单号不存在或未审核！", for the completion "该单号不存在或未审核或
// 已完工！"). The forms test it when they load the order and again inside their save's
// transaction (lock: the order's row is locked FOR UPDATE).
StepResult orderReadyFor(Connection& db, int ScRecNum, HubStep step, bool lock = false);

} // namespace production
