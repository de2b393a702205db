// The state-changing steps of delivery and haulage: approval for delivery, dispatch,
// settlement, receipt confirmation, cancellation and correction.
//
// Each document (or, for settlement and correction, each trip) is one transaction on the
// environment's connection: the document's rows are locked first (then its trips), the
// state the step needs is taken from the locked rows rather than from the form's list, and
// trips, porters, the document's stamps and the log entry are written together. A document
// whose state changed since the list was read (dispatched, settled, cancelled or confirmed on
// another workstation) is left as it is and named in the outcome; a document whose
// transaction failed is rolled back and named too. Success is told only for what was
// written.
//
//
// The vehicles, drivers and porters a step puts on a trip are named by their ids (the
// vehicle's Recnum, the staff codes) and kept in the step's transaction: a vehicle deleted or
// disposed, or a person deleted, on another workstation since the form showed them is refused
// by name; a vehicle whose plate changed meanwhile is the same vehicle, stored under the plate
// it has now.
//
//   DeliverySteps steps;
//   BatchOutcome out;
//   if (StepResult r = steps.approve(shownDocuments, out); !r) { showStep(r); return; }
//   ShowSysHint(out.summary(deliverytext::ApproveOk));
#pragma once

#include "DeliveryModel.h"
#include "StockDocument.h"
#include "docs/KindState.h"

#include <QStringList>

namespace delivery {

// What a step over ticked rows did.
struct BatchOutcome {
    int done = 0;               // documents (trips) written
    QStringList skipped;        // numbers whose state had changed: nothing written
    QStringList failed;         // numbers whose transaction failed: nothing written
    QStringList refusals;       // sentences of documents refused inside their transaction
    QString error;              // the first failure's text

    bool complete() const { return skipped.isEmpty() && failed.isEmpty() && refusals.isEmpty(); }
    // success when everything was written; otherwise what was not, naming the documents
    // (with success first when some were written)
    QString summary(const QString& success) const;
};

// A ticked document of a list, as the list showed it (its RowVersion).
struct ShownDocument {
    QString InOutNo;
    lifecycle::SeenState seen;
};

// A chosen vehicle: its id and the plate and name its list showed. The trip takes the plate
// and the driver (JsyMan) the vehicle has when the dispatch is written.
struct DispatchVehicle {
    int Recnum = 0;
    QString CarCPH, CarName;
};

// A ticked document of a dispatch list.
struct DispatchDocument {
    int InOutRecnum = 0;        // the listed row
    QString InOutNo;
    int InOutType = 0;
};

struct DispatchInput {
    TripClass tripClass = TripClass::Delivery;   // Delivery (送货派工) or Pickup (拉货派工)
    QVector<DispatchDocument> documents;         // ticked, in list order
    QVector<DispatchVehicle> vehicles;           // chosen, in list order
    QVector<Porter> porters;                     // chosen, in list order
};

struct DispatchOutcome : BatchOutcome {
    QVector<int> trips;         // DelID of every trip written, in the order of creation
};

// The editor of a trip's settlement or correction, as the operator filled it.
struct TripInput {
    int DelID = 0;
    int vehicleId = 0;          // CarListInfo.Recnum of the chosen vehicle; 0: none chosen
    QString CarCPH;             // its plate as the box showed it
    QString SongLaMan;          // staff code
    QString SongLaManName;      // the person as the box showed him
    enum class Result { None, Delivered, NotDelivered } result = Result::None;
    QDateTime resultDate;       // Delivered: invalid when the box holds no valid date-time
    QDateTime nextDate;         // NotDelivered, optional
    QString reason;
    // the figure boxes' texts
    QString GoodsNumber, TangNum, AreFee, TruckageFee, GongliNum, GuolvFee, OntherFee;
    QString Notes;
    QVector<Porter> porters;
    lifecycle::SeenState seen;  // the trip as the editor loaded it (a correction compares it)
};

// A ticked row of the cancellation list.
struct CancelRow {
    int DelID = 0;
    QString DelCode;
    QString InOutNo;
};

// Each step is refused without its right (deliverytext::NoRight): 配送批准 900100, 送货派工
// 900200, 拉货派工 900500, 送达核算 900300, 拉回核算 900600, 收货确认 900400, 配送取消
// 900700, 配送修改 900800.
class DeliverySteps {
public:
    explicit DeliverySteps(Workstation env);
    const Workstation& env() const { return env_; }

    // 配送批准: stamps each document as approved for delivery and clears a former
    // cancellation, once: a document that the approval list would no longer show (approved
    // or dispatched meanwhile, no longer needing transport, with parameter 35 = 2 not
    // cancelled), or that changed since the list showed it (its version: a 销售特权修改 of its
    // customer, address or goods), is skipped, taken from its locked rows. "请选择单据后操作！"
    // without documents; with parameter 35 = 0 there is no approval (ApprovalOff).
    StepResult approve(const QVector<ShownDocument>& documents, BatchOutcome& out) const;

    // 保存派工: the checks of the dispatch (vehicles, the stock test of parameter 36 for
    // sales outbound documents or always for purchase returns and transfers, ticks, "many
    // documents on many vehicles"), then per document one trip per vehicle with the chosen
    // porters, numbered from the trip class's series, and the dispatch stamp — all in one
    // transaction that first checks, on the locked rows, that the document may still be
    // dispatched (MayDispatch) and, where the stock test applies, tests the stock again.
    // Each vehicle is kept by its id and must still be in service, each porter kept by his
    // code; a vehicle or porter gone (or the vehicle disposed) meanwhile is refused by name
    // and the documents not yet written stay undispatched. A driver of the vehicle who is no
    // longer on the staff list leaves the trip without one (its settlement asks for him).
    StepResult dispatch(const DispatchInput& in, DispatchOutcome& out) const;

    // 保存核算 of an open trip of class c (the texts of 送达核算 or 拉回核算): the trip's
    // result, figures and porters, then the document (ApplyTripChange). Refused when the trip
    // was cancelled or settled meanwhile, and by name when the vehicle (gone or disposed), the
    // person or a porter chosen is gone. 搬运费 is what the porters' fees add up to when
    // porters are listed (TripPorterage).
    StepResult settle(TripClass c, const TripInput& in) const;

    // 收货确认: stamps each arrived sales outbound document as received; a document that is
    // not (or no longer) arrived, or already confirmed, is skipped.
    StepResult confirm(const QStringList& InOutNos, BatchOutcome& out) const;

    // 执行取消: with parameter 40 = 1 every open trip of each ticked document, else the ticked
    // trip alone, with its porters; the document is sent back (cancellation stamps) once no
    // open trip of it remains. A trip settled or cancelled meanwhile is skipped.
    StepResult cancel(const QVector<CancelRow>& rows, BatchOutcome& out) const;

    // 保存修改 of a settled trip: as settlement, but clearing the other result's data,
    // keeping the first ResultMan and stamping UpdateMan and UpdateDate. A trip of a
    // document whose receipt the customer confirmed cannot become "not delivered"; a trip
    // cannot become "delivered" while a later dispatch of its document has not arrived. A
    // trip of the dispatch that sent the document back, corrected to delivered, brings the
    // document back as arrived (ApplyTripChange). Refused when the trip changed since the
    // editor loaded it (in.seen: another correction of its fees, result or porters), and as
    // settlement refuses a vehicle, person or porter gone.
    StepResult correct(const TripInput& in) const;

private:
    StepResult checkTrip(const TripInput& in, bool correction, TripClass c, TripFigures& figures) const;
    // Inside the step's transaction: the vehicle, the person and the porters the editor named,
    // kept; the vehicle's plate as it stands now.
    Result<QString> keepTripNames(const TripInput& in, const QString& personCaption) const;
    int param(SysParam p) const;
    void log(const QString& menu, const QString& remark) const;

    Workstation env_;
};

} // namespace delivery
