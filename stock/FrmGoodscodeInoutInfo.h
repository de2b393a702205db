// "单据详情": one stock document of any kind, header and lines, for reading (ShowDocumentDetail,
// from the "单据详情" buttons of the lists). It writes nothing and offers no commands; boxes
// whose warehouse, partner, department or person lie outside the operator's scopes stay
// empty.
#pragma once

#include "bases/DocumentFormBase.h"

class DateEdit;
class IdComboBox;
class QLabel;
class QLineEdit;

namespace stock {
class StockDocumentView;
}

class TFrmGoodscodeInoutInfo : public TDocumentFormBase {
    Q_OBJECT
public:
    explicit TFrmGoodscodeInoutInfo(QWidget* parent = nullptr);

    stock::StockDocumentView& view() const;

    QLineEdit* InOutNo;            // 单 据 号
    DateEdit* ZDdate;              // 单据日期
    IdComboBox* CMBStore;          // 库房名称
    IdComboBox* CMBClientID;       // 往来单位
    IdComboBox* CMBDepartID;       // 部    门
    IdComboBox* CMBSellMan;        // 责 任 人
    QLineEdit* YewuCode;           // 业务单号
    QLineEdit* UserName;           // 客户姓名 (联 系 人)
    QLineEdit* UserTele;           // 客户电话 (联系电话)
    QLineEdit* UserAddress;        // 客户地址 (拉货地址)
    QLineEdit* EdtType;            // 单据类型
    QLineEdit* EdtDanjuzhuangtai;  // 单据状态
    QLineEdit* Note;               // 备注
    QLabel* SPChecker;             // "审核："
    QLabel* SPCheckDate;           // "审核日期："

protected:
    void documentShown() override;
};

// Shows the document InOutRecnum modally; 0 or less shows an empty form.
void ShowDocumentDetail(int InOutRecnum, QWidget* parent = nullptr);
