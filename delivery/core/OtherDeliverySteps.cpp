/*
 * Checks, saves, loads, deletes and lists the CarDelivery trips of class 2, together with their
 * porters in CarDelivery_Detail. An editor's texts pass through check and readFigures, and save
 * runs both itself before it opens its transaction. The save then keeps the vehicle, the driver
 * and the porters, locks the trip, writes it and replaces its porter rows, in that order. The
 * row's xmin travels from load to the editor and back into save, which hands out a new one for the
 * next save. The caption lists and the list query share positions, so they change together.
 */
#include "OtherDeliverySteps.h"

#include "DeliveryTexts.h"
#include "KeptRows.h"
#include "names/NumberingKinds.h"
#include "records/KeptVehicle.h"

namespace deliverylists {

namespace {

// Blank text becomes a null variant, so the column holds NULL and not an empty string; other text
// is stored without its outer blanks.
QVariant textOrNull(const QString& s)
{
    const QString t = s.trimmed();
    return t.isEmpty() ? QVariant() : QVariant(t);
}

// Keeps "not entered" apart from zero: an empty optional is stored as NULL, an entered 0 as 0.
QVariant figure(const std::optional<Currency>& v) { return v ? v->toVariant() : QVariant(); }

// A staff member's name (the staff row joined as alias), or "管理员" for the administrator's
// account.
QString staffNameSql(const QString& column, const QString& alias)
{
    // The staff row is left-joined by the list query, so a code that is neither spelling and has
    // no staff row gives a null name.
    return QStringLiteral("(case when %1 in ('admin', 'ADMIN') then '管理员' else %2.C_name end)").arg(column, alias);
}

// Indexed by the filter's dateColumn, in the order of otherDeliveryDateColumns: position 1, 打印日期,
// is a.PrintDate. Reordering one list without the other would filter on the wrong date.
const char* const kDateColumns[] = {"a.DelDate", "a.PrintDate", "a.ResultDate"};
const char* const kPersonColumns[] = {"a.ResultMan", "a.InputMan", "a.PrintMan"};

} // namespace

const lifecycle::DocKind& otherDeliveryLife()
{
    // Built once, at the first call, and kept for the life of the program, so callers may hold the
    // returned reference.
    static const lifecycle::DocKind k = [] {
        lifecycle::DocKind d;
        d.table = QStringLiteral("CarDelivery");
        d.key = QStringLiteral("DelID");
        d.kindColumn = QStringLiteral("DelClassID");
        // The same 2 stands as a literal in load's select, in save's insert and in the list query;
        // a change here alone would part the lifecycle steps from the rows they work on.
        d.kindValue = 2;
        d.numberColumn = QStringLiteral("DelCode");
        d.numbering = int(NumberingKind::OtherDelivery);
        d.flagsColumn = QStringLiteral("DelFlag");
        d.bits = lifecycle::StateBits{0, 0, 0, 0, 0};   // printed by PrintDate, completed by ResultDate
        // Save fills this column when the input carries a valid finish date and writes NULL
        // otherwise; list states 3 and 4 read it the same way.
        d.completedColumn = QStringLiteral("ResultDate");
        d.checkManColumn.clear();
        d.checkDateColumn.clear();
        d.rights.add = Right::OtherDeliveryAdd;
        d.rights.edit = Right::OtherDeliveryEdit;
        d.rights.remove = Right::OtherDeliveryDelete;
        d.rights.print = Right::OtherDeliveryPrint;
        d.texts.noRightAdd = deliverytext::NoRight;
        d.texts.noRightEdit = deliverytext::NoRight;
        d.texts.noRightRemove = deliverytext::NoRight;
        d.texts.noRightPrint = deliverytext::NoRight;
        d.texts.gone = QStringLiteral("该配送单已不存在!");
        d.texts.completedNoChange = QStringLiteral("该配送单已完单,不能修改!");
        d.texts.completedNoDelete = QStringLiteral("该配送单已完单,不能删除!");
        // the removal's line goes with the removal, in its transaction
        d.caption = QStringLiteral("其他配送");
        d.removeLog = QStringLiteral("删除配送单号:");
        return d;
    }();
    return k;
}

// Turns the boxes' texts into figures and stops at the first one that does not parse, with a
// refusal naming its caption and box. Nothing is written here, so both check and save can call it.
Result<delivery::TripFigures> OtherDeliverySteps::readFigures(const OtherDeliveryInput& in)
{
    delivery::TripFigures f;
    // Each row refers to a text of the input and to the field of f that receives it, so
    // ParseFigure fills f directly. A new figure needs only a row here, besides its column in save
    // and load.
    const struct {
        const QString& text;
        const char* caption;
        const char* box;
        std::optional<Currency>& out;
    } figures[] = {
        {in.goodsNumber, "配送总量", "GoodsNumber", f.GoodsNumber}, {in.areFee, "运费", "AreFee", f.AreFee},
        {in.gongli, "公里数", "GongliNum", f.GongliNum},           {in.guolv, "过路费", "GuolvFee", f.GuolvFee},
        {in.truckage, "搬运费", "TruckageFee", f.TruckageFee},     {in.ontherFee, "其他费用", "OntherFee", f.OntherFee},
    };
    // The porterage row is recognised by the address of its target field. When it is skipped its
    // text is not even parsed, so a leftover entry in that box cannot refuse the save.
    for (const auto& x : figures) {
        // with porters listed the porterage is theirs, not the box's (TripPorterage)
        if (&x.out == &f.TruckageFee && !in.porters.isEmpty()) continue;
        if (StepResult r = delivery::ParseFigure(x.text, QString::fromUtf8(x.caption), QString::fromLatin1(x.box), x.out); !r) return r;
    }
    // The number of runs is a count and not an amount, hence its own parser outside the table.
    if (StepResult r = delivery::ParseCount(in.tangNum, QStringLiteral("配送次数"), QStringLiteral("TangNum"), f.TangNum); !r) return r;
    // Porter fees arrive as amounts already, so they are checked rather than parsed. The sentence
    // names the porter, or his code when he has no name.
    for (const OtherDeliveryPorter& p : in.porters)
        if (StepResult r = CheckTypedAmount(p.fee, (p.name.isEmpty() ? p.code : p.name) + QStringLiteral("的搬运费"),
                                            QStringLiteral("PorterGrid"));
            !r)
            return r;
    // With porters listed f.TruckageFee is still empty here and becomes the sum of their fees:
    // fees of 30 and 20 give 50, even if the box says 80. Without porters the box's figure stands.
    QVector<delivery::Porter> porters;
    for (const OtherDeliveryPorter& p : in.porters) porters << delivery::Porter{p.code, p.name, p.fee};
    f.TruckageFee = delivery::TripPorterage(porters, f.TruckageFee);
    f.Notes = in.notes;
    return f;
}

// The first failing test decides the sentence and the box it points to, so the order is the order
// in which the operator is asked. The driver is tested by his shown text only; whether his code
// still exists is found out in save, under the transaction.
StepResult OtherDeliverySteps::check(const OtherDeliveryInput& in)
{
    if (in.plate.trimmed().isEmpty()) return StepResult::refuse(QStringLiteral("车牌号不能为空!"), QStringLiteral("CarCPH"));
    if (in.driverText.isEmpty()) return StepResult::refuse(QStringLiteral("配送人员不能为空!"), QStringLiteral("SongLaMan"));
    if (in.kindText.isEmpty()) return StepResult::refuse(QStringLiteral("请选择配送类型!"), QStringLiteral("OntherType"));
    if (in.content.trimmed().isEmpty()) return StepResult::refuse(QStringLiteral("配送内容不能为空!"), QStringLiteral("GoodsInfo"));
    // Only the refusal is passed on; the parsed figures are dropped, and save reads them again.
    return readFigures(in).refusal();
}

// Tests one porter against those already listed. The comparison is by code, so two people of the
// same name can both be listed.
StepResult OtherDeliverySteps::checkPorter(const QString& code, const QVector<OtherDeliveryPorter>& listed)
{
    if (code.trimmed().isEmpty()) return StepResult::refuse(QStringLiteral("请选择搬运员!"), QStringLiteral("TruckMan"));
    for (const OtherDeliveryPorter& p : listed)
        if (p.code == code) return StepResult::refuse(QStringLiteral("请重新选择,已有相同人员!"), QStringLiteral("TruckMan"));
    return StepResult::done();
}

// A porter without a fee counts as zero, just as save stores him: fees of 30, none and 20 give 50.
Currency OtherDeliverySteps::porterTotal(const QVector<OtherDeliveryPorter>& porters)
{
    Currency sum;
    for (const OtherDeliveryPorter& p : porters) sum += p.fee.value_or(Currency());
    return sum;
}

// Gives nullopt when no trip has this id, and also when the id belongs to a trip of another class.
std::optional<OtherDeliveryRecord> OtherDeliverySteps::load(int delId)
{
    Connection& db = ws_.connection();
    // The columns are read by position below, so one added in the middle shifts the later numbers.
    // xmin is PostgreSQL's id of the transaction that wrote the row version, and so differs once
    // another transaction has updated the row.
    SqlResult r = db.run(QStringLiteral("select DelCode, CarCPH, DelDate, OntherType, SongLaMan, UserName, UserAddress, UserTele,"
                                        " GoodsInfo, GoodsNumber, AreFee, GongliNum, GuolvFee, TruckageFee, OntherFee, TangNum,"
                                        " ResultDate, Notes, xmin::text, (select v.Recnum from CarListInfo v where v.CarCPH = a.CarCPH)"
                                        " from CarDelivery a where DelID = :id and DelClassID = 2"),
                         {{QStringLiteral(":id"), delId}});
    if (!r.next()) return std::nullopt;
    // NULL comes back as an unset figure, not as zero, so loading and saving a trip unchanged does
    // not turn empty boxes into 0.
    auto money = [&r](int c) { return r.isNull(c) ? std::nullopt : std::optional<Currency>(Currency::fromVariant(r.value(c))); };
    OtherDeliveryRecord t;
    t.delId = delId;
    t.delCode = r.value(0).toString().trimmed();
    t.plate = r.value(1).toString().trimmed();
    t.delDate = r.value(2).toDateTime();
    if (!r.isNull(3)) t.kind = r.value(3).toInt();
    t.driverCode = r.value(4).toString();
    t.userName = r.value(5).toString();
    t.address = r.value(6).toString();
    t.phone = r.value(7).toString();
    t.content = r.value(8).toString();
    t.goodsNumber = money(9);
    t.areFee = money(10);
    t.gongli = money(11);
    t.guolv = money(12);
    t.truckage = money(13);
    t.ontherFee = money(14);
    if (!r.isNull(15)) t.tangNum = r.value(15).toInt();
    // A NULL ResultDate gives an invalid date-time, which save takes as "not finished".
    t.finished = r.value(16).toDateTime();
    t.notes = r.value(17).toString();
    t.seen = lifecycle::SeenState::ofVersion(r.value(18).toString());
    // When no vehicle has the trip's plate the subselect is NULL and this becomes 0; save then
    // looks the vehicle up by plate instead of by id.
    t.vehicleId = r.value(19).toInt();
    // a porter whose staff row is gone keeps his place (under his code)
    SqlResult p = db.run(QStringLiteral("select a.TruckMan, coalesce(x.C_name, a.TruckMan), a.TruckFee from CarDelivery_Detail a"
                                        " left join DepartPeson x on x.C_code = a.TruckMan where a.DelID = :id order by a.RecNum"),
                         {{QStringLiteral(":id"), delId}});
    while (p.next()) {
        OtherDeliveryPorter porter;
        porter.code = p.value(0).toString();
        porter.name = p.value(1).toString();
        // A NULL fee stays unset here, though save writes zero for an unset fee, so after one save
        // it comes back as 0.
        if (!p.isNull(2)) porter.fee = Currency::fromVariant(p.value(2));
        t.porters << porter;
    }
    return t;
}

// Writes a new trip (delId 0) or changes an existing one, and returns its id, number and version.
// Every refusal returns before the commit at the end, so a refused save leaves neither a trip
// without its porters nor the reverse.
Result<SavedOtherDelivery> OtherDeliverySteps::save(const OtherDeliveryInput& in, const QString& operatorId)
{
    const lifecycle::DocKind& k = otherDeliveryLife();
    // every figure as typed, or nothing written: a figure is never stored as empty (or as
    // another one) while the save reports success
    if (StepResult r = check(in); !r) return r;
    // Dereferenced without a test because check has just run readFigures on the same input and
    // would have returned its refusal.
    const delivery::TripFigures f = *readFigures(in);
    Connection& db = ws_.connection();
    // Opened only after the input has passed its checks, so a typing mistake takes no locks.
    Transaction t(db);
    // the vehicle first, then the trip: a plate changed at the same moment carries the trip
    // along after this save, never in its middle. The trip's own vehicle stays its vehicle
    // when it was disposed since; one put on the trip now is one in service.
    const int own = in.delId > 0 ? records::vehicleOfPlate(db, db.scalar(QStringLiteral("select CarCPH from CarDelivery where DelID = :id"),
                                                                          {{QStringLiteral(":id"), in.delId}})
                                                                   .toString())
                                 : 0;
    const QString box = QStringLiteral("CarCPH");
    // A vehicle picked from the list is found by its id, one merely typed by its plate. AnyState
    // lets a disposed vehicle through at this point, because the next test has to tell the trip's
    // own vehicle from a newly chosen one.
    Result<records::KeptVehicle> car = in.vehicleId > 0
        ? records::keepVehicle(db, in.vehicleId, in.plate, box, records::VehicleUse::AnyState)
        : records::keepVehicleByPlate(db, in.plate, box, records::VehicleUse::AnyState);
    if (!car) return car.refusal();
    // If the trip already runs on vehicle 7 and 7 was disposed since, saving it with 7 passes,
    // while changing to a disposed 9 is refused. For a new trip own is 0, so a disposed vehicle is
    // refused there too.
    if (car->disposed && car->recnum != own)
        return Result<SavedOtherDelivery>::refuse(QStringLiteral("车辆“%1”已清理，请重新选择车辆！").arg(in.plate.trimmed()), box);
    if (StepResult r = keepRowByCode(db, KeptRow::staff(), in.driverCode, QStringLiteral("配送人员"), in.driverText,
                                     QStringLiteral("SongLaMan"));
        !r)
        return r;
    QVector<delivery::Porter> porters;
    for (const OtherDeliveryPorter& p : in.porters) porters << delivery::Porter{p.code, p.name, p.fee};
    // Kept until the transaction ends, so that no porter's staff row can vanish between this test
    // and the insert of his fee below.
    if (StepResult r = delivery::KeepPorters(db, porters, QStringLiteral("PorterGrid")); !r) return r;
    // the trip as it stands now: another workstation may have finished, changed or deleted it
    // (a trip names no department, warehouse or partner of the operator's scopes)
    if (StepResult r = lifecycle::lockForSave(k, in.delId, ws_, in.seen, HeaderValues::of({})); !r) return r;
    // Stays 0 for a new trip until the insert returns its key; everything after the two branches
    // uses id, not in.delId.
    int id = in.delId;
    // Decides DelFlag, ResultDate and ResultMan together: a valid date writes 1, the date and the
    // operator, an invalid one writes 0 and two NULLs. The three must not be set apart from each
    // other.
    const bool finished = in.finished.isValid();
    // One list serves both statements; the update does not name :operator and the insert does not
    // name :id. The plate is the one the kept vehicle has now, not the one typed.
    const SqlParams values{
        {QStringLiteral(":plate"), car->plate},
        {QStringLiteral(":deldate"), in.delDate.isValid() ? QVariant(in.delDate) : QVariant()},
        {QStringLiteral(":kind"), in.kind ? QVariant(*in.kind) : QVariant()},
        {QStringLiteral(":driver"), textOrNull(in.driverCode)},
        {QStringLiteral(":username"), textOrNull(in.userName)},
        {QStringLiteral(":address"), textOrNull(in.address)},
        {QStringLiteral(":phone"), textOrNull(in.phone)},
        {QStringLiteral(":content"), in.content.trimmed()},
        {QStringLiteral(":goodsnumber"), figure(f.GoodsNumber)},
        {QStringLiteral(":tangnum"), f.TangNum ? QVariant(*f.TangNum) : QVariant()},
        {QStringLiteral(":arefee"), figure(f.AreFee)},
        {QStringLiteral(":gongli"), figure(f.GongliNum)},
        {QStringLiteral(":guolv"), figure(f.GuolvFee)},
        {QStringLiteral(":truckage"), figure(f.TruckageFee)},
        {QStringLiteral(":onther"), figure(f.OntherFee)},
        {QStringLiteral(":notes"), in.notes.isEmpty() ? QVariant() : QVariant(in.notes)},
        {QStringLiteral(":delflag"), finished ? 1 : 0},
        {QStringLiteral(":resultdate"), finished ? QVariant(in.finished) : QVariant()},
        {QStringLiteral(":resultman"), finished ? QVariant(operatorId) : QVariant()},
        {QStringLiteral(":operator"), operatorId},
        {QStringLiteral(":id"), id},
    };
    // The update leaves InputMan alone, so the trip keeps the operator who created it.
    if (id > 0) {
        db.execute(QStringLiteral(
                       "update CarDelivery set CarCPH = :plate, DelDate = :deldate, OntherType = :kind, SongLaMan = :driver,"
                       " UserName = :username, UserAddress = :address, UserTele = :phone, GoodsInfo = :content,"
                       " GoodsNumber = :goodsnumber, TangNum = :tangnum, AreFee = :arefee, GongliNum = :gongli,"
                       " GuolvFee = :guolv, TruckageFee = :truckage, OntherFee = :onther, Notes = :notes,"
                       " DelFlag = :delflag, ResultDate = :resultdate, ResultMan = :resultman where DelID = :id"),
                   values);
    } else {
        id = db.scalar(QStringLiteral(
                           "insert into CarDelivery (DelClassID, CarCPH, DelDate, OntherType, SongLaMan, UserName, UserAddress,"
                           " UserTele, GoodsInfo, GoodsNumber, TangNum, AreFee, GongliNum, GuolvFee, TruckageFee, OntherFee,"
                           " Notes, DelFlag, ResultDate, ResultMan, InputMan)"
                           " values (2, :plate, :deldate, :kind, :driver, :username, :address, :phone, :content, :goodsnumber,"
                           " :tangnum, :arefee, :gongli, :guolv, :truckage, :onther, :notes, :delflag, :resultdate, :resultman,"
                           " :operator) returning DelID"),
                       values)
                 .toInt();
    }
    // Needs the row's id and so follows the insert. It runs for a changed trip as well, and its
    // result is the number handed back to the editor.
    const QString code = lifecycle::assignNumber(k, id, db);
    // the porters are written whole
    db.execute(QStringLiteral("delete from CarDelivery_Detail where DelID = :id"), {{QStringLiteral(":id"), id}});
    // Inserted in the order of the editor's list; load reads them back by RecNum.
    for (const OtherDeliveryPorter& p : in.porters) {
        db.execute(QStringLiteral("insert into CarDelivery_Detail (DelID, TruckMan, TruckFee) values (:id, :man, :fee)"),
                   {{QStringLiteral(":id"), id},
                    {QStringLiteral(":man"), p.code},
                    {QStringLiteral(":fee"), p.fee.value_or(Currency()).toVariant()}});
    }
    // the version this save leaves, which the editor shows from now on
    const QString version = db.scalar(QStringLiteral("select xmin::text from CarDelivery where DelID = :id"), {{QStringLiteral(":id"), id}}).toString();
    // The version was read before this commit, while the row was still held by this transaction.
    // Read afterwards, it could already be another workstation's, and the editor's next save would
    // overwrite that change unnoticed.
    t.commit();
    return SavedOtherDelivery{id, code, lifecycle::SeenState::ofVersion(version)};
}

// Deletes the trip through the shared lifecycle step and returns its number, or the refusal that
// step gave.
Result<QString> OtherDeliverySteps::remove(int delId)
{
    const Result<lifecycle::KindRow> r =
        lifecycle::remove(otherDeliveryLife(), delId, ws_, [delId](const lifecycle::KindRow&, Connection& db) {
            // Done inside the removal's callback and on the connection it hands over, so the
            // porter rows go together with their trip and no rows without a trip remain.
            db.execute(QStringLiteral("delete from CarDelivery_Detail where DelID = :id"), {{QStringLiteral(":id"), delId}});
            return StepResult::done();
        });
    if (!r) return r.refusal();
    return r->number;
}

// The position of a caption is the filter's dateColumn and the index into kDateColumns.
QStringList otherDeliveryDateColumns()
{
    return {QStringLiteral("配送日期"), QStringLiteral("打印日期"), QStringLiteral("完成日期")};
}

// The position is the filter's state, as the switch in otherDeliveryQuery reads it: the empty
// first entry sets no condition, 3 is 未完单 (no ResultDate).
QStringList otherDeliveryStates()
{
    return {QString(), QStringLiteral("未打印"), QStringLiteral("已打印"), QStringLiteral("未完单"), QStringLiteral("已完单")};
}

QStringList otherDeliveryPersonRoles() { return {QStringLiteral("配送员"), QStringLiteral("制单员"), QStringLiteral("打印员")}; }

// Builds the list's statement from the filter. The joins are left joins, so a trip whose staff,
// vehicle or type row is gone is still listed, with that name empty.
ListQuery otherDeliveryQuery(const OtherDeliveryFilter& f)
{
    // the names by joins on unique keys, not a look-up per trip
    ListQuery q(QStringLiteral("select a.*, sl.C_name as SongLaManName, ")
                + staffNameSql(QStringLiteral("a.ResultMan"), QStringLiteral("rm")) + QStringLiteral(" as ResultManName, ")
                + staffNameSql(QStringLiteral("a.InputMan"), QStringLiteral("im"))
                + QStringLiteral(" as InputManName,"
                                 " dbo.fn_GetTruckManName(a.DelID) as TruckManName, v.CarName, ot.SBValues as OntherTypeName"
                                 " from CarDelivery a"
                                 " left join DepartPeson sl on sl.C_code = a.SongLaMan"
                                 " left join DepartPeson rm on rm.C_code = a.ResultMan"
                                 " left join DepartPeson im on im.C_code = a.InputMan"
                                 " left join CarListInfo v on v.CarCPH = a.CarCPH"
                                 " left join SBItemValue ot on ot.ItemID = 32 and ot.ValueOrder = a.OntherType"
                                 " where a.DelClassID = 2"));
    // An index outside the three columns drops the date condition instead of reading past the
    // array. A range on the print or finish date also leaves out the trips where that date is
    // NULL.
    if (f.dateOn && f.dateColumn >= 0 && f.dateColumn < 3) q.dateRange(QString::fromLatin1(kDateColumns[f.dateColumn]), f.from, f.to);
    // A negative kind means all types, since 0 could be a type's own number.
    q.equals(QStringLiteral("a.OntherType"), f.kind, f.kind >= 0);
    q.contains(QStringLiteral("a.CarCPH"), f.plate);
    q.contains(QStringLiteral("a.UserAddress"), f.address);
    q.contains(QStringLiteral("a.DelCode"), f.tripNo);
    q.contains(QStringLiteral("a.Notes"), f.notes);
    q.contains(QStringLiteral("a.UserTele"), f.phone);
    q.contains(QStringLiteral("a.UserName"), f.contact);
    q.contains(QStringLiteral("a.GoodsInfo"), f.content);
    // Printed and finished are told by their dates, not by DelFlag; state 0 or an unknown one adds
    // no condition.
    switch (f.state) {
    case 1: q.where(QStringLiteral("a.PrintDate is null")); break;
    case 2: q.where(QStringLiteral("a.PrintDate is not null")); break;
    case 3: q.where(QStringLiteral("a.ResultDate is null")); break;
    case 4: q.where(QStringLiteral("a.ResultDate is not null")); break;
    default: break;
    }
    // A blank person or a role outside the array adds no condition. The code must match exactly,
    // unlike the text filters above.
    if (!f.person.trimmed().isEmpty() && f.personRole >= 0 && f.personRole < 3)
        q.equals(QString::fromLatin1(kPersonColumns[f.personRole]), f.person.trimmed());
    // Latest delivery first, with DelID settling the order among trips of the same date.
    // PostgreSQL sorts NULL first in descending order, so trips saved without a delivery date head
    // the list.
    return q.orderBy(QStringLiteral("a.DelDate desc, a.DelID desc"));
}

} // namespace deliverylists
