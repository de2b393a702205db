// Auxiliary records: dated records about one row of a register (a vehicle, an asset), kept
// one table per register and told apart by a kind column (CarFuzhuInfo and Fixed_FuzhuInfo,
// both by DanjuType). Every kind lives the same life: saved in an editor and numbered at its
// first save, printed any number of times (DanjuFlag bit 1, PrintNum; the first printer and
// time stay), approved once (bit 2, CheckMan, CheckDate), and the approval copies the kind's
// dates onto the register row. A kind states only its constants (RecordKind); the steps are
// those of the shared life cycle (docs/LifeCycle.h), with the register's dates as the
// approval's own part.
//
// - Saving: the editor's save runs in one transaction; lockForSave() locks the record there
//   and refuses one that is approved, outside the operator's scopes or changed since the
//   editor read it (its version); assignNumber() numbers a record that has no number yet
//   through GetDocumentNumber inside that transaction, so a save that rolls back gives its
//   number back and two workstations never share one.
// - Printing: PrintDocument (print/DocumentPrint.h) with the record's number and the kind's
//   print kind marks the record of that number AND that kind.
// - Approval: one transaction that locks the record, refuses it when it changed since the
//   list read it (its version), sets bit 2 by a guarded update ("… and DanjuFlag & 2 = 0",
//   exactly one row), copies the dates from the record as stored and moves a register's due
//   date only forward: approving an older record after a newer one keeps the later date.
// - Lists: recordListQuery() of a filter struct, within the operator's departments (a record
//   without department always shows) and, under right 104060, the operator's own records;
//   each record with its version (RowVersion), which the approval of the current row compares.
#pragma once

#include "Workstation.h"
#include "core/Step.h"
#include "docs/LifeCycle.h"
#include "lists/ListQuery.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <QVector>
#include <optional>
#include <utility>

class Connection;

namespace records {

// A date the approval copies onto the register row, and what goes along with it.
struct DueDateWrite {
    QString masterColumn;   // YearCheckDaoqiDate, BaoyangDate
    QString recordColumn;   // EndDate, NextDate
    // {register column, record column} written together with the date (BaoxianCode ← InfoCode)
    QVector<std::pair<QString, QString>> alongWith = {};
};

// A column of staff codes the list shows by name ({JiashiYuan, JiashiYuanName}).
struct PersonColumn {
    QString column;
    QString nameAlias;
};

struct RecordKind {
    QString table;                         // CarFuzhuInfo, Fixed_FuzhuInfo
    int kindValue = 0;                     // its DanjuType
    int numbering = 0;                     // numbering kind of GetDocumentNumber
    int printKind = 0;                     // print kind of PrintDocument
    QString caption;                       // list and log caption: "车辆年检"
    QString editorCaption;                 // the editor's, where it differs ("设备事故明细")
    QString approvalLogText;               // "审核车辆年检单号："
    // the register
    QString masterTable;                   // CarListInfo, FixedListInfo
    QString masterColumn;                  // the register's column the record names: CarCPH, FixID
    QString recordMasterColumn;            // the record's column naming it: CarCPH, FixID
    // What the register row is called in the refusal of a save that names one gone ("设备")
    // and the editor's box showing it (its objectName, "FixCode"), which the refusal quotes and
    // focuses; the editor's save keeps the row (keepMaster). Empty: the kind's editor keeps its
    // register row itself (a vehicle, by its id).
    QString masterCaption = {};
    QString masterBox = {};
    QVector<DueDateWrite> dueDates = {};   // copied by the approval, each only forward
    // rights: 新增, 修改, 删除, 打印, 审核 (x01 to x05 of the kind's block)
    int addRight = 0, editRight = 0, deleteRight = 0, printRight = 0, approveRight = 0;
    // the list
    QString masterSelect;                  // columns of the register: "b.FixCode, b.FixName"
    QString masterJoin;                    // its join: " join FixedListInfo b on b.FixID = a.FixID"
    int lookupList = 0;                    // SBItemValue.ItemID of RanyouType; 0 none
    QVector<PersonColumn> extraPersons = {};
    // what goes with a deleted record
    int pictureFlag = -1;                  // ImgDataInfo.Flag of its pictures; -1 none
    QString detailTable, detailColumn;     // its rows in another table (FixedCheck_Detail.RecNum)

    static QString keyColumn() { return QStringLiteral("Recnum"); }
    // The kind as the shared life cycle lives it (docs/LifeCycle.h).
    lifecycle::DocKind life() const;
    static QString kindColumn() { return QStringLiteral("DanjuType"); }
};

// ---------------------------------------------------------------------------- steps
// The refusals of an operator without the kind's right for a step: "你没有权限添加！",
// "你没有权限修改！", "你没有权限删除！", "你没有权限审核！".
inline const QString NoRightAdd = QStringLiteral("你没有权限添加！");
inline const QString NoRightEdit = QStringLiteral("你没有权限修改！");
inline const QString NoRightDelete = QStringLiteral("你没有权限删除！");
inline const QString NoRightApprove = QStringLiteral("你没有权限审核！");

// Inside the save's transaction of an existing record: locks it. A record that is gone
// ("该单已不存在，请刷新后再试！"), approved ("该单已审核，不能再做修改操作！"; unless
// evenApproved: the return of lent equipment) or changed since seen (its version, the life
// cycle's sentence) is not changed.
StepResult lockForChange(const RecordKind& kind, int id, Connection& db, const lifecycle::SeenState& seen, bool evenApproved = false);
// Inside the editor's save transaction: a new record (id 0) needs the kind's add right; an
// existing one its edit right, is locked, must not be approved, must lie in the operator's
// scopes (RowScope.h: its department, and under 104060 its maker) and must still be the
// version seen (lifecycle::lockForSave).
StepResult lockForSave(const RecordKind& kind, int id, const Workstation& ws, const lifecycle::SeenState& seen, const HeaderValues& record);

// Inside the save's transaction, after the record's row was written: a record without a
// number gets the next number of the kind's series, or its Recnum as text when the series
// gives none. Returns the record's number (the one it had, when it had one).
QString assignNumber(const RecordKind& kind, int id, Connection& db);

// Inside the save's transaction, after the record's row was written: the register row it
// names (an asset) kept in key-share mode until the transaction ends, so that a delete begun
// meanwhile waits and then finds the record (the register's delete refuses a row that records
// name). False when the record names a row that is gone; a record naming none passes.
bool keepMaster(const RecordKind& kind, int id, Connection& db);

// The approval, one transaction on ws's connection: refused without the kind's approve
// right, for a record outside the operator's scopes (RowScope.h), when the record is gone, when
// approved already ("该单已审核，不需再审核!", also when another workstation approved it
// meanwhile), when not printed ("该单未打印，不能审核！") and when changed since seen (the
// state the list read, lifecycle::shown). Sets bit 2, CheckMan and
// CheckDate, copies the kind's dates onto every register row the record names (a date that
// is empty writes nothing; a register date later than the record's stays, and so do the
// columns that go with it), and logs the approval text + number under the caption.
// Throws DbError ("审核出错！"): nothing is kept.
StepResult approve(const RecordKind& kind, int id, const Workstation& ws, const lifecycle::SeenState& seen);

// Deletes an unapproved record with its pictures and detail rows, in one transaction
// ("该单已经审核不能删除!"), on ws's connection; refused without the kind's delete right and
// for a record outside the operator's scopes. The number it had. Throws DbError.
Result<QString> remove(const RecordKind& kind, int id, const Workstation& ws);

// A partner chosen by name in an editor (a garage, a petrol station): its address and its
// phones ("MobilePhone TelePhone", trimmed). Nothing when no partner has that name.
struct PartnerContact {
    QString address;
    QString phones;
};
std::optional<PartnerContact> partnerContact(const QString& name, Connection& db);

// The record's DanjuFlag as stored now; -1 when it is gone.
int storedFlags(const RecordKind& kind, int id, Connection& db);

// ---------------------------------------------------------------------------- lists
enum class RecordState {
    Any,
    Unprinted,          // DanjuFlag & 1 = 0
    Printed,            // DanjuFlag & 1 = 1
    Unapproved,         // DanjuFlag & 2 = 0
    PrintedUnapproved,  // DanjuFlag & 3 = 1
    Approved,           // DanjuFlag & 2 = 2
    EndDateEmpty,       // EndDate is null (未还车)
    EndDateSet,         // EndDate is not null (已还车)
};

struct RecordFilter {
    bool dateOn = false;
    QString dateColumn;                                  // DanDate, BeginDate, …: a column of the record
    QDate from, to;                                      // [from, to + 1 day)
    int departId = 0;                                    // 0: any
    int typeValue = -1;                                  // RanyouType (a ValueOrder); -1 any
    QVector<std::pair<QString, QString>> contains = {};  // {record column, typed text}: contains
    QVector<std::pair<QString, QVariant>> equals = {};   // {record column, value}: staff codes, FixID
    QVector<RecordState> states = {};
};

// select a.*, the register's columns, InoutName (未打印/已打印 + 未审核/已审核), the names
// of JsMan, InputMan, CheckMan, PrintMan and the kind's other staff columns, DepartName and
// RanyouTypeName, of the kind's records matching the filter, newest DanDate first. Column
// names in the filter are the code's own, never typed text.
ListQuery recordListQuery(const RecordKind& kind, const RecordFilter& f, const DataScopes& scopes);

} // namespace records
