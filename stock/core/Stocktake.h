// 库房盘点: the stocktake of a warehouse and day. Taking it (P_StoreNumber_Pandian) books
// the stock of that moment in its lines; the operator enters what he counted and the
// prices, saves them as often as he likes, and finally posts the gains and losses
// (dbo.p_StorePDPost), which closes the stocktake (PDFlags 1). The posting moves each line
// by counted − booked quantity through approved stocktake documents, so the stock equals
// the count afterwards, plus whatever was approved after the stocktake was taken.
#pragma once

#include "StockDocument.h"
#include "lists/ListQuery.h"

#include <QDate>

class DataSet;

namespace stock::stocktake {

// The stocktake of a warehouse and day, if it has one (PDID 0: none).
struct Found {
    int PDID = 0;
    int PDFlags = 0;
    bool exists() const { return PDID > 0; }
    bool posted() const { return PDFlags >= 1; }
};
Found find(Connection& db, int store, const QDate& day);

// 盘点: takes the stocktake of the warehouse for the day: true when it was taken now, false
// when the day has one already (nothing is taken). Refused with "盘点日期小于最后一次盘点日期,
// 不允许再盘点。" for a day before the warehouse's latest stocktake.
Result<bool> take(const Workstation& env, int store, const QDate& day);

// The filter boxes of the lines: goods number, name and model containing the trimmed text,
// the state containing the chosen one ("成品" also lists "半成品"), a goods folder with
// every folder below it.
struct LineFilter {
    QString SelfCode, GoodsName, Model, GoodsState;
    int Folder = 0;
};
// The lines of stocktake pdid, by goods number and then state (descending), with 金额
// (Moneys = SRNumber × AvePrice).
ListQuery linesQuery(int pdid, const LineFilter& filter);
// 只显示变动数据: only the lines whose count or price differs from the booked one (the edits
// not yet saved included); off shows every line read.
void showChangedOnly(DataSet& lines, bool on);

// 保存数据: writes the edited lines (counted quantity, price) by key. Refused when no
// stocktake is listed (pdid 0 or no lines read: there is nothing to save, and saying
// "saved" would tell the clerk his count is kept) and when the stocktake was posted
// meanwhile.
StepResult saveLines(const Workstation& env, DataSet& lines, int pdid);
// 盘盈盘亏: writes the edited lines and posts the gains and losses in one transaction; the
// stocktake is closed. The number of document lines written.
Result<int> post(const Workstation& env, DataSet& lines, int pdid);

// 盘点记录: the stocktakes of a warehouse (0: of every warehouse), newest first, with the
// warehouse's name (enabled warehouses only), the operator's name and the state text.
ListQuery historyQuery(int store);

} // namespace stock::stocktake
