/*
 * Checks and changes the vehicle register: the editor's checks, the photo, moving and deleting,
 * import, disposal and restoring, and the queries of the register, disposal and expiry lists.
 * Moving, deleting, disposing and restoring first test the operator's right, then lock the
 * vehicle's row in a transaction, check its department against the operator's scope, and only then
 * write and commit. Whether a vehicle is disposed rests on the lowest bit of CarFlag, with null
 * read as in service. The row's xmin shows whether an editor's copy is still current.
 */
#include "VehicleRegisterSteps.h"

#include "core/Utf8.h"

#include "KeptRows.h"
#include "RowScope.h"
#include "VehicleRecordKinds.h"
#include "TreeStore.h"
#include "admin/PictureSteps.h"
#include "docs/ImportCells.h"
#include "db/Connection.h"
#include "db/DbError.h"
#include "db/SqlResult.h"

#include <QFile>
#include <QSet>

#include <algorithm>
#include <limits>

namespace vehicles {

namespace {

// A box's text that names no item of its list.
bool typedOnly(const QString& text, int id) { return !text.isEmpty() && id < 0; }

// The opening of the three list queries. It ends in a comma, so each list must go on with columns
// of its own, and each must join ct, ry and d under these aliases.
const char* const kNames =
    "select ct.SBValues as CarTypeName, ry.SBValues as RanyouTypeName, d.DepartName,";

} // namespace

// ---------------------------------------------------------------------------- the editor

bool plateTaken(Connection& c, const QString& plate, int recnum)
{
    // The vehicle's own row is left out, so saving it with its plate unchanged is no duplicate; a
    // new vehicle passes 0. Case is ignored, and only the plate passed in is trimmed.
    return c.run(QStringLiteral("select 1 from CarListInfo where lower(CarCPH) = lower(:p) and Recnum <> :r limit 1"),
                 {{QStringLiteral(":p"), plate.trimmed()}, {QStringLiteral(":r"), recnum}})
               .size()
        > 0;
}

// Stops at the first fault and returns its message with the column to put the focus on. The order
// of the checks is therefore the order in which the operator is led through the fields.
StepResult checkVehicle(Connection& c, const VehicleEntry& e, int recnum)
{
    if (e.plate.trimmed().isEmpty()) return StepResult::refuse(u("车牌号不能为空!"), QStringLiteral("CarCPH"));
    // This check locks nothing, so another workstation may still save the same plate first;
    // plateFailure gives the same message when the database then refuses the row.
    if (plateTaken(c, e.plate, recnum)) return StepResult::refuse(u("车牌号重复!"), QStringLiteral("CarCPH"));
    if (e.name.trimmed().isEmpty()) return StepResult::refuse(u("车辆名称不能为空!"), QStringLiteral("CarName"));
    if (e.typeText.trimmed().isEmpty()) return StepResult::refuse(u("车辆类型不能为空!"), QStringLiteral("CarType"));
    // Text with a negative id was typed and not picked. An id of 0 passes as a list item.
    if (typedOnly(e.typeText.trimmed(), e.typeId))
        return StepResult::refuse(u("车辆类型不在列表中，请从列表中选择!"), QStringLiteral("CarType"));
    if (e.colour.trimmed().isEmpty()) return StepResult::refuse(u("车辆颜色不能为空!"), QStringLiteral("CarYanse"));
    if (e.fuelText.trimmed().isEmpty()) return StepResult::refuse(u("燃油类型不能为空!"), QStringLiteral("RanyouType"));
    if (typedOnly(e.fuelText.trimmed(), e.fuelId))
        return StepResult::refuse(u("燃油类型不在列表中，请从列表中选择!"), QStringLiteral("RanyouType"));
    if (e.departText.trimmed().isEmpty()) return StepResult::refuse(u("部门不能为空!"), QStringLiteral("DepartID"));
    if (typedOnly(e.departText.trimmed(), e.departId))
        return StepResult::refuse(u("部门不在列表中，请从列表中选择!"), QStringLiteral("DepartID"));
    // The remaining fields of the entry are not checked here; whole numbers have checkWholeNumber.
    return StepResult::done();
}

namespace {
// A vehicle of a department the operator's lists show.
StepResult vehicleInScope(const Workstation& ws, int recnum)
{
    return checkRowScope(ws, {QStringLiteral("CarListInfo"), QStringLiteral("Recnum"), recnum});
}
} // namespace

// Opens no transaction of its own. The caller must have one open and write within it, because the
// row lock lasts only until that transaction ends.
StepResult lockVehicleForChange(const Workstation& ws, int recnum, const lifecycle::SeenState& seen)
{
    // The right is tested before the row is read, so an operator without it takes no lock.
    if (!ws.right(Right::ModifyBaseData)) return StepResult::refuse(NoRightModifyBase);
    Connection& c = ws.connection();
    // In PostgreSQL xmin is the transaction that wrote this version of the row, so it differs
    // after another transaction's update. It is cast to text to be compared with the version the
    // editor kept.
    SqlResult r = c.run(QStringLiteral("select xmin::text from CarListInfo where Recnum = :r for update"), {{QStringLiteral(":r"), recnum}});
    if (!r.next()) return StepResult::refuse(u("该车辆已不存在!"));
    if (StepResult in = vehicleInScope(ws, recnum); !in) return in;
    // the editor writes the columns it changed from its copy (a plate among them, which
    // carries every record and trip along): a copy read before another workstation's rename
    // or change is refused, never written over it
    if (!seen.taken || seen.version != r.value(0).toString()) return StepResult::refuse(VehicleChanged);
    return StepResult::done();
}

// The caption opens the message and focus names the field, so one check serves several boxes.
StepResult checkWholeNumber(const std::optional<Currency>& value, const QString& caption, const QString& focus)
{
    // An empty box is allowed and passes.
    if (!value) return StepResult::done();
    // the register keeps these in integer columns: a larger figure would fail the save, naming nothing
    const Currency v = *value;
    // Both ends of the int range are accepted: 2147483647 passes, 2147483648 is refused.
    if (v > Currency::fromInt(std::numeric_limits<int>::max()) || v < Currency::fromInt(std::numeric_limits<int>::min()))
        return StepResult::refuse(caption + u("超出范围（须小于2147483648）！"), focus);
    return StepResult::done();
}

// Turns a unique violation into the message checkVehicle gives for a taken plate. For any other
// error it returns done, which means only "not a plate collision"; the caller still has the error
// to deal with.
StepResult plateFailure(const DbError& e)
{
    if (e.isUniqueViolation()) return StepResult::refuse(u("车牌号重复!"), QStringLiteral("CarCPH"));
    return StepResult::done();
}

// ---------------------------------------------------------------------------- the photo

Result<Photo> loadPhotoFile(const QString& path, bool compressLarge)
{
    // Every failure below gives this one message, whether the file cannot be opened, is too large,
    // is cut short or is no picture.
    const QString cannot = u("不能打开此图片文件!");
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return Result<Photo>::refuse(cannot);
    const qint64 size = f.size();
    // Tested before reading, so an oversized file is not loaded into memory.
    if (size > pictures::MaxFileSize) return Result<Photo>::refuse(cannot);
    const QByteArray bytes = f.readAll();
    // A read error shows as fewer bytes than the file's size; a partial picture is refused here.
    if (bytes.size() != size) return Result<Photo>::refuse(cannot);
    pictures::Picture p;
    // The content decides whether this is a picture; the file name plays no part.
    if (!pictures::DecodePicture(bytes, &p)) return Result<Photo>::refuse(cannot);
    Photo out;
    // Two limits on the file's size: above the first it is compressed if the caller asked for it,
    // above the second in any case. A smaller file is kept as it is.
    if ((compressLarge && size > PhotoCompressAbove) || size > PhotoAlwaysCompressAbove) {
        if (!pictures::CompressPicture(p)) return Result<Photo>::refuse(cannot);
        out.recompressed = true;
    }
    // Taken from p and not from the bytes read, so that a compression is included.
    out.bytes = p.bytes;
    return out;
}

QByteArray readPhoto(Connection& c, int recnum)
{
    // Flag 0 marks the vehicle's own photo among the rows with this FixNum. Should there be
    // several, the one with the lowest number is shown.
    SqlResult r = c.run(QStringLiteral("select PrcImge from ImgDataInfo where FixNum = :r and Flag = 0 order by ImgRecNum limit 1"),
                        {{QStringLiteral(":r"), recnum}});
    // No row and a row with an empty picture both come back as an empty array.
    if (!r.next() || r.isNull(0)) return QByteArray();
    return r.value(0).toByteArray();
}

void storePhoto(Connection& c, int recnum, const QByteArray& bytes)
{
    // The lock, the update and a possible insert belong together; the lock would not hold between
    // them otherwise.
    Transaction t(c);
    const SqlParams p{{QStringLiteral(":r"), recnum}};
    // the vehicle's row, locked, so that two saves create one photo row
    if (c.run(QStringLiteral("select Recnum from CarListInfo where Recnum = :r for update"), p).isEmpty()) {
        // The vehicle has been deleted meanwhile. Nothing is stored and the caller is not told, as
        // the function returns no result.
        t.rollback();
        return;
    }
    // Updates all photo rows of the vehicle, so readPhoto gets the new picture whichever row it
    // picks.
    const int changed = c.execute(QStringLiteral("update ImgDataInfo set PrcImge = :b where FixNum = :r and Flag = 0"),
                                  {{QStringLiteral(":r"), recnum}, {QStringLiteral(":b"), bytes}});
    // No row was changed, so this is the vehicle's first photo.
    if (changed == 0)
        c.execute(QStringLiteral("insert into ImgDataInfo (FixNum, Flag, PrcImge) values (:r, 0, :b)"),
                  {{QStringLiteral(":r"), recnum}, {QStringLiteral(":b"), bytes}});
    t.commit();
}

void deletePhoto(Connection& c, int recnum)
{
    // Has no transaction of its own, so it can be part of the caller's, as in deleteVehicle.
    // Deleting where no photo exists does nothing.
    c.execute(QStringLiteral("delete from ImgDataInfo where FixNum = :r and Flag = 0"), {{QStringLiteral(":r"), recnum}});
}

// ---------------------------------------------------------------------------- the list

ListQuery vehicleList(const DataScopes& scopes, const VehicleFilter& f)
{
    // The status text comes from the lowest bit of CarFlag alone: values 1 and 5 read 已清理, while
    // 0, 4 and null read 正常. The joins are left joins, so a vehicle whose type, fuel, department
    // or driver has no match still appears.
    ListQuery q(QString::fromUtf8(kNames)
                + QStringLiteral(" p.C_name as JsyManName,"
                                 " case when (coalesce(a.CarFlag, 0) & 1) = 1 then '%1' else '%2' end as CarFlagName, a.*"
                                 " from CarListInfo a"
                                 " left join SBItemValue ct on ct.ItemID = 4 and ct.ValueOrder = a.CarType"
                                 " left join SBItemValue ry on ry.ItemID = 6 and ry.ValueOrder = a.RanyouType"
                                 " left join Department d on d.DepartID = a.DepartID"
                                 " left join DepartPeson p on p.C_code = a.JsyMan where 1 = 1")
                      .arg(u("已清理"), u("正常")));
    // A department chosen in the tree replaces the filter boxes: their values are ignored, and
    // only the status below still narrows the list. The match is on that department itself,
    // without those beneath it.
    if (f.treeDepartId > 0) {
        q.equals(QStringLiteral("a.DepartID"), f.treeDepartId);
        // Kept beside the chosen department, so the tree cannot widen what the operator may see.
        q.departScope(scopes, QStringLiteral("a"));
    } else {
        q.departScope(scopes, QStringLiteral("a"));
        q.contains(QStringLiteral("a.CarCPH"), f.plate).contains(QStringLiteral("a.CarName"), f.name);
        // Colour must match as a whole, unlike plate, name and notes, which may match in part. A
        // blank box sets no condition.
        if (!f.colour.trimmed().isEmpty()) q.equals(QStringLiteral("a.CarYanse"), f.colour.trimmed());
        q.contains(QStringLiteral("a.CarNotes"), f.notes);
        // The last argument says whether the condition applies: -1 means nothing was picked, while
        // 0 is a valid item.
        q.equals(QStringLiteral("a.CarType"), f.typeId, f.typeId >= 0);
        q.equals(QStringLiteral("a.DepartID"), f.departId, f.departId >= 0);
        q.equals(QStringLiteral("a.RanyouType"), f.fuelId, f.fuelId >= 0);
    }
    // Any other status adds neither condition and lists both kinds. Unlike the boxes, the status
    // also applies to a department chosen in the tree.
    if (f.status == VehicleStatus::InService) q.where(QStringLiteral("(coalesce(a.CarFlag, 0) & 1) = 0"));
    if (f.status == VehicleStatus::Disposed) q.where(QStringLiteral("(coalesce(a.CarFlag, 0) & 1) = 1"));
    return q.orderBy(QStringLiteral("a.CarCPH, a.CarName"));
}

// Moves all the vehicles or none. The plates run parallel to recnums and serve only to name
// missing vehicles in the message; the rows are found by id.
StepResult moveVehicles(const Workstation& ws, const QVector<int>& recnums, const QStringList& plates, int departId,
                        const QString& departName)
{
    if (!ws.right(Right::ModifyBaseData)) return StepResult::refuse(NoRightModifyBase);
    // the target is one of the departments the editor offers the operator
    if (!ws.scopes.departs.allows(departId)) return StepResult::refuse(OutsideScopeText);
    Connection& c = ws.connection();
    Transaction t(c);
    // the department stays until the vehicles name it: one deleted meanwhile on another
    // workstation (whose tree here still shows it) takes none, and a delete begun now waits
    // and then finds the vehicles in it
    if (!TreeStore(TreeTable::departments(), c).keep(departId))
        return StepResult::refuse(u("部门“%1”已不存在，车辆未移动，请刷新部门后再试！").arg(departName.isEmpty() ? QString::number(departId) : departName));
    // the vehicles the list showed, by id (a plate renamed since moves its own vehicle, never
    // the one that took the old plate), locked in id order so that two moves never lock each
    // other out; each must still be there and be one the operator's list shows: a stale
    // pending move or a caller without the list never takes another department's vehicle
    QVector<int> order = recnums;
    // Sorted and freed of duplicates, ids 9, 4, 9 become 4, 9. unique removes only neighbours that
    // are equal, so the sort must come first.
    std::sort(order.begin(), order.end());
    order.erase(std::unique(order.begin(), order.end()), order.end());
    QStringList gone;
    for (int recnum : std::as_const(order)) {
        if (c.run(QStringLiteral("select 1 from CarListInfo where Recnum = :r for update"), {{QStringLiteral(":r"), recnum}}).isEmpty()) {
            // The loop follows the sorted order, so the plate is looked up by the id's place in
            // the original list. With ids 9, 4 and plates A, B, a missing 4 is at place 1 and
            // gives B. Without a plate the id itself is shown.
            gone << plates.value(int(recnums.indexOf(recnum)), QString::number(recnum));
            continue;
        }
        // One vehicle outside the scope ends the whole move; nothing has been updated at this
        // point.
        if (StepResult in = vehicleInScope(ws, recnum); !in) return in;
    }
    // Refused only after the loop, so that the message names every missing vehicle at once.
    if (!gone.isEmpty()) return StepResult::refuse(u("车辆已不存在：%1，部门未更换，请重新选择车辆！").arg(gone.join(u("、"))));
    // All rows are locked and checked by now, so the updates cannot meet a vehicle deleted in
    // between.
    for (int recnum : std::as_const(order))
        c.execute(QStringLiteral("update CarListInfo set DepartID = :node where Recnum = :r"),
                  {{QStringLiteral(":node"), departId}, {QStringLiteral(":r"), recnum}});
    t.commit();
    return StepResult::done();
}

// Deletes a vehicle only while no auxiliary record and no delivery names its plate. A vehicle in
// use can be disposed of instead, which keeps its row.
StepResult deleteVehicle(const Workstation& ws, int recnum)
{
    if (!ws.right(Right::DeleteBaseData)) return StepResult::refuse(NoRightDeleteBase);
    Connection& c = ws.connection();
    Transaction t(c);
    // Locked first, so that the plate read here stays the vehicle's plate through the checks and
    // the delete.
    SqlResult r = c.run(QStringLiteral("select CarCPH from CarListInfo where Recnum = :r for update"), {{QStringLiteral(":r"), recnum}});
    if (!r.next()) {
        t.rollback();
        return StepResult::refuse(u("该车辆已不存在!"));
    }
    if (StepResult in = vehicleInScope(ws, recnum); !in) return in;
    // Kept for the search below and for the log, which is written after the row is gone.
    const QString plate = r.value(0).toString();
    const SqlParams p{{QStringLiteral(":p"), plate}};
    // The records refer to the vehicle by plate, not by Recnum, so the search must use the plate
    // as the register stores it. The second table is read only if the first has no match.
    const bool used = !c.run(QStringLiteral("select 1 from CarFuzhuInfo where CarCPH = :p limit 1"), p).isEmpty()
        || !c.run(QStringLiteral("select 1 from CarDelivery where CarCPH = :p limit 1"), p).isEmpty();
    if (used) {
        t.rollback();
        return StepResult::refuse(u("该车辆已有业务记录，不能删除！"));
    }
    // The photo goes in the same transaction as the vehicle, so neither is left without the other.
    deletePhoto(c, recnum);
    c.execute(QStringLiteral("delete from CarListInfo where Recnum = :r"), {{QStringLiteral(":r"), recnum}});
    ws.writeLog(u("车辆档案"), u("删除车辆档案 车牌号：") + plate);
    t.commit();
    return StepResult::done();
}

// Each entry holds the key, the caption and whether the field is required. The keys must be the
// ones importVehicles reads, and the five marked true are those it refuses when empty; a change
// here needs the same change there.
QVector<ImportField> importFields()
{
    return {{QStringLiteral("CarCPH"), u("车牌号"), true},        {QStringLiteral("CarName"), u("车辆名称"), true},
            {QStringLiteral("CarType"), u("车辆类型"), true},     {QStringLiteral("CarYanse"), u("颜色"), true},
            {QStringLiteral("RanyouType"), u("燃油类型"), true},  {QStringLiteral("DepartName"), u("部门"), false},
            {QStringLiteral("CarPailiang"), u("排量"), false},    {QStringLiteral("ZuoweiNumber"), u("座位"), false},
            {QStringLiteral("FadongCode"), u("发动机号"), false}, {QStringLiteral("ChejiaCode"), u("车架号"), false},
            {QStringLiteral("XingshiCode"), u("行驶证号"), false}, {QStringLiteral("YunyingCode"), u("运营编号"), false},
            {QStringLiteral("BaoxianCode"), u("保险单号"), false}, {QStringLiteral("Lichen"), u("里程"), false},
            {QStringLiteral("CarPmtype"), u("厂家"), false},      {QStringLiteral("CarNotes"), u("备注"), false}};
}

// Each row is imported on its own: a faulty one is noted in skipped with its sheet row and reason,
// and the rest go on. Rows already committed stay, even if a later one fails.
Result<ImportOutcome> importVehicles(const Workstation& ws, const QVector<ImportRow>& rows, int defaultDepart)
{
    if (!ws.right(Right::VehicleRecords)) return Result<ImportOutcome>::refuse(ImportNoRight);
    Connection& c = ws.connection();
    ImportOutcome out;
    // Finds a list item by its text, ignoring case. It returns -1 when there is none, because 0
    // can be a valid ValueOrder.
    const auto lookup = [&](int item, const QString& text) {
        const QVariant v = c.scalar(QStringLiteral("select ValueOrder from SBItemValue where ItemID = :i and lower(SBValues) = lower(:t)"),
                                    {{QStringLiteral(":i"), item}, {QStringLiteral(":t"), text}});
        return v.isNull() ? -1 : v.toInt();
    };
    // An empty cell becomes a null of type int, so the column is stored as NULL and not as 0.
    const auto number = [](const CellValue<int>& n) { return n.value ? QVariant(*n.value) : QVariant(QMetaType::fromType<int>()); };
    // each text field is stored in the column of its key (the others have no width there)
    const ImportTextWidths widths(c, QStringLiteral("CarListInfo"));
    const QVector<ImportField> fields = importFields();
    for (const ImportRow& row : rows) {
        // Trims every value on reading; a column absent from the sheet gives an empty text, the
        // same as an empty cell.
        const auto v = [&](const char* key) { return row.values.value(QString::fromLatin1(key)).trimmed(); };
        // Opens each reason with the row of the sheet, for example 第7行：.
        const QString at = u("第%1行：").arg(row.sheetRow);
        const QString plate = v("CarCPH");
        if (plate.isEmpty() || v("CarName").isEmpty() || v("CarType").isEmpty() || v("CarYanse").isEmpty()
            || v("RanyouType").isEmpty()) {
            out.skipped << at + u("车牌号、车辆名称、车辆类型、颜色、燃油类型不能为空");
            continue;
        }
        QString tooLong;
        // Only the first fault is kept, so a row gives one reason even if several fields are too
        // long.
        for (const ImportField& f : fields)
            if (tooLong.isEmpty()) tooLong = widths.fault(f.key, f.caption, row.values.value(f.key).trimmed());
        if (!tooLong.isEmpty()) {
            out.skipped << at + tooLong;
            continue;
        }
        // a figure that is no whole number, or a negative one, is told, never stored empty
        const CellValue<int> seats = ImportWholeNumber(u("座位"), v("ZuoweiNumber"));
        const CellValue<int> mileage = ImportWholeNumber(u("里程"), v("Lichen"));
        if (!seats || !mileage) {
            // If both figures are faulty, only that of the seats is told.
            out.skipped << at + (!seats ? seats.fault : mileage.fault);
            continue;
        }
        // The same lists, 4 and 6, from which the list queries take the names.
        const int type = lookup(4, v("CarType"));
        const int fuel = lookup(6, v("RanyouType"));
        if (type < 0 || fuel < 0) {
            out.skipped << at + u("车辆类型或燃油类型不在列表中");
            continue;
        }
        // One transaction per row, begun only after the checks that need no lock.
        Transaction t(c);
        // a department by its name, or the tree's; either within the operator's departments,
        // as the editor offers them, and kept until the vehicle naming it is committed
        const QString inScope = ws.scopes.departs.condition(QStringLiteral("d"));
        QVariant d;
        // A name in the sheet takes precedence. If it is not found the row is skipped, not put
        // into the default department, which serves only rows without a name.
        if (!v("DepartName").isEmpty())
            d = c.scalar(QStringLiteral("select d.DepartID from Department d where d.DepartName = :n") + inScope
                             + QStringLiteral(" order by d.DepartID limit 1 for key share"),
                         {{QStringLiteral(":n"), v("DepartName")}});
        else if (defaultDepart > 0)
            d = c.scalar(QStringLiteral("select d.DepartID from Department d where d.DepartID = :id") + inScope
                             + QStringLiteral(" for key share"),
                         {{QStringLiteral(":id"), defaultDepart}});
        // No match, or neither a name nor a default, ends up as -1 and is refused below.
        const int depart = d.isNull() ? -1 : d.toInt();
        if (depart <= 0) {
            out.skipped << at + u("部门不存在");
            continue;
        }
        // 0 excludes no vehicle. Earlier rows are already committed, so a plate that occurs twice
        // in the sheet is caught here the second time.
        if (plateTaken(c, plate, 0)) {
            t.rollback();
            out.skipped << at + u("车牌号重复");
            continue;
        }
        // An imported vehicle starts in service, with CarFlag 0. Purchase date and entry date both
        // take the time of the import, as the sheet has no field for either.
        c.execute(QStringLiteral(
                      "insert into CarListInfo (CarCPH, CarName, CarType, CarYanse, RanyouType, DepartID, CarPailiang,"
                      " ZuoweiNumber, FadongCode, ChejiaCode, XingshiCode, YunyingCode, BaoxianCode, Lichen, CarPmtype,"
                      " CarNotes, BuyDate, InPutDate, InputMan, CarFlag)"
                      " values (:cph, :name, :type, :col, :fuel, :dep, :pl, :zw, :fd, :cj, :xs, :yy, :bx, :lc, :pm, :nt,"
                      " localtimestamp, localtimestamp, :man, 0)"),
                  {{QStringLiteral(":cph"), plate},
                   {QStringLiteral(":name"), v("CarName")},
                   {QStringLiteral(":type"), type},
                   {QStringLiteral(":col"), v("CarYanse")},
                   {QStringLiteral(":fuel"), fuel},
                   {QStringLiteral(":dep"), depart},
                   {QStringLiteral(":pl"), v("CarPailiang")},
                   {QStringLiteral(":zw"), number(seats)},
                   {QStringLiteral(":fd"), v("FadongCode")},
                   {QStringLiteral(":cj"), v("ChejiaCode")},
                   {QStringLiteral(":xs"), v("XingshiCode")},
                   {QStringLiteral(":yy"), v("YunyingCode")},
                   {QStringLiteral(":bx"), v("BaoxianCode")},
                   {QStringLiteral(":lc"), number(mileage)},
                   {QStringLiteral(":pm"), v("CarPmtype")},
                   {QStringLiteral(":nt"), v("CarNotes")},
                   {QStringLiteral(":man"), ws.operatorId}});
        t.commit();
        // Counted only after the commit, so the number holds just the vehicles stored.
        ++out.added;
    }
    // each vehicle was committed on its own as it was read
    if (out.added > 0) ws.writeLogAfter(u("车辆档案"), u("导入车辆档案%1条").arg(out.added));
    return out;
}

// ---------------------------------------------------------------------------- disposal

ListQuery disposalList(const DataScopes& scopes, const DisposalFilter& f)
{
    // Department is joined twice: d is the vehicle's own department, cd the one that handled the
    // disposal. List 19 names the method.
    ListQuery q(QString::fromUtf8(kNames)
                + QStringLiteral(" cd.DepartName as ChuliDepartIDName, cf.SBValues as ChuliFlagName,"
                                 " p.C_name as ChuliManName, a.*"
                                 " from CarListInfo a"
                                 " left join SBItemValue ct on ct.ItemID = 4 and ct.ValueOrder = a.CarType"
                                 " left join SBItemValue ry on ry.ItemID = 6 and ry.ValueOrder = a.RanyouType"
                                 " left join SBItemValue cf on cf.ItemID = 19 and cf.ValueOrder = a.ChuliFlag"
                                 " left join Department d on d.DepartID = a.DepartID"
                                 " left join Department cd on cd.DepartID = a.ChuliDepartID"
                                 " left join DepartPeson p on p.C_code = a.ChuliMan where 1 = 1"));
    // The scope goes by the vehicle's own department, not by the handling one.
    q.departScope(scopes, QStringLiteral("a"));
    q.where(QStringLiteral("(coalesce(a.CarFlag, 0) & 1) = 1"));
    q.contains(QStringLiteral("a.CarCPH"), f.plate).contains(QStringLiteral("a.CarName"), f.name);
    if (!f.colour.trimmed().isEmpty()) q.equals(QStringLiteral("a.CarYanse"), f.colour.trimmed());
    // Searches the disposal's note; the register list searches CarNotes with its box.
    q.contains(QStringLiteral("a.ChuliNote"), f.notes);
    q.equals(QStringLiteral("a.CarType"), f.typeId, f.typeId >= 0);
    q.equals(QStringLiteral("a.DepartID"), f.departId, f.departId >= 0);
    q.equals(QStringLiteral("a.RanyouType"), f.fuelId, f.fuelId >= 0);
    // The method follows the same rule as the other picked items: a negative id sets no condition.
    q.equals(QStringLiteral("a.ChuliFlag"), f.methodId, f.methodId >= 0);
    return q.orderBy(QStringLiteral("a.CarCPH, a.CarName"));
}

// Finds a vehicle in service by its plate, regardless of case and within the operator's
// departments. Returns 0 when there is none, so a disposed vehicle gives the same answer as an
// unknown one.
int findActiveVehicle(const Workstation& ws, const QString& plate)
{
    const TypedLookup active{QStringLiteral("select Recnum from CarListInfo where (coalesce(CarFlag, 0) & 1) = 0"),
                             QStringLiteral("lower(CarCPH) = lower(:typed)"), vehicleScopes(), QString(), QStringLiteral("Recnum")};
    return findTyped(ws, active, plate).toInt();
}

// Checks the entry alone, without the database; whether the vehicle, department and person still
// exist is settled in saveDisposal.
StepResult checkDisposal(const DisposalEntry& e)
{
    if (e.plate.trimmed().isEmpty()) return StepResult::refuse(u("车牌号不能为空!"), QStringLiteral("CarCPH"));
    if (e.methodText.trimmed().isEmpty()) return StepResult::refuse(u("清理方式不能为空!"), QStringLiteral("ChuliFlag"));
    if (typedOnly(e.methodText.trimmed(), e.methodId))
        return StepResult::refuse(u("清理方式不在列表中，请从列表中选择!"), QStringLiteral("ChuliFlag"));
    if (e.departText.trimmed().isEmpty()) return StepResult::refuse(u("处理部门不能为空!"), QStringLiteral("ChuliDepartID"));
    if (typedOnly(e.departText.trimmed(), e.departId))
        return StepResult::refuse(u("处理部门不在列表中，请从列表中选择!"), QStringLiteral("ChuliDepartID"));
    if (e.manText.trimmed().isEmpty()) return StepResult::refuse(u("处理人员不能为空!"), QStringLiteral("ChuliMan"));
    // A person is known by a code and not by a number, so an empty code beside a filled name is
    // the sign of a typed name.
    if (e.manCode.isEmpty()) return StepResult::refuse(u("处理人员不在列表中，请从列表中选择!"), QStringLiteral("ChuliMan"));
    return StepResult::done();
}

// Writes a new disposal as well as changes to an existing one; shownDisposed says which of the two
// the editor showed, and so which right is needed.
StepResult saveDisposal(const Workstation& ws, int recnum, const DisposalEntry& e)
{
    // disposing of a vehicle shown in service is 新增's; rewriting a disposal shown is 查看's
    if (!e.shownDisposed && !ws.right(Right::VehicleDisposalAdd)) return StepResult::refuse(DisposalNoRightAdd);
    if (e.shownDisposed && !ws.right(Right::VehicleDisposalView)) return StepResult::refuse(DisposalNoRightView);
    Connection& c = ws.connection();
    Transaction t(c);
    // Plate, status and version come from one locked read, so all three describe the same state of
    // the row and hold until the commit.
    SqlResult r = c.run(QStringLiteral("select CarCPH, coalesce(CarFlag, 0) & 1, xmin::text from CarListInfo where Recnum = :r for update"),
                        {{QStringLiteral(":r"), recnum}});
    if (!r.next()) {
        t.rollback();
        return StepResult::refuse(u("请重新输入，你输入的信息不存在.."), QStringLiteral("CarCPH"));
    }
    const QString plate = r.value(0).toString();
    // what the save does is what the editor showed: a vehicle disposed meanwhile is not
    // disposed again over the first disposal, nor one restored meanwhile disposed again
    if (StepResult in = vehicleInScope(ws, recnum); !in) return in;
    // The status is compared before the version, to give the more exact message. If the editor
    // showed the vehicle in service and another workstation disposed of it, the version differs
    // too, but the operator reads that it was disposed of.
    const bool disposed = r.value(1).toInt() == 1;
    if (disposed && !e.shownDisposed) return StepResult::refuse(DisposedMeanwhile);
    if (!disposed && e.shownDisposed) return StepResult::refuse(RestoredMeanwhile);
    // Catches the changes that left the status as it was, such as another edit of the same
    // disposal.
    if (!e.seen.taken || e.seen.version != r.value(2).toString()) return StepResult::refuse(VehicleChanged);
    // the handling department and person stay until the vehicle names them
    if (StepResult kept = keepRow(c, KeptRow::department(), e.departId, u("处理部门"), e.departText, QStringLiteral("ChuliDepartID"));
        !kept)
        return kept;
    // The person is held by code, the department above by id; a refusal of either comes before
    // anything is written.
    if (StepResult kept = keepRowByCode(c, KeptRow::staff(), e.manCode, u("处理人员"), e.manText, QStringLiteral("ChuliMan")); !kept)
        return kept;
    // "| 1" sets the lowest bit and keeps the others: 4 becomes 5, and 5 stays 5 when a disposal
    // is rewritten. A date that is not valid is stored as NULL, a valid one as the start of its
    // day. HFMan and HFDate take the operator and the time of this save.
    c.execute(QStringLiteral("update CarListInfo set ChuliFlag = :m, ChuliDepartID = :d, ChuliMan = :man, ChuliName = :n,"
                             " ChuliDate = :dt, ChuliMoneys = :amt, ChuliNote = :note, HFMan = :op, HFDate = localtimestamp,"
                             " CarFlag = coalesce(CarFlag, 0) | 1 where Recnum = :r"),
              {{QStringLiteral(":m"), e.methodId},
               {QStringLiteral(":d"), e.departId},
               {QStringLiteral(":man"), e.manCode},
               {QStringLiteral(":n"), e.name.trimmed()},
               {QStringLiteral(":dt"), e.date.isValid() ? QVariant(e.date.startOfDay()) : QVariant()},
               {QStringLiteral(":amt"), e.amount},
               {QStringLiteral(":note"), e.note.trimmed()},
               {QStringLiteral(":op"), ws.operatorId},
               {QStringLiteral(":r"), recnum}});
    ws.writeLog(u("车辆清理信息"), u("车辆清理信息 车牌号：") + plate);
    t.commit();
    return StepResult::done();
}

// Puts a disposed vehicle back in service. It compares no version: the update itself tests that
// the vehicle is still disposed.
StepResult restoreVehicle(const Workstation& ws, int recnum)
{
    if (!ws.right(Right::VehicleDisposalRestore)) return StepResult::refuse(DisposalNoRightRestore);
    Connection& c = ws.connection();
    Transaction t(c);
    SqlResult r = c.run(QStringLiteral("select CarCPH from CarListInfo where Recnum = :r for update"), {{QStringLiteral(":r"), recnum}});
    if (!r.next()) {
        t.rollback();
        return StepResult::refuse(u("该车辆已不存在!"));
    }
    const QString plate = r.value(0).toString();
    if (StepResult in = vehicleInScope(ws, recnum); !in) return in;
    // "& ~1" clears the lowest bit alone, so 5 becomes 4. HFMan and HFDate now name the operator
    // and time of the restoring.
    const int changed = c.execute(
        QStringLiteral("update CarListInfo set CarFlag = coalesce(CarFlag, 0) & ~1, ChuliFlag = NULL, ChuliMoneys = NULL,"
                       " ChuliDepartID = NULL, ChuliNote = NULL, ChuliName = NULL, HFMan = :op, HFDate = localtimestamp"
                       " where Recnum = :r and (coalesce(CarFlag, 0) & 1) = 1"),
        {{QStringLiteral(":op"), ws.operatorId}, {QStringLiteral(":r"), recnum}});
    // The row exists and is locked, so no change can only mean that the vehicle was not disposed,
    // for instance because another workstation restored it first.
    if (changed == 0) {
        t.rollback();
        return StepResult::refuse(u("该车辆已恢复，不需再恢复!"));
    }
    ws.writeLog(u("车辆档案"), u("恢复车辆档案 车牌号：") + plate);
    t.commit();
    return StepResult::done();
}

// ---------------------------------------------------------------------------- expiry lists

QString expiryColumn(ExpiryKind k)
{
    // These are the vehicle's columns that recordKind names as due dates for insurance, annual
    // check and maintenance; a renamed column must be changed in both places.
    switch (k) {
    case ExpiryKind::Insurance: return QStringLiteral("BaoxianDaoqiDate");
    case ExpiryKind::AnnualCheck: return QStringLiteral("YearCheckDaoqiDate");
    // Maintenance leaves the switch for the return below, so the function has a result on every
    // path.
    case ExpiryKind::Maintenance: break;
    }
    return QStringLiteral("NextBaoyangDate");
}

// Lists the vehicles in service whose date is past or falls within the given days; disposed
// vehicles and those without a date are left out.
ListQuery expiryList(const DataScopes& scopes, ExpiryKind k, int days)
{
    // A column name cannot be bound as a parameter, so it is put into the SQL text; it comes from
    // the fixed names above.
    const QString col = QStringLiteral("a.") + expiryColumn(k);
    ListQuery q(QString::fromUtf8(kNames)
                + QStringLiteral(" a.* from CarListInfo a"
                                 " left join SBItemValue ct on ct.ItemID = 4 and ct.ValueOrder = a.CarType"
                                 " left join SBItemValue ry on ry.ItemID = 6 and ry.ValueOrder = a.RanyouType"
                                 " left join Department d on d.DepartID = a.DepartID"
                                 " where (coalesce(a.CarFlag, 0) & 1) = 0"));
    q.departScope(scopes, QStringLiteral("a"));
    // at most d whole days from today: before the start of day d + 1 (past dates included)
    q.where(QStringLiteral("%1 is not null and %1 < (current_date + :days)::timestamp").arg(col),
            {{QStringLiteral(":days"), days + 1}});
    // Ordered by plate and name like the other lists, not by the due date.
    return q.orderBy(QStringLiteral("a.CarCPH, a.CarName"));
}

} // namespace vehicles
