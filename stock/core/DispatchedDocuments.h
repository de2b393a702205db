// A stock document that a delivery or pick-up trip names stays what the trip carries.
//
// Trips (CarDelivery of the delivery and pick-up classes) name their document by its number;
// their fees, porters and goods text hang on that number, and every delivery list finds them
// through a document that needs transport and is not superseded. So while any such trip names
// a document — open, settled or not delivered — or the document carries the dispatch stamp
// (SongHuoPdDate), the steps that would take the trip's document away from under it are
// refused by name ("该单已派车，…"): a deletion, a batch split, unticking 需送货/需拉货, and a save
// that changes its goods lines or its warehouses. Its address, dates, partner, notes and
// prices stay editable: the trip keeps the recipient texts it was dispatched with.
//
// The steps that run it hold the document's row locked first (FOR UPDATE, as the life cycle
// and the corrections take it); the dispatch locks the same rows before it writes a trip, so
// the trips read here are those committed by then, and a dispatch that comes later waits and
// then sees what the step left. The test is one statement after the lock.
//
//   if (StepResult r = refuseWhileDispatched(db, recnum, DispatchedChange::Remove); !r) return r;
#pragma once

#include "StockKind.h"

#include "core/Step.h"

#include <QVector>
#include <optional>

class Connection;

namespace stock {

// What a step would change of a document that trips may name.
enum class DispatchedChange {
    Remove,          // delete it
    Split,           // split it into parts
    DropTransport,   // untick 需送货 / 需拉货
    Lines,           // change its goods lines (goods, state, quantity)
    Warehouse,       // change the warehouse it moves goods out of or into
};

// Whether a trip of the delivery or pick-up class names the document (by its number, in any
// state) or the document is dispatched; false when it is gone. Inside the step's
// transaction, after the step has locked the document's row. Throws DbError.
bool isDispatched(Connection& db, int InOutRecnum);

// The refusal of change on such a document, with the control to focus; the transport is
// named as the document's type calls it (需送货 for sales and returns, 需拉货 otherwise).
StepResult dispatchedRefusal(DispatchedChange change, int InOutType);

// Done while the document is not dispatched and no trip names it; else the refusal of change.
// Inside the step's transaction, after the step has locked the document's row. Throws DbError.
StepResult refuseWhileDispatched(Connection& db, int InOutRecnum, DispatchedChange change);

// What a save of a stored document would write that a trip carries: the transport bit (nullopt
// where the kind writes no YewuFlag), the warehouses of its rows and their goods lines.
struct DispatchedLoad {
    std::optional<bool> transport;
    int outStore = 0;
    int inStore = 0;              // a pair's in row; 0 none
    QVector<LineValues> outLines;
    QVector<LineValues> inLines;  // a pair's in row
};

// Inside a save's transaction, with the document's rows locked: done when the document is not
// dispatched and no trip names it, or when the save keeps what a trip carries (the transport
// ticked, the warehouses, each row's goods, states and quantities, in any line order); else
// the refusal of the first change (DropTransport, Warehouse, Lines). Throws DbError.
StepResult refuseDispatchedChange(Connection& db, int outRec, int inRec, const DispatchedLoad& now);

} // namespace stock
