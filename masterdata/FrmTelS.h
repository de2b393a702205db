// "通讯录": the company phone book over every department, by code, name, post and duty.
#pragma once

#include "lists/ListFormBase.h"

class IdComboBox;
class QComboBox;
class QLineEdit;

class TFrmTelS : public TListFormBase {
    Q_OBJECT
public:
    explicit TFrmTelS(QWidget* parent = nullptr);

    QAction* BtnRefresh;     // 刷新
    QLineEdit* EditCode;     // 人员编号
    QLineEdit* EditName;     // 姓名
    IdComboBox* CMBPost;     // 人员岗位 (lookup list 2)
    QComboBox* CMBOnDuty;    // 是否在岗: 显示全部, 显示在岗, 显示离岗

protected:
    ListQuery listQuery() override;
    void formShow() override;
};
