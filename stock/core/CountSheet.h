// The lines of a count sheet as a grid edits them: the opening stock of a warehouse and a
// stocktake share them (StorePDDetail: goods, state, the booked quantity ZMNumber and
// price OldAvePrice beside the counted or entered SRNumber and AvePrice, key PDRecNum).
// Only the counted quantity and the price can be edited; the edits stay in the rows until
// a step writes them, all in one statement by key, inside its own transaction.
#pragma once

#include "core/Step.h"

class Connection;
class DataSet;

namespace stock::countsheet {

// The grid's name on both sheets; refusals of the edits focus it.
inline constexpr const char* GridName = "RzDBGrid1";

// After the rows were read: SRNumber and AvePrice editable, every other field read-only,
// edits kept as pending updates.
void prepare(DataSet& rows);

// The edits not yet written: a counted quantity must be 0 or more, a price 0 or more (or
// empty), both inside the range stock keeps, and their product an amount. A row still in
// editing is posted first.
StepResult check(DataSet& rows);

// Writes the pending edits (SRNumber, AvePrice by PDRecNum) into the lines of sheet pdid,
// in one statement; returns the number of lines written. Throws DbError.
int write(Connection& db, const DataSet& rows, int pdid);

// The physical row differs from what is booked: counted ≠ booked quantity or price ≠
// booked price.
bool changed(const DataSet& rows, int physicalRow);

// 金额 of the shown row (SRNumber × AvePrice to four decimals) into its field "Moneys",
// when the rows have one.
void recalcMoney(DataSet& rows, int row);

} // namespace stock::countsheet
