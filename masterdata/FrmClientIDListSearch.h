// "往来单位选择": the partner picker of SelectClient.
#pragma once

#include "bases/PickerBase.h"

class TFrmClientIDListSearch : public TPickerBase {
    Q_OBJECT
public:
    // Kind and ExtraCondition as SelectClient takes them.
    explicit TFrmClientIDListSearch(int Kind, const QString& ExtraCondition = QString(), QWidget* parent = nullptr);

    QLineEdit* NoteValue;   // 搜索条件

protected:
    ListQuery listQuery() override;

private:
    int kind_;
    QString extra_;
};
