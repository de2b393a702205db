// Other deliveries ("其他配送"): trips that carry no business document, CarDelivery rows of
// class 2. A trip is open (ResultDate empty, DelFlag 0) until a completion date is entered;
// then it is finished (ResultDate, ResultMan, DelFlag 1) and can no longer be changed or
// deleted, only printed and found.
//
// The save writes the trip, its number (numbering kind 42; the trip id when the series
// yields nothing) and its porters in one transaction: a failure leaves nothing behind. The
// trip lives the shared life cycle (docs/LifeCycle.h): its lock at the save, its number and
// its deletion are the shared steps; the vehicle, the porters and the fees are its own. The
// vehicle, the driver and the porters are kept in the save's transaction (a vehicle by its
// id: the trip stores the plate it has then), and 搬运费 is the porters' fees added up when
// porters are listed.
#pragma once

#include "DeliveryModel.h"
#include "DeliverySearchQuery.h"
#include "Workstation.h"
#include "core/Currency.h"
#include "core/Step.h"
#include "db/Connection.h"
#include "docs/LifeCycle.h"

#include <QDateTime>
#include <QVector>
#include <functional>
#include <optional>

namespace deliverylists {

struct OtherDeliveryPorter {
    QString code;                  // staff code
    QString name;
    std::optional<Currency> fee;   // none: written as 0
};

// What the editor holds. Figures are the boxes' texts, read strictly (an empty box is
// stored empty; anything else is the figure typed or a refusal naming its box). Kind and
// driver are set only when an item of their lists is chosen; the texts tell whether
// anything was entered at all.
struct OtherDeliveryInput {
    int delId = 0;                 // 0: a new trip
    QString plate;                 // 车牌号, as the box shows it
    int vehicleId = 0;             // the vehicle the box showed (OtherDeliveryRecord::vehicleId);
                                   // 0: the plate was typed or chosen anew, and names it
    QDateTime delDate;             // 配送日期
    std::optional<int> kind;       // 配送类型 (ValueOrder of lookup list 32)
    QString kindText;
    QString driverCode;            // 配送人员 (staff code)
    QString driverText;
    QString userName, address, phone, content;
    QString goodsNumber, tangNum, areFee, gongli, guolv, truckage, ontherFee;
    QDateTime finished;            // 完成日期; invalid: open
    QString notes;
    QVector<OtherDeliveryPorter> porters;
    lifecycle::SeenState seen;     // the trip as the editor read it (OtherDeliveryRecord::seen)
};

// A stored trip, as the editor shows it.
struct OtherDeliveryRecord {
    int delId = 0;
    QString delCode, plate;
    int vehicleId = 0;             // the vehicle of the plate (CarListInfo.Recnum)
    QDateTime delDate;
    std::optional<int> kind;
    QString driverCode;
    QString userName, address, phone, content;
    std::optional<Currency> goodsNumber, areFee, gongli, guolv, truckage, ontherFee;
    std::optional<int> tangNum;
    QDateTime finished;
    QString notes;
    QVector<OtherDeliveryPorter> porters;
    lifecycle::SeenState seen;     // its version as read, which a save compares
};

struct SavedOtherDelivery {
    int delId = 0;
    QString delCode;
    lifecycle::SeenState seen;     // the trip as the save left it
};

// The other delivery as the shared life cycle lives it: CarDelivery rows of DelClassID 2 by
// DelID, numbered in DelCode, completed when ResultDate is set.
const lifecycle::DocKind& otherDeliveryLife();

// The steps of a workstation are refused without their right (deliverytext::NoRight): adding
// 900901, changing 900902, deleting 900903. Steps made on a bare connection (a test, a second
// workstation of a benchmark) hold every right, as a Workstation without a rights test does.
class OtherDeliverySteps {
public:
    explicit OtherDeliverySteps(Connection& db = Connection::main()) { ws_.db = &db; }
    explicit OtherDeliverySteps(const Workstation& ws) : ws_(ws) {}

    // The editor's checks, in order: plate, driver text, kind text, content, then the
    // figures (readFigures); each refusal names the box to focus.
    static StepResult check(const OtherDeliveryInput& in);
    // The figures as stored, each read as every typed figure is (delivery::ParseFigure: the
    // figure typed, not below zero, within the bound; ParseCount for 配送次数), in the boxes'
    // order 配送总量, 运费, 公里数, 过路费, 搬运费, 其他费用, 配送次数; then each porter's fee
    // (CheckPorterFees' sign and bound). Empty boxes are none.
    static Result<delivery::TripFigures> readFigures(const OtherDeliveryInput& in);
    // Adding a porter to the list: one must be chosen, and only once.
    static StepResult checkPorter(const QString& code, const QVector<OtherDeliveryPorter>& listed);
    // The fees of the porters, an empty fee counting 0.
    static Currency porterTotal(const QVector<OtherDeliveryPorter>& porters);

    // The trip of an other delivery with its porters; none when there is no such trip.
    std::optional<OtherDeliveryRecord> load(int delId);
    // Saves in one transaction (joining the caller's as a savepoint): the trip as saved. The
    // checks run again first (nothing written on a refusal); a trip that was deleted, finished
    // or changed on another workstation meanwhile is refused; so is, by name, a vehicle that
    // is gone, a vehicle put on the trip that was disposed, a driver or porter who is gone.
    // Throws DbError.
    Result<SavedOtherDelivery> save(const OtherDeliveryInput& in, const QString& operatorId);
    // Deletes an open trip with its porters: the number it had. A trip finished or deleted
    // meanwhile is refused. Throws DbError.
    Result<QString> remove(int delId);

private:
    Workstation ws_;
};

// The list "其他配送": its filter and statement.
struct OtherDeliveryFilter {
    bool dateOn = true;
    int dateColumn = 0;            // otherDeliveryDateColumns()
    QDate from, to;
    int kind = -1;                 // 配送类型; -1: any
    QString plate, address, tripNo, notes, phone, contact, content;
    int state = 0;                 // otherDeliveryStates()
    int personRole = 0;            // otherDeliveryPersonRoles()
    QString person;
};

QStringList otherDeliveryDateColumns();   // 配送日期, 打印日期, 完成日期
QStringList otherDeliveryStates();        // "", 未打印, 已打印, 未完单, 已完单
QStringList otherDeliveryPersonRoles();   // 配送员 (the operator who finished the trip), 制单员, 打印员

ListQuery otherDeliveryQuery(const OtherDeliveryFilter& f);

} // namespace deliverylists
