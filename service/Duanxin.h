// "短信记录": the SMS outbox under filters. Messages are added or changed by hand (queued ones
// only), deleted, imported from a workbook, sent through the configured SMS provider, and
// marked sent or queued again in batches.
#pragma once

#include "SmsQueue.h"
#include "lists/DocumentFilterPanel.h"
#include "lists/ListFormBase.h"

class QLineEdit;
class QPushButton;

class TDuanxin : public TListFormBase {
    Q_OBJECT
public:
    explicit TDuanxin(QWidget* parent = nullptr);

    QAction *BtnAdd, *BtnEdit, *BtnDel, *BtnSend, *BtnSendAll, *BtnImport, *BtnMore;
    QAction *BtnDelAll, *BtnMarkSent, *BtnMarkUnsent;
    PickedCombo Edtczy;          // 发送人员
    QLineEdit *EdtHaoma, *EdtNr;
    QComboBox *CBState, *CBKind;
    DateRangeBoxes queued, sent; // 按提交日期查询, 按发送日期查询
    QPushButton* BtnChaxun;

    service::SmsFilter filter() const;
    void AddClick();
    void EditClick();
    void DeleteClick();
    void DeleteAllClick();
    // 发送 (the current message) and 批量发送 (every queued message of the list).
    bool SendClick();
    bool SendAllClick();
    void ImportClick();
    // 全部处理为已发送 / 全部处理为未发送: the number changed, -1 when nothing ran.
    int MarkAllClick(bool sentMark);

protected:
    ListQuery listQuery() override;
    void afterRefresh() override;
    void rowDoubleClicked(int row) override;
    void formShow() override;

private:
    QVector<int> listed(bool queuedOnly) const;
    bool send(const QVector<int>& bhs);
    void updateButtons();
};
