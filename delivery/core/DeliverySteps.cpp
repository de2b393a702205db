/*
 * Carries a document through approval, dispatch, settlement, correction, confirmation and
 * cancellation, writing the document StoreGoodsInOut and its trips in CarDelivery. The batch steps
 * run one transaction per document or row and collect what was done, skipped, refused or failed in
 * an outcome, while settlement and correction handle one trip and answer with a single result.
 * Where a step needs several locks it takes the document first, then vehicle, staff and porters,
 * and the trip last; keeping that order stops two workstations from waiting on each other.
 * Whatever a list or form showed is tested again on the locked rows before it is relied on.
 */
#include "DeliverySteps.h"

#include "DeliveryTexts.h"

#include "KeptRows.h"
#include "db/Connection.h"
#include "docs/DocRoutines.h"
#include "names/Documents.h"
#include "records/KeptVehicle.h"

#include <QSet>

namespace delivery {

namespace {

QString joined(const QStringList& l) { return l.join(QStringLiteral("、")); }

// The texts of the two directions of settlement.
struct SettleTexts {
    // Both sets in settleTexts() are initialised by position, so a field added or moved here has
    // to be added or moved in each of them.
    QString person, result, date, reason, done, menu, remark, goodsNumber, tangNum;
};

// Every class other than Pickup gets the delivery texts. The sets are static, so the returned
// reference stays valid after the call.
const SettleTexts& settleTexts(TripClass c)
{
    static const SettleTexts song{QStringLiteral("请选择送货人员！"), QStringLiteral("请选择送货情况！"),
                                  QStringLiteral("请输入送到日期！"), QStringLiteral("请输入未送到原因！"),
                                  QStringLiteral("送回处理成功！"), QStringLiteral("送达核算"),
                                  QStringLiteral("配送单号："), QStringLiteral("送货总量"), QStringLiteral("送货车数")};
    static const SettleTexts la{QStringLiteral("请选择拉货人员！"), QStringLiteral("请选择拉货情况！"),
                                QStringLiteral("请输入拉回日期！"), QStringLiteral("请输入未拉回原因！"),
                                QStringLiteral("拉回处理成功！"), QStringLiteral("拉回核算"),
                                QStringLiteral("拉货单号："), QStringLiteral("拉货总量"), QStringLiteral("拉货车数")};
    return c == TripClass::Pickup ? la : song;
}

// Whether the dispatch of class c tests the stock of a document of that type.
bool stockTested(TripClass c, int type, int param36)
{
    // For deliveries the test depends on the parameter: a sales outbound is tested when param36 is
    // 2 and not when it is 1, and a sales return is not tested at all.
    if (c == TripClass::Delivery) return type == int(StockDocType::SalesOutbound) && param36 == 2;
    // For pick-ups the parameter plays no part: transfers and purchase returns are tested,
    // purchase receipts are not.
    return type == int(StockDocType::Transfer) || type == int(StockDocType::PurchaseReturn);
}

// Dispatch asks this with the type read from the locked document, so a document whose type does
// not belong to the chosen class is skipped even if the list offered it.
bool ofClass(TripClass c, int type)
{
    if (c == TripClass::Delivery) return type == int(StockDocType::SalesOutbound) || type == int(StockDocType::SalesReturn);
    return type == int(StockDocType::Transfer) || type == int(StockDocType::PurchaseReceipt) || type == int(StockDocType::PurchaseReturn);
}

// An empty optional becomes an invalid QVariant, which is bound as NULL; a figure that was not
// given is therefore stored as NULL and not as 0.
QVariant opt(const std::optional<Currency>& v) { return v ? v->toVariant() : QVariant(); }

// The trip as it is stored, locked for this transaction.
struct LockedTrip {
    bool found = false;
    // The row's xmin as text. PostgreSQL gives a row a new xmin with each transaction that updates
    // it, so an equal value means the row is still the one the editor loaded.
    QString version;
    QString DelCode, InOutNo;
    int DelClassID = 0, DelFlag = 0;
    QDateTime DelDate, ResultDate;
    QString ResultMan;
    // A trip is open until it is settled either way: a delivery sets ResultDate, a failed one sets
    // only the flag, so both have to be tested. settle() and a cancellation of single trips need
    // an open trip, correct() needs one that is not.
    bool open() const { return !ResultDate.isValid() && (DelFlag & delflag::NotDelivered) == 0; }
};

LockedTrip lockTrip(Connection& db, int DelID)
{
    LockedTrip t;
    // FOR UPDATE makes other writers of this trip wait until the transaction ends, so what is read
    // here still holds when the trip is updated or deleted further on.
    SqlResult q = db.run(QStringLiteral("SELECT DelCode, InOutNo, DelClassID, DelFlag, DelDate, ResultDate, ResultMan, xmin::text"
                                        " FROM CarDelivery WHERE DelID = :d FOR UPDATE"),
                         {{QStringLiteral(":d"), DelID}});
    // Without a row the other fields keep their defaults, and open() would then answer true;
    // callers have to test found first.
    if (!q.next()) return t;
    t.found = true;
    t.DelCode = q.value(0).toString();
    t.InOutNo = q.value(1).toString();
    t.DelClassID = q.value(2).toInt();
    t.DelFlag = q.value(3).toInt();
    t.DelDate = q.value(4).toDateTime();
    t.ResultDate = q.value(5).toDateTime();
    t.ResultMan = q.value(6).toString();
    t.version = q.value(7).toString();
    return t;
}

// The document number of a trip, read without a lock: the step locks the document first and
// the trip after it, the order every delivery step keeps.
QString tripDocument(Connection& db, int DelID)
{
    // The number serves only to find the document to lock. The trip's state is read again by
    // lockTrip() once the document is held, and decisions rest on that second reading.
    return db.scalar(QStringLiteral("SELECT InOutNo FROM CarDelivery WHERE DelID = :d"), {{QStringLiteral(":d"), DelID}})
        .toString();
}

} // namespace

// Puts one line per kind of outcome in a fixed order: success, skipped, refusals, failed. With two
// documents done and one skipped the user reads the success text and below it the skipped number.
// The bracket after the failed ones holds a single error text, the first one met.
QString BatchOutcome::summary(const QString& success) const
{
    QStringList parts;
    if (complete() || done > 0) parts << success;
    if (!skipped.isEmpty()) parts << deliverytext::NotDone + joined(skipped);
    parts += refusals;
    if (!failed.isEmpty()) parts << deliverytext::Failed + joined(failed) + (error.isEmpty() ? QString() : QStringLiteral("（") + error + QStringLiteral("）"));
    return parts.join(QLatin1Char('\n'));
}

DeliverySteps::DeliverySteps(Workstation env) : env_(std::move(env)) {}

int DeliverySteps::param(SysParam p) const { return env_.parameter(p); }

void DeliverySteps::log(const QString& menu, const QString& remark) const
{
    // The log is an optional callback of the workstation; when none is set, the step runs without
    // an entry.
    if (env_.log) env_.log(menu, remark);
}

// ---------------------------------------------------------------- approval

StepResult DeliverySteps::approve(const QVector<ShownDocument>& documents, BatchOutcome& out) const
{
    // A refusal for a missing right comes before the outcome is reset, so out then still holds
    // what the caller passed in.
    if (!env_.right(Right::DeliveryApproval)) return StepResult::refuse(deliverytext::NoRight);
    out = {};
    const int p35 = param(SysParam::DeliveryApproval);
    if (p35 == 0) return StepResult::refuse(deliverytext::ApprovalOff);
    if (documents.isEmpty()) return StepResult::refuse(deliverytext::ChooseDocuments);
    Connection& db = *env_.db;
    for (const ShownDocument& shown : documents) {
        const QString& no = shown.InOutNo;
        try {
            // Each document has its own transaction, so one that is skipped or fails does not undo
            // those committed before it.
            Transaction t(db);
            // a second approval, from a stale list or another workstation at the same moment,
            // waits here for the first and then finds the document approved: it is skipped and
            // the first approver's stamp and log stand alone; a document changed since the list
            // showed it (its customer, address or goods by a privileged edit) is approved only
            // from a list that shows it as it is now
            const DocumentState d = LockDocument(db, no);
            // A row that carries no version counts as stale, just like one with a different
            // version: if the list was read at version 700 and an edit made it 715, the document
            // is skipped and has to be shown again before it can be approved.
            if (!MayApprove(d, p35) || !shown.seen.taken || shown.seen.version != d.version) {
                out.skipped << no;
                continue;
            }
            // The conditions stand in the statement as well, so the stamp can only land on a
            // printed document that is neither approved nor dispatched; zero rows counts as
            // skipped. A fresh approval also clears the stamps QuxiaoDate and QuxiaoMan.
            const int n = db.execute(QStringLiteral("UPDATE StoreGoodsInOut SET SongHuoCheckDate = getdate(), SongHuoCheckMan = :op,"
                                                    " QuxiaoDate = NULL, QuxiaoMan = NULL WHERE InOutNo = :no"
                                                    " AND %1 AND %2 AND PrintDate IS NOT NULL"
                                                    " AND SongHuoCheckDate IS NULL AND SongHuoPdDate IS NULL")
                                         .arg(flagsSet("YewuFlag", yewuflag::NeedsDelivery), flagsClear("InOutFlags", stockflag::SplitHidden)),
                                     {{QStringLiteral(":op"), env_.operatorId}, {QStringLiteral(":no"), no}});
            if (n == 0) {
                out.skipped << no;
                continue;
            }
            log(deliverytext::MenuApprove, QStringLiteral("配送审批单号：") + no);
            t.commit();
            // Counted after the commit, so a commit that throws lists the document as failed and
            // not as done too.
            ++out.done;
        } catch (const DbError& e) {
            out.failed << no;
            // Only the first error text is kept, while every failed number is listed; the loop
            // then goes on with the next document.
            if (out.error.isEmpty()) out.error = e.userText();
        }
    }
    // The result is done even if every document was skipped or failed; the caller learns that from
    // out alone.
    return StepResult::done();
}

// ---------------------------------------------------------------- dispatch

StepResult DeliverySteps::dispatch(const DispatchInput& in, DispatchOutcome& out) const
{
    // The class decides which right is needed; anything other than Pickup asks for the delivery
    // right.
    if (!env_.right(in.tripClass == TripClass::Pickup ? Right::PickupDispatch : Right::DeliveryDispatch))
        return StepResult::refuse(deliverytext::NoRight);
    out = {};
    Connection& db = *env_.db;
    const int p35 = param(SysParam::DeliveryApproval), p36 = param(SysParam::DispatchCondition);
    if (in.vehicles.isEmpty()) return StepResult::refuse(deliverytext::ChooseVehicles);
    // A first pass over the whole selection, before any document is locked. A refusal here ends
    // the step with nothing written, whereas the same refusal under the lock further down costs
    // only its own document.
    for (const DispatchDocument& d : in.documents) {
        if (!stockTested(in.tripClass, d.InOutType, p36)) continue;
        const QString refusal = CheckDispatchStock(d.InOutNo, &db);
        if (!refusal.isEmpty()) return StepResult::refuse(refusal);
    }
    if (in.documents.isEmpty()) return StepResult::refuse(deliverytext::ChooseDocuments);
    // One side has to be single: one document with three vehicles gives three trips, three
    // documents with one vehicle give three trips, but two with two would leave open which vehicle
    // carries what.
    if (in.documents.size() > 1 && in.vehicles.size() > 1) return StepResult::refuse(deliverytext::ManyToMany);

    const bool delivery = in.tripClass == TripClass::Delivery;
    for (const DispatchDocument& doc : in.documents) {
        try {
            Transaction t(db);
            // The row is found by InOutRecnum, and from here on the number and type of the locked
            // row are used instead of those the list passed.
            const DocumentState d = LockDocumentRow(db, doc.InOutRecnum);
            if (!d.found || !ofClass(in.tripClass, d.InOutType) || !MayDispatch(d, p35, p36)) {
                // A document that is gone has no number of its own to report, so the one from the
                // list names it.
                out.skipped << (d.found ? d.InOutNo : doc.InOutNo);
                continue;
            }
            // tested again on the locked document, after the goods are locked: another
            // workstation may have dispatched the same goods since the list was read
            if (stockTested(in.tripClass, d.InOutType, p36)) {
                const QString refusal = CheckDispatchStock(d.InOutNo, &db);
                if (!refusal.isEmpty()) {
                    // The refusal carries its own explanation and is shown as its own line, so the
                    // document is not added to the skipped ones as well.
                    out.refusals << refusal;
                    continue;
                }
            }
            // Read after the lock, so the trip copies the contact, address and goods of the
            // document as it was just tested. DocumentColumns() follows directly on a.UserTele, so
            // it has to begin with a comma, and it must supply UserAddress and GoodsName, which
            // are read by name below.
            SqlResult row = db.run(QStringLiteral("SELECT a.UserName, a.UserTele") + deliverysql::DocumentColumns()
                                       + QStringLiteral(" FROM StoreGoodsInOut a") + deliverysql::DocumentJoins()
                                       + QStringLiteral(" WHERE a.InOutRecnum = :r"),
                                   {{QStringLiteral(":r"), d.InOutRecnum}});
            row.next();
            // Filled once per document and reused for each vehicle; only CarCPH and SongLaMan
            // change between the inserts.
            NewTrip trip;
            trip.tripClass = in.tripClass;
            trip.InOutNo = d.InOutNo;
            trip.InOutRecnum = d.InOutRecnum;
            trip.UserName = row.value(QStringLiteral("UserName")).toString();
            trip.UserTele = row.value(QStringLiteral("UserTele")).toString();
            trip.UserAddress = row.value(QStringLiteral("UserAddress")).toString();
            trip.GoodsInfo = row.value(QStringLiteral("GoodsName")).toString();
            trip.InputMan = env_.operatorId;

            // the vehicles and porters as they stand now, kept until the trips are written: one
            // deleted or disposed since the lists were read stops the dispatch here, by name
            QVector<records::KeptVehicle> cars;
            // The porters are checked first and the vehicles after them. The first refusal stays
            // in named and ends the loop, so cars is complete only if named is still good.
            StepResult named = KeepPorters(db, in.porters, QStringLiteral("PorterChosen"));
            for (const DispatchVehicle& v : in.vehicles) {
                if (!named) break;
                const Result<records::KeptVehicle> car =
                    records::keepVehicle(db, v.Recnum, v.CarCPH, QStringLiteral("CarChosen"), records::VehicleUse::InService);
                if (!car) named = car.refusal();
                else cars << *car;
            }
            // The same vehicles and porters apply to every document, so the batch ends here
            // instead of trying the next one. If nothing was dispatched yet the refusal itself is
            // returned; otherwise its message joins the outcome, so the documents already
            // dispatched are still reported.
            if (!named) {
                // nothing of this document was written; the documents before it stay dispatched
                if (out.done == 0) return named;
                out.refusals << named.message();
                break;
            }

            // The document is stamped once, however many vehicles share it; each vehicle then gets
            // its own trip below.
            db.execute(QStringLiteral("UPDATE StoreGoodsInOut SET SongHuoPdDate = getdate(), SongHuoPdMan = :op WHERE InOutNo = :no"),
                       {{QStringLiteral(":op"), env_.operatorId}, {QStringLiteral(":no"), d.InOutNo}});
            QVector<int> ids;
            for (const records::KeptVehicle& car : std::as_const(cars)) {
                // The plate comes from the vehicle row just kept, not from the list, which may be
                // older.
                trip.CarCPH = car.plate;
                // the vehicle's driver, while he is on the staff list; otherwise the trip goes
                // without one, and its settlement asks for the person
                trip.SongLaMan = keepRowByCode(db, KeptRow::staff(), car.driver, QString(), QString()) ? car.driver : QString();
                const int id = InsertTrip(db, trip);
                WritePorters(db, id, in.porters, false);
                ids << id;
            }
            log(delivery ? QStringLiteral("送货派工") : QStringLiteral("拉货派工"),
                (delivery ? QStringLiteral("销售单号：") : QStringLiteral("单据号：")) + d.InOutNo);
            t.commit();
            // The new trip numbers are handed out only after the commit, so the caller never
            // receives the number of a trip that was not stored.
            out.trips += ids;
            ++out.done;
        } catch (const DbError& e) {
            out.failed << doc.InOutNo;
            if (out.error.isEmpty()) out.error = e.userText();
        }
    }
    return StepResult::done();
}

// ---------------------------------------------------------------- settlement and correction

StepResult DeliverySteps::checkTrip(const TripInput& in, bool correction, TripClass c, TripFigures& f) const
{
    const SettleTexts& tx = settleTexts(c);
    // The checks run in a fixed order and the first failure is returned with the name of the field
    // to go to. settle() and correct() call this before they open their transaction, so an
    // incomplete form locks nothing.
    if (in.vehicleId <= 0) return StepResult::refuse(deliverytext::ChooseVehicle, QStringLiteral("CarCPH"));
    if (in.SongLaMan.trimmed().isEmpty())
        return StepResult::refuse(correction ? deliverytext::CorrectChoosePerson : tx.person, QStringLiteral("SongLaMan"));
    if (in.result == TripInput::Result::None)
        return StepResult::refuse(correction ? deliverytext::CorrectChooseResult : tx.result, QStringLiteral("RBSuccess"));
    // The outcome decides what else is required: a delivery needs its date, a failed one its
    // reason. The next date is not demanded in either case.
    if (in.result == TripInput::Result::Delivered && !in.resultDate.isValid())
        return StepResult::refuse(correction ? deliverytext::CorrectEnterDate : tx.date,
                                  correction ? QStringLiteral("RBSuccess") : QStringLiteral("ResultDate"));
    if (in.result == TripInput::Result::NotDelivered && in.reason.trimmed().isEmpty())
        return StepResult::refuse(correction ? deliverytext::CorrectEnterReason : tx.reason, QStringLiteral("NoSuceeNote"));

    const QString goods = correction ? QStringLiteral("配送总量") : tx.goodsNumber;
    const QString loads = correction ? QStringLiteral("配送车数") : tx.tangNum;
    // A table of references: text points into the form's input and out into f, so a parsed figure
    // lands directly in its field. The order of the rows is the order in which wrong figures are
    // reported.
    struct {
        const QString& text;
        QString caption, focus;
        std::optional<Currency>& out;
    } figures[] = {
        {in.GoodsNumber, goods, QStringLiteral("GoodsNumber"), f.GoodsNumber},
        {in.AreFee, QStringLiteral("运费"), QStringLiteral("AreFee"), f.AreFee},
        {in.TruckageFee, QStringLiteral("搬运费"), QStringLiteral("TruckageFee"), f.TruckageFee},
        {in.GongliNum, QStringLiteral("公里数"), QStringLiteral("GongliNum"), f.GongliNum},
        {in.GuolvFee, QStringLiteral("过路费"), QStringLiteral("GuolvFee"), f.GuolvFee},
        {in.OntherFee, QStringLiteral("其他费用"), QStringLiteral("OntherFee"), f.OntherFee},
    };
    for (auto& x : figures) {
        // with porters listed the porterage is theirs, not the box's (TripPorterage)
        if (&x.out == &f.TruckageFee && !in.porters.isEmpty()) continue;
        if (StepResult r = ParseFigure(x.text, x.caption, x.focus, x.out); !r) return r;
    }
    // The number of loads is read apart from the table, since it is parsed as a count and its
    // field is not a Currency.
    if (StepResult r = ParseCount(in.TangNum, loads, QStringLiteral("TangNum"), f.TangNum); !r) return r;
    // the porters' fees come read by the form; they keep the sign and bound of every figure
    if (StepResult r = CheckPorterFees(in.porters); !r) return r;
    // Comes last because it needs both the parsed box and the checked porter fees; the result
    // replaces the figure in f that the update then writes.
    f.TruckageFee = TripPorterage(in.porters, f.TruckageFee);
    f.Notes = in.Notes;
    return StepResult::done();
}

// Has to run inside the caller's transaction, after the document is locked and before the trip is.
// It takes the vehicle, the person and the porters in that order, returns the first refusal with
// its field, and otherwise the plate of the vehicle row, which the caller stores in place of the
// plate in the form.
Result<QString> DeliverySteps::keepTripNames(const TripInput& in, const QString& personCaption) const
{
    Connection& db = *env_.db;
    // the settlement and correction offer the vehicles in service only
    const Result<records::KeptVehicle> car =
        records::keepVehicle(db, in.vehicleId, in.CarCPH, QStringLiteral("CarCPH"), records::VehicleUse::InService);
    if (!car) return car.refusal();
    if (StepResult r = keepRowByCode(db, KeptRow::staff(), in.SongLaMan.trimmed(), personCaption, in.SongLaManName,
                                     QStringLiteral("SongLaMan"));
        !r)
        return r;
    if (StepResult r = KeepPorters(db, in.porters, QStringLiteral("PorterGrid")); !r) return r;
    return car->plate;
}

// Closes an open trip as delivered or failed. The form is checked first without a lock; then, in
// one transaction, the rows are locked, the trip and its porters written and the document brought
// in line. Any refusal returns before the first write.
StepResult DeliverySteps::settle(TripClass c, const TripInput& in) const
{
    if (!env_.right(c == TripClass::Pickup ? Right::PickupSettlement : Right::DeliverySettlement))
        return StepResult::refuse(deliverytext::NoRight);
    TripFigures f;
    if (StepResult r = checkTrip(in, false, c, f); !r) return r;
    Connection& db = *env_.db;
    const bool delivered = in.result == TripInput::Result::Delivered;
    Transaction t(db);
    // doc holds the document as it stood before this step; ApplyTripChange works from that state
    // at the end.
    const DocumentState doc = LockDocument(db, tripDocument(db, in.DelID));
    // the vehicle before the trip: a plate changed at the same moment carries the trip along
    // after this step, never in its middle
    const Result<QString> plate = keepTripNames(in, c == TripClass::Pickup ? QStringLiteral("拉货人员") : QStringLiteral("送货人员"));
    if (!plate) return plate.refusal();
    const LockedTrip trip = lockTrip(db, in.DelID);
    // Of two settlements of the same trip the second waits for the first, then finds the trip no
    // longer open and is refused. The class test keeps the pick-up form from settling a delivery
    // and the other way round.
    if (!trip.found || !trip.open() || trip.DelClassID != int(c)) return StepResult::refuse(deliverytext::TripGone);

    // These parameters serve both outcomes. Those that only one outcome uses are added in its
    // branch, together with the piece of the statement that names them.
    SqlParams p{{QStringLiteral(":d"), in.DelID},
                {QStringLiteral(":car"), *plate},
                {QStringLiteral(":man"), in.SongLaMan.trimmed()},
                {QStringLiteral(":notes"), f.Notes},
                {QStringLiteral(":gn"), opt(f.GoodsNumber)},
                {QStringLiteral(":tn"), f.TangNum ? QVariant(*f.TangNum) : QVariant()},
                {QStringLiteral(":af"), opt(f.AreFee)},
                {QStringLiteral(":tf"), opt(f.TruckageFee)},
                {QStringLiteral(":gl"), opt(f.GongliNum)},
                {QStringLiteral(":gf"), opt(f.GuolvFee)},
                {QStringLiteral(":of"), opt(f.OntherFee)}};
    QString result;
    if (delivered) {
        // The bit is added with OR, so other bits of the flag survive: 4 becomes 5.
        result = QStringLiteral("ResultDate = :rd, ResultMan = :op, DelFlag = DelFlag | 1");
        p.add(QStringLiteral(":rd"), in.resultDate).add(QStringLiteral(":op"), env_.operatorId);
    } else {
        // ResultDate stays NULL here, so the flag alone marks the trip as settled. An empty next
        // date keeps the one already stored, unlike in correct(), where it clears it.
        result = QStringLiteral("NextDate = coalesce(:nd, NextDate), NoSuceeNote = :why, DelFlag = DelFlag | 2");
        p.add(QStringLiteral(":nd"), in.nextDate.isValid() ? QVariant(in.nextDate) : QVariant())
            .add(QStringLiteral(":why"), in.reason);
    }
    // The WHERE clause needs only DelID, because the state was tested on the row that this
    // transaction holds locked.
    db.execute(QStringLiteral("UPDATE CarDelivery SET CarCPH = :car, SongLaMan = :man, ") + result
                   + QStringLiteral(", Notes = :notes, GoodsNumber = :gn, TangNum = :tn, AreFee = :af, TruckageFee = :tf,"
                                    " GongliNum = :gl, GuolvFee = :gf, OntherFee = :of WHERE DelID = :d"),
               p);
    // The last argument is true here and in correct(), where the trip may already have porter
    // rows; dispatch passes false for a trip it has just inserted.
    WritePorters(db, in.DelID, in.porters, true);

    TripChange change;
    change.delivered = delivered;
    change.resultDate = in.resultDate;
    change.nextDate = in.nextDate;
    // The trip's own date from the locked row, not from the form, so a stale form cannot shift it.
    change.tripDelDate = trip.DelDate;
    change.DelID = in.DelID;
    // Runs before the commit, so the trip and its document change together or not at all.
    ApplyTripChange(db, doc, change, env_.operatorId, param(SysParam::DeliveryApproval));
    const SettleTexts& tx = settleTexts(c);
    log(tx.menu, tx.remark + trip.DelCode);
    t.commit();
    return StepResult::done();
}

// Rewrites a trip that is already settled, and may turn its outcome around. One right covers
// deliveries and pick-ups alike; with correction set, checkTrip() uses its own wording throughout,
// so the class passed to it makes no difference.
StepResult DeliverySteps::correct(const TripInput& in) const
{
    if (!env_.right(Right::DeliveryChange)) return StepResult::refuse(deliverytext::NoRight);
    TripFigures f;
    if (StepResult r = checkTrip(in, true, TripClass::Delivery, f); !r) return r;
    Connection& db = *env_.db;
    const bool delivered = in.result == TripInput::Result::Delivered;
    Transaction t(db);
    const DocumentState doc = LockDocument(db, tripDocument(db, in.DelID));
    const Result<QString> plate = keepTripNames(in, QStringLiteral("配送人员"));
    if (!plate) return plate.refusal();
    const LockedTrip trip = lockTrip(db, in.DelID);
    // The reverse of the test in settle(): an open trip is refused here. Trips of class Other
    // cannot be corrected through this step.
    if (!trip.found || trip.open() || trip.DelClassID == int(TripClass::Other))
        return StepResult::refuse(deliverytext::TripNotSettled);
    // the editor writes every column and the porters from its copy: another workstation's
    // correction since it loaded the trip is never undone by it
    if (!in.seen.taken || in.seen.version != trip.version) return StepResult::refuse(deliverytext::TripChanged);
    // Once the document is confirmed, its trip can still be corrected in other details but no
    // longer be turned into a failure.
    if (!delivered && doc.confirmed()) return StepResult::refuse(deliverytext::ConfirmedNoFailure, QStringLiteral("RBNo"));
    // The document was dispatched again after this trip and has not arrived since: recording
    // this trip's goods as delivered would leave them on the road, or offered for dispatch, a
    // second time. The later dispatch is settled or cancelled first.
    if (delivered && !doc.arrived()
        && db.scalar(QStringLiteral("SELECT 1 FROM CarDelivery t JOIN CarDelivery o ON o.InOutNo = t.InOutNo"
                                    " AND o.DelClassID IN (0, 1) AND o.DelDate > t.DelDate WHERE t.DelID = :d LIMIT 1"),
                     {{QStringLiteral(":d"), in.DelID}})
               .isValid())
        return StepResult::refuse(deliverytext::DispatchedAgain, QStringLiteral("RBSuccess"));

    // Unlike in settle(), :op belongs to the common parameters, since UpdateMan uses it whichever
    // outcome is chosen.
    SqlParams p{{QStringLiteral(":d"), in.DelID},
                {QStringLiteral(":car"), *plate},
                {QStringLiteral(":man"), in.SongLaMan.trimmed()},
                {QStringLiteral(":op"), env_.operatorId},
                {QStringLiteral(":notes"), f.Notes},
                {QStringLiteral(":gn"), opt(f.GoodsNumber)},
                {QStringLiteral(":tn"), f.TangNum ? QVariant(*f.TangNum) : QVariant()},
                {QStringLiteral(":af"), opt(f.AreFee)},
                {QStringLiteral(":tf"), opt(f.TruckageFee)},
                {QStringLiteral(":gl"), opt(f.GongliNum)},
                {QStringLiteral(":gf"), opt(f.GuolvFee)},
                {QStringLiteral(":of"), opt(f.OntherFee)}};
    QString result;
    if (delivered) {
        // delivered, no longer not delivered (the flag stays within its byte)
        result = QStringLiteral("ResultDate = :rd, ResultMan = coalesce(ResultMan, :op), DelFlag = (DelFlag | %1) & %2,"
                                " NextDate = NULL, NoSuceeNote = NULL")
                     .arg(delflag::Delivered)
                     .arg(0xFF & ~delflag::NotDelivered);
        p.add(QStringLiteral(":rd"), in.resultDate);
    } else {
        // The opposite turn: a flag of 1 becomes (1 | 2) & 254 = 2. The result date and person are
        // removed, and an empty next date is stored as NULL.
        result = QStringLiteral("ResultDate = NULL, ResultMan = NULL, NextDate = :nd, NoSuceeNote = :why,"
                                " DelFlag = (DelFlag | %1) & %2")
                     .arg(delflag::NotDelivered)
                     .arg(0xFF & ~delflag::Delivered);
        p.add(QStringLiteral(":nd"), in.nextDate.isValid() ? QVariant(in.nextDate) : QVariant())
            .add(QStringLiteral(":why"), in.reason);
    }
    // This update also gives the row a new xmin, so another editor that loaded the trip earlier
    // fails the version test when it saves.
    db.execute(QStringLiteral("UPDATE CarDelivery SET CarCPH = :car, SongLaMan = :man, ") + result
                   + QStringLiteral(", Notes = :notes, GoodsNumber = :gn, TangNum = :tn, AreFee = :af, TruckageFee = :tf,"
                                    " GongliNum = :gl, GuolvFee = :gf, OntherFee = :of, UpdateMan = :op, UpdateDate = getdate()"
                                    " WHERE DelID = :d"),
               p);
    WritePorters(db, in.DelID, in.porters, true);

    TripChange change;
    change.delivered = delivered;
    change.resultDate = in.resultDate;
    change.nextDate = in.nextDate;
    change.tripDelDate = trip.DelDate;
    change.DelID = in.DelID;
    // The document gets the same kind of change as after a settlement, worked out from doc as it
    // was locked at the start.
    ApplyTripChange(db, doc, change, env_.operatorId, param(SysParam::DeliveryApproval));
    log(deliverytext::MenuCorrect, QStringLiteral("配送单号：") + trip.DelCode);
    t.commit();
    return StepResult::done();
}

// ---------------------------------------------------------------- confirmation

StepResult DeliverySteps::confirm(const QStringList& InOutNos, BatchOutcome& out) const
{
    if (!env_.right(Right::DeliveryConfirmation)) return StepResult::refuse(deliverytext::NoRight);
    out = {};
    if (InOutNos.isEmpty()) return StepResult::refuse(deliverytext::ChooseDocuments);
    Connection& db = *env_.db;
    for (const QString& no : InOutNos) {
        try {
            Transaction t(db);
            // One statement both tests and stamps, so no separate lock is taken. Only a sales
            // outbound that needs delivery, has arrived and is not yet confirmed matches; a second
            // confirmation changes no row and is reported as skipped.
            const int n = db.execute(QStringLiteral("UPDATE StoreGoodsInOut SET QueRenDate = getdate(), QueRenMan = :op"
                                                    " WHERE InOutNo = :no AND InOutType = %1 AND %2"
                                                    " AND %3 AND SongDaoDate IS NOT NULL AND QueRenDate IS NULL")
                                         .arg(QString::number(int(StockDocType::SalesOutbound)),
                                              flagsSet("YewuFlag", yewuflag::NeedsDelivery), flagsClear("InOutFlags", stockflag::SplitHidden)),
                                     {{QStringLiteral(":op"), env_.operatorId}, {QStringLiteral(":no"), no}});
            if (n == 0) {
                out.skipped << no;
                continue;
            }
            t.commit();
            ++out.done;
        } catch (const DbError& e) {
            out.failed << no;
            if (out.error.isEmpty()) out.error = e.userText();
        }
    }
    return StepResult::done();
}

// ---------------------------------------------------------------- cancellation

StepResult DeliverySteps::cancel(const QVector<CancelRow>& rows, BatchOutcome& out) const
{
    if (!env_.right(Right::DeliveryCancel)) return StepResult::refuse(deliverytext::NoRight);
    out = {};
    if (rows.isEmpty()) return StepResult::refuse(deliverytext::ChooseDocuments);
    Connection& db = *env_.db;
    // With the value 1 a row stands for its whole document and all open trips of it go; with any
    // other value only the trip of the row goes.
    const bool wholeDocument = param(SysParam::DeliveryCancelScope) == 1;
    QSet<QString> handled;
    for (const CancelRow& row : rows) {
        // The outcome names what was cancelled in the user's terms: the document's number or the
        // single trip's code.
        const QString name = wholeDocument ? row.InOutNo : row.DelCode;
        if (wholeDocument && handled.contains(row.InOutNo)) continue;   // all its trips went with an earlier row
        // Marked before the attempt, so a document that is skipped or fails is not tried again
        // through its next row and appears once in the outcome. When single trips are cancelled
        // the set is filled but not consulted, since two trips of one document are two separate
        // tasks.
        handled.insert(row.InOutNo);
        try {
            Transaction t(db);
            const DocumentState doc = LockDocument(db, row.InOutNo);
            int removed = 0;
            if (wholeDocument) {
                // The porter rows go first, because the subquery finds them through trips that
                // must still exist. Both statements have to keep the same condition, which is that
                // of LockedTrip::open() in SQL; if they differed, trips could lose their porters
                // or porter rows be left behind.
                db.execute(QStringLiteral("DELETE FROM CarDelivery_Detail WHERE DelID IN (SELECT DelID FROM CarDelivery"
                                          " WHERE InOutNo = :no AND DelClassID IN (0, 1) AND ResultDate IS NULL AND %1)")
                               .arg(flagsClear("DelFlag", delflag::NotDelivered)),
                           {{QStringLiteral(":no"), row.InOutNo}});
                // The count covers trips only, not porter rows, so it tells whether the document
                // had any open trip. Settled trips of the same document stay.
                removed = db.execute(QStringLiteral("DELETE FROM CarDelivery WHERE InOutNo = :no AND DelClassID IN (0, 1)"
                                                    " AND ResultDate IS NULL AND %1")
                                         .arg(flagsClear("DelFlag", delflag::NotDelivered)),
                                     {{QStringLiteral(":no"), row.InOutNo}});
            } else {
                const LockedTrip trip = lockTrip(db, row.DelID);
                // A trip settled or removed since the list was read leaves removed at 0 and is
                // reported as skipped.
                if (trip.found && trip.open()) {
                    db.execute(QStringLiteral("DELETE FROM CarDelivery_Detail WHERE DelID = :d"), {{QStringLiteral(":d"), row.DelID}});
                    removed = db.execute(QStringLiteral("DELETE FROM CarDelivery WHERE DelID = :d"), {{QStringLiteral(":d"), row.DelID}});
                }
            }
            // Without a removed trip the document must stay as it is, so this leaves before
            // ApplyTripChange.
            if (removed == 0) {
                out.skipped << name;
                continue;
            }
            TripChange change;
            // A cancellation sets only the kind; the result fields keep their defaults, as there
            // is no outcome to pass on.
            change.kind = TripChange::Cancelled;
            ApplyTripChange(db, doc, change, env_.operatorId, param(SysParam::DeliveryApproval));
            log(deliverytext::MenuCancel,
                wholeDocument ? QStringLiteral("业务单号：") + row.InOutNo : QStringLiteral("配送单号：") + row.DelCode);
            t.commit();
            ++out.done;
        } catch (const DbError& e) {
            out.failed << name;
            if (out.error.isEmpty()) out.error = e.userText();
        }
    }
    return StepResult::done();
}

} // namespace delivery
