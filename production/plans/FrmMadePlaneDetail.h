// "生产计划明细": the line dialog of a production plan, one auxiliary material (辅料) a line.
// It is the order line dialog over the plan: the material found by number, the suggestions
// or the goods picker (stopped materials are never found), its stock in the plan's
// warehouse in the state chosen, and its latest purchase price proposed for a new line. It
// changes only the plan's line list; the plan's save writes the lines.
#pragma once

#include "OrderLineDialog.h"

class TFrmMadePlaneDetail : public orders::TOrderLineDialog {
    Q_OBJECT
public:
    explicit TFrmMadePlaneDetail(QWidget* parent = nullptr);
};

// Opens the plan line dialog for a new line (GoodsCode 0) or for the plan's current line;
// returns its LineResult.
int EditProductionPlanLine(int GoodsCode, int StoreID, const QString& GoodsState, orders::OrderDocument& Lines,
                           QWidget* parent = nullptr);
