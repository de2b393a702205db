// The production stock query (生产出入库查询): the lines of the stock documents production
// writes — material receipts (18), material issues (19), production intakes and
// conversions (20) — one row per line with its header and the names by joins, by the
// filter, within the operator's scopes, newest first; and the privileged reprint of a
// printed document from it.
#pragma once

#include "core/Step.h"
#include "lists/ListFilter.h"

#include <QDate>
#include <QString>

namespace production {

struct ProductionStockFilter {
    // A date range: its column (0 制单日期, 1 打印日期, 2 审核日期) and the dates; a range that
    // is not ticked is left out.
    using Range = ListDateRange;
    Range range1, range2;
    int storeId = 0, departId = 0;                 // 0: any
    QString selfCode, goodsName, model;           // contained, without regard to case
    QString goodsState;                           // equal; empty: any
    int folderId = 0;                             // the goods folder and the folders below it
    QString userName, userTele, userAddress, yewuCode, inOutNo, note;   // contained
    int direction = 0;   // 0 any, 1 入库, 2 出库
    int typeItem = 0;    // 0 any, 1 材料入库 (18), 2 材料出库 (19), 3 生产入库单 (20)
    // The person and its role: 0 责任人, 1 审核人, 2 制单员, 3 打印员.
    QString person;
    int personRole = 0;
};

ListQuery productionStockQuery(const DataScopes& scopes, const ProductionStockFilter& filter);

// 特权打印: a printed production stock document printed once more: PrintNum + 1 on its
// locked row, nothing else; the form prints it after the step. Right 202302; refused with
// "该单未打印!" when it is not printed, "该单号不存在！" when it is gone or no production
// stock document.
StepResult reprintProductionStockDocument(int InOutRecnum, const Workstation& ws);

} // namespace production
