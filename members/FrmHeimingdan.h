// "黑名单": the blacklist entries under filters, by publication date.
#pragma once

#include "BlacklistEntries.h"
#include "lists/DocumentFilterPanel.h"
#include "lists/ListFormBase.h"

class QAction;
class QLineEdit;
class QPushButton;

class TFrmHeimingdan : public TListFormBase {
    Q_OBJECT
public:
    explicit TFrmHeimingdan(QWidget* parent = nullptr);

    QAction *BtnAdd, *BtnImport, *BtnEdit, *BtnDel;
    QLineEdit *EDName, *EDCode, *EDFabu, *EDNotes;
    DateRangeBoxes dates;   // 发布日期
    QPushButton* BtnChaxun;

    members::BlacklistFilter filter() const;
    void AddClick();
    // 导入: entries from a workbook, under the editor's checks.
    void ImportClick();
    void EditClick();
    void DeleteClick();

protected:
    ListQuery listQuery() override;
    void afterRefresh() override;
    void rowDoubleClicked(int row) override;
    void formShow() override;

private:
    void updateButtons();
};
