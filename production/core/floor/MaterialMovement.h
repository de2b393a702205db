// The material movements of an approved production or outsourcing order: prepare (生产备料),
// issue (生产领料), use (生产用料) and return (生产退料). One design with four parameter sets:
// each movement appends one MadeChangeStuff row per material line it moves, raises that
// stage's counter on the line (ZB, LY, SY, TJ), writes the order's log and, where system
// parameter 43 ties stock to the stage, a material stock document — all in one transaction.
//
// With system parameter 42 = 1 issue, use and return are limited by what the earlier stage
// left (issue: prepared − issued; use and return: issued − used − returned). The limit is
// the counter update's own condition, inside the transaction, so two workstations moving
// the last of a material at once can never both pass it.
#pragma once

#include "IntakeOrderCard.h"
#include "Workstation.h"

#include "core/Currency.h"
#include "core/Step.h"
#include "names/Rights.h"

#include <QString>
#include <QVector>

class DataSet;

namespace production {

enum class MaterialStage { Prepare = 0, Issue = 1, Use = 2, Return = 3 };

// What sets one stage apart, as the operator reads it.
struct MaterialStageTexts {
    MaterialStage stage;
    QString caption;       // "生产备料"
    QString counter;       // column prefix of MadeInfo_Stuff: "ZB", "LY", "SY", "TJ"
    QString saveCaption;   // "保存备料"
    QString doneCaption;   // "已备数量" (the status bar's done quantity)
    QString openCaption;   // "未备数量" (CYAmount)
    QString thisCaption;   // "本次备料数" (BCAmount)
    QString emptyText;     // "请输入本次备料数量后保存.."
    QString shortEnding;   // "已备料数量不足,不能保存！" (empty: no limit)
    QString logPrefix;     // "备料："
    QString remarkPrefix;  // "备料生产单号："
    QString doneText;      // "生产备料成功!"
    QString failText;      // "生产备料出错！"
    QString gridKey;       // "DBGrid1_MadeBeiLiaoKd"
    Right right;
    bool showsRemaining;   // 剩余数量 in the list (prepare and issue)
};
const MaterialStageTexts& materialStage(MaterialStage stage);

// The order's material lines as the stage's list shows them (with CYAmount, YuAmount and
// the entry column BCAmount); :r is the order. issuedOnly: system parameter 42 = 1.
QString materialListSql(MaterialStage stage, bool issuedOnly);

// The stock document a movement writes: 19 (issue with parameter 43 = 1, use with 43 = 2),
// 18 (return with 43 = 1), 0 none (prepare never).
int materialDocumentType(MaterialStage stage, int param43);

// One material line moved, as the list holds it.
struct MaterialMove {
    int RecNum = 0;
    int GoodsCode = 0;
    QString GoodsState;
    Currency Amount;      // this movement
    Currency SalePrice;
    QString Notes;
    QString SelfCode, GoodsName, Model, Style, Unit;
};

// The lines of the list that move (quantity not 0, in the list's order). Refused with the
// stage's sentence when none moves, and when a quantity is below 0.
Result<QVector<MaterialMove>> materialMoves(MaterialStage stage, const DataSet& list);

// What the movement's stock document takes from the order as the form shows it.
struct MaterialOrderShown {
    int ScRecNum = 0;
    QString InOutNo;
    int StoreID = 0;     // the warehouse box (0: the order's warehouse is not among its items)
    int DepartID = 0;    // the department box (0: none)
    QString SellMan;     // the person box's code (empty: not among its items)
    QString Notes, UserName, UserTele, UserAddress;
    QString version;     // the order's version on the card (OrderCard::version)
};

// The movement. Refused without the stage's right ("你没有" + caption + "的权限！"), when the
// order is no longer approved or is completed, when it is no longer as its card showed it
// (madetext::CardChanged: its document would carry what a privileged edit changed), when a limit
// is short (the material named), or when the stock document cannot be written (the
// stage's failure sentence); nothing is written then. A database failure throws DbError
// after the rollback.
StepResult moveMaterials(const Workstation& ws, MaterialStage stage, const MaterialOrderShown& order,
                         const QVector<MaterialMove>& moves);

// The quantity as the log writes it: the shortest decimal form ("1.5", "2").
QString shortQuantity(const Currency& c);

} // namespace production
