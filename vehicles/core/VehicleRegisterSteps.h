// The vehicle register (CarListInfo): the checks of the vehicle editor, the vehicle's photo
// (one row of ImgDataInfo, owner kind 0), the department move and the delete of the vehicle
// list, the import of vehicles, the disposal and restore, and the list statements of the
// register, the disposal list and the expiry lists.
//
// Records (CarFuzhuInfo) and delivery trips (CarDelivery) name their vehicle by its plate
// under a key (schema 132): a plate change is the one statement that renames the vehicle, and
// the database carries every record and trip along with it. Every step here finds a vehicle
// by its id (Recnum). Plates are unique over the whole register without regard to letter
// case; the database's unique index decides when two workstations save the same plate at
// once.
#pragma once

#include "Workstation.h"
#include "core/Currency.h"
#include "core/Step.h"
#include "docs/KindState.h"
#include "lists/ListQuery.h"

#include <QByteArray>
#include <QDate>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <optional>

class Connection;
class DbError;

namespace vehicles {

// ---------------------------------------------------------------------------- the editor
// What the editor's boxes hold at a save: the trimmed texts and the ids of the chosen items
// (-1: none chosen, or a typed text that is no item of the list).
struct VehicleEntry {
    QString plate, name, colour;
    QString typeText, fuelText, departText;
    int typeId = -1, fuelId = -1, departId = -1;
};

// The checks before a save, in the editor's order: the plate, the plate taken by another
// vehicle (recnum: the vehicle edited, 0 for a new one; disposed vehicles count), then
// name, type, colour, fuel type and department. A typed text that is no item of its list is
// refused too (nothing would be stored for it). Throws DbError.
StepResult checkVehicle(Connection& c, const VehicleEntry& e, int recnum);
// The refusals of an operator without a step's right, as the forms say them.
inline const QString NoRightModifyBase = QStringLiteral("没有修改基础资料权限！");
inline const QString NoRightDeleteBase = QStringLiteral("没有删除基础资料权限！");
inline const QString DisposalNoRightAdd = QStringLiteral("你没有权限添加！");
inline const QString DisposalNoRightView = QStringLiteral("你没有权限查看及修改！");
inline const QString DisposalNoRightRestore = QStringLiteral("你没有权限恢复！");
inline const QString ImportNoRight = QStringLiteral("你没有权限添加！");

// Inside the editor's save transaction of an existing vehicle: right 104040, the vehicle
// locked ("该车辆已不存在!"), still the version the editor read (VehicleChanged: another
// workstation's rename, disposal or edit is never written over from a stale copy) and in the
// operator's departments (RowScope.h). Throws DbError.
StepResult lockVehicleForChange(const Workstation& ws, int recnum, const lifecycle::SeenState& seen);
inline const QString VehicleChanged = QStringLiteral("该车辆已被其他操作员修改，请重新打开后再操作！");
// The plate is taken by another vehicle (letter case ignored).
bool plateTaken(Connection& c, const QString& plate, int recnum);
// A failed save told as the editor's refusal: the unique index of the plates refused it.
StepResult plateFailure(const DbError& e);
// The largest figure the whole-number columns of the register keep (座位数, 里程): refused
// above it by the box's caption, Caption + "超出范围（须小于2147483648）！".
StepResult checkWholeNumber(const std::optional<Currency>& value, const QString& caption, const QString& focus);

// ---------------------------------------------------------------------------- the photo
// Files above this size are recompressed when system parameter 4 is 1.
constexpr qint64 PhotoCompressAbove = 204800;
// Files above this size are always recompressed: a register photo of this size would only
// swell the shared database.
constexpr qint64 PhotoAlwaysCompressAbove = 1024 * 1024;

struct Photo {
    QByteArray bytes;   // stored as they are: the file's JPEG or bitmap, or the recompressed JPEG
    bool recompressed = false;
};
// Reads a photo file: "不能打开此图片文件!" when it cannot be read or holds no picture.
Result<Photo> loadPhotoFile(const QString& path, bool compressLarge);
// The stored photo; empty when there is none. Throws DbError.
QByteArray readPhoto(Connection& c, int recnum);
// Creates the vehicle's photo row once and writes the bytes into it. Throws DbError.
void storePhoto(Connection& c, int recnum, const QByteArray& bytes);
void deletePhoto(Connection& c, int recnum);

// ---------------------------------------------------------------------------- the list
enum class VehicleStatus { All = 0, InService = 1, Disposed = 2 };

struct VehicleFilter {
    // a department of the tree (listing it), or 0 for the query panel's fields
    int treeDepartId = 0;
    QString plate, name, colour, notes;
    int typeId = -1, fuelId = -1, departId = -1;
    VehicleStatus status = VehicleStatus::InService;
};
// The register's list: names of type, fuel, department, driver and the state, all columns.
ListQuery vehicleList(const DataScopes& scopes, const VehicleFilter& f);

// 部门更换: moves the vehicles of these ids (plates: as the list showed them, in the same
// order) to the department in one transaction; the first failure rolls all back (DbError).
// The department (departName as the operator was shown it) and the vehicles are locked
// first. Refused, with nothing moved, without right 104040 (NoRightModifyBase), with
// OutsideScopeText when the department or any of the vehicles lies outside the operator's
// departments, when the department no longer exists ("部门“…”已不存在，车辆未移动，请刷新部门
// 后再试！") and when a vehicle is gone ("车辆已不存在：plates，部门未更换，请重新选择车辆！").
StepResult moveVehicles(const Workstation& ws, const QVector<int>& recnums, const QStringList& plates, int departId,
                        const QString& departName = QString());

// Deletes a vehicle with its photo: refused without right 104050, for a vehicle outside the
// operator's departments, and while records or delivery trips name it
// ("该车辆已有业务记录，不能删除！"; a save naming it at the same moment keeps it until it
// commits, and the delete then finds it); logs "删除车辆档案 车牌号：" + plate.
StepResult deleteVehicle(const Workstation& ws, int recnum);

// One worksheet row of the import: its row number and the trimmed text of each field with a
// column, by field key (see importFields()).
struct ImportRow {
    int sheetRow = 0;
    QMap<QString, QString> values;
};
struct ImportOutcome {
    int added = 0;
    QStringList skipped;   // "第N行：" + why
};
// The fields of the import: key, caption, required.
struct ImportField {
    QString key, caption;
    bool required;
};
QVector<ImportField> importFields();
// Adds the rows as new vehicles in service (a row without a department goes to
// defaultDepart); rows whose plate is present, whose type, fuel type or department is no
// item of its list (the departments: those of the operator's scope), or whose seats or
// mileage is not a whole number of at least 0 (ImportCells.h), are left out and named. Each
// row is its own short transaction. Refused, nothing added, without the right of 车辆档案, the
// list that offers the import (ImportNoRight).
Result<ImportOutcome> importVehicles(const Workstation& ws, const QVector<ImportRow>& rows, int defaultDepart);

// ---------------------------------------------------------------------------- disposal
struct DisposalFilter {
    QString plate, name, colour, notes;
    int typeId = -1, departId = -1, fuelId = -1, methodId = -1;
};
ListQuery disposalList(const DataScopes& scopes, const DisposalFilter& f);

// The vehicle in service with this plate (letter case ignored) among the vehicles the
// operator's register shows him (his department scope); 0 when none in reach.
int findActiveVehicle(const Workstation& ws, const QString& plate);

struct DisposalEntry {
    QString plate;
    // the vehicle as the editor showed it: disposed (its disposal is rewritten) or in service
    // (it is disposed now), and its version
    bool shownDisposed = false;
    lifecycle::SeenState seen;
    QString methodText, departText, manText;
    int methodId = -1, departId = -1;
    QString manCode;
    QDate date;              // invalid: none
    QString name, note;
    QVariant amount;         // Currency text parsed by the form, or null
};
// The checks before a disposal save: plate, method, department, handler (typed texts that
// are no item refused as well).
StepResult checkDisposal(const DisposalEntry& e);
// Records the disposal of the vehicle recnum in one transaction: the disposal columns,
// HFMan, HFDate (server time), CarFlag | 1, the log "车辆清理信息 车牌号：" + plate. What the
// save does is what the editor showed: disposing of a vehicle shown in service needs right
// 400201 ("你没有权限添加！") and is refused when it was disposed meanwhile
// (DisposedMeanwhile: a second disposal never overwrites the first); rewriting a disposal
// shown needs right 400202 ("你没有权限查看及修改！") and is refused when the vehicle was
// restored meanwhile (RestoredMeanwhile); either is refused when the vehicle changed since
// shown (VehicleChanged). A vehicle outside the operator's departments is refused.
StepResult saveDisposal(const Workstation& ws, int recnum, const DisposalEntry& e);
inline const QString DisposedMeanwhile = QStringLiteral("该车辆已被其他操作员清理，请重新打开后再操作！");
inline const QString RestoredMeanwhile = QStringLiteral("该车辆已被其他操作员恢复，请重新打开后再操作！");
// Restores the vehicle recnum: bit 1 cleared (other bits
// kept), the disposal method, amount, department, note and name cleared, HFMan and HFDate
// stamped, the log "恢复车辆档案 车牌号：" + its plate. Refused without right 400203
// ("你没有权限恢复！"), for a vehicle outside the operator's departments and when the vehicle
// is no longer disposed.
StepResult restoreVehicle(const Workstation& ws, int recnum);

// ---------------------------------------------------------------------------- expiry lists
enum class ExpiryKind { Insurance, AnnualCheck, Maintenance };
QString expiryColumn(ExpiryKind k);
// Vehicles in service whose date is at most days whole days from the server's today
// (past dates included).
ListQuery expiryList(const DataScopes& scopes, ExpiryKind k, int days);

} // namespace vehicles
