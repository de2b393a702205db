// The sentences of opening stock, stocktaking and the stock queries, as the operator reads
// them (caption "系统提示").
#pragma once

#include <QString>

namespace counttext {

// ---- opening stock
inline const QString OpeningCaption = QStringLiteral("库房期初");
inline const QString OpeningSaveQuestion = QStringLiteral("期初数据是否保存？");
inline const QString OpeningExportTitle = QStringLiteral("期初信息表");

// ---- stocktaking
inline const QString StocktakeCaption = QStringLiteral("库房盘点");
inline const QString HistoryCaption = QStringLiteral("盘点记录");
inline const QString StocktakeSaveQuestion = QStringLiteral("盘点数据是否保存？");
inline const QString NoStocktake = QStringLiteral("没有盘点数据！");
inline const QString DayBeforeLatest = QStringLiteral("盘点日期小于最后一次盘点日期,不允许再盘点。");
inline const QString StocktakeTaken = QStringLiteral("盘点成功！");
inline const QString StocktakeExportTitle = QStringLiteral("盘点信息表");
// The log entry of a stocktake taken: prefix + the warehouse's name.
inline const QString LogStocktake = QStringLiteral("库房盘点:");
// The history's state column.
inline const QString StatePosted = QStringLiteral("已盘盈盘亏");
inline const QString StateCounted = QStringLiteral("只盘点");
// Gains and losses posted; the log entry is prefix + the warehouse's name.
inline const QString Posted = QStringLiteral("盘盈盘亏成功！");
inline const QString LogPosted = QStringLiteral("盘盈盘亏:");
// A stocktake another workstation has posted meanwhile.
inline const QString AlreadyPosted = QStringLiteral("该盘点已盘盈盘亏,不能再修改！");
// 保存数据 with no stocktake listed: there is nothing to save, and nothing was saved.
inline const QString NothingToSave = QStringLiteral("没有盘点数据，不能保存！请先选择库房和盘点日期，查询或盘点。");

// ---- both sheets
inline const QString Saved = QStringLiteral("保存成功！");

} // namespace counttext
