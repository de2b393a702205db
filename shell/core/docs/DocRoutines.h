// Small routines that the document steps of several areas share: the shipped quantities
// of a source order, the stock test before a dispatch, the production-order log, the
// recompression of stored pictures and the column letters of a worksheet.
//
// The database routines run on the program's connection (or the one given) inside the
// transaction of the step that calls them; their failures reach that step, which rolls
// back as a whole.
#pragma once

#include "Workstation.h"
#include "core/Currency.h"

#include <QByteArray>
#include <QString>
#include <QVector>

class Connection;
class DataSet;
class QImage;

// One document line as the order quantities see it.
struct ShippedLine {
    int GoodsCode = 0;
    Currency Amount;
};

// Reports a document's lines to its source order (the order numbered OrderNo): the
// quantities are summed per goods and the sum is spread over the order's lines of that
// goods in line order, each line taking up to its open quantity (Amount − FHAmount) and
// the last line the rest, so an order that lists a goods twice is never counted twice.
// A negative sum (a return, a reversal) is taken back from the last lines first, never
// below 0. An order number that names no order changes nothing. The order's row is locked
// for the caller's transaction, so two documents of one order are reported one after the
// other.
void AddOrderShippedQty(DataSet& Lines, const QString& OrderNo);   // fields GoodsCode, Amount
void AddOrderShippedQty(const QVector<ShippedLine>& Lines, const QString& OrderNo, Connection* Db = nullptr);
// The same into the order of that record (OrderRecnum), as a step found it.
void AddOrderShippedQty(const QVector<ShippedLine>& Lines, int OrderRecnum, Connection* Db = nullptr);

// The dispatch test of a stock document (the out side of a transfer, a sales outbound
// document or a purchase return): empty when the stock still available for dispatch
// (dbo.fn_StoreNumber_SH) covers every goods of the document, else the refusal
// "单号：" + DocNo + "可派剩余库存不足商品（" + goods + "），不能派单！". Lines of one goods
// and state are tested together. Inside a transaction it first locks the goods it tests
// for that transaction, so two workstations that test and dispatch the same goods in their
// transactions take turns.
QString CheckDispatchStock(const QString& DocNo, Connection* Db = nullptr);

// Appends a row to the log of production order ScRecNum with the workstation's operator and
// this computer's name, on the workstation's connection, as one more statement of the step's
// open transaction: the step and its log row are committed together. A row that cannot be
// written does not stop the step (false; its savepoint leaves the transaction usable).
// Outside a transaction nothing is written (false; a debug build stops there).
bool AddProductionLog(const Workstation& ws, int ScRecNum, const QString& LogNote);

// The picture as stored: a JPEG of quality 10 of the same size, drawn on white (a JPEG has
// no transparency). Empty when there is no picture or it cannot be encoded.
QByteArray CompressImage(const QImage& Image);

// The worksheet letters of column N (1-based): 1 "A", 26 "Z", 27 "AA", 702 "ZZ", 703 "AAA";
// empty below 1.
QString ColumnLetters(int N);
