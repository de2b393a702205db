// The sales follow-up lists ("销售回访", "未回访"): the sales and sales returns to be
// called back, one row per document with the names the grid shows, by dates, warehouse,
// customer, department, goods, texts, states, person and visit, within the operator's
// scopes; and the lines of one document for the grid below the list.
//
// Marks the lists read on StoreGoodsInOut.InOutFlags: a recorded visit is bit 64 (followed
// up); a part of a batch split carries bit 32, a superseded source bits 8 and 16. A part
// whose own split superseded it counts as a source. Bit 32 is the test the reports use to
// leave split parts out, so a recorded visit never takes a sale out of them.
#pragma once

#include "lists/ListQuery.h"

#include <QDate>
#include <QString>

namespace sales {

// The two lists: every sale and return by its visit state, or only those not visited yet.
enum class FollowUpList { All, NotVisited };

struct FollowUpFilter {
    // A date range: the column of its date-kind box (0 销售日期, 1 打印日期, 2 审核日期,
    // 3 送货日期, 4 回访日期) and the dates; a range that is not ticked is left out.
    struct Range {
        bool on = false;
        int kind = 0;
        QDate from, to;
    };
    Range range1, range2;
    bool withSplitParts = false;                  // 含分批单: the parts of batch splits as well
    int storeId = 0, clientId = 0, departId = 0;  // 0: any
    QString selfCode, goodsName, model;           // contained in a line's goods, without regard to case
    int folderId = 0;                             // a line's goods in the folder or below it; 0: any
    QString userName, userTele, userAddress, oldInOutNo, inOutNo, note;
    QString notes;                                // contained in a line's note
    QString customCode;                           // the member's code, equal without regard to case
    int delivery = 0;   // 0 any, 1 需送货, 2 不需送货
    int approval = 0;   // 0 any, 1 未审核, 2 已审核
    int print = 0;      // 0 any, 1 未打印, 2 已打印
    int docType = 0;    // 0 any, 1 销售单, 2 销售退货单, 3 销售分批原单, 4 销售分批单
    // The person and the role box's item: 0 销售员 (either salesman), 1 审核人, 2 制单员,
    // 3 打印员, 4 回访员.
    QString person;
    int personRole = 0;
    // The follow-up list only: 0 any, 1 已回访, 2 未回访; the grade of either visit.
    int visit = 0;
    QString result;
};

// The test that leaves the parts of batch splits out (a superseded part stays, as a
// source): the test of the reports, which bit 64 never touches.
QString notSplitPartCondition(const QString& alias = QStringLiteral("a"));

// The statement of a list, newest first. The not-visited list always leaves visited
// documents out and ignores the visit and grade filters; it applies the client scope where
// the follow-up list applies the customer scope.
ListQuery followUpQuery(const DataScopes& scopes, FollowUpList list, const FollowUpFilter& filter);

// The lines of one document with their goods and amounts, in their order.
ListQuery followUpLines(int InOutRecnum);

} // namespace sales
