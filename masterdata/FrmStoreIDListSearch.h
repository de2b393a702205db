// "库房选择": the warehouse picker of SelectStore.
#pragma once

#include "bases/PickerBase.h"

class TFrmStoreIDListSearch : public TPickerBase {
    Q_OBJECT
public:
    explicit TFrmStoreIDListSearch(const QString& ExtraCondition = QString(), QWidget* parent = nullptr);

    QLineEdit* NoteValue;   // 搜索条件

protected:
    ListQuery listQuery() override;

private:
    QString extra_;
};
