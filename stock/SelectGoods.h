// "商品选择": the goods picker that document lines, queries and line dialogs open to find a
// goods by folder, code, name or model. Returns the chosen goods' SelfCode, or an empty text
// when the operator closed the picker without a choice.
#pragma once

#include <QString>

class QWidget;

QString SelectGoods(QWidget* parent = nullptr);
