// The list shared by the work plans and the overtime and leave entries: the filters both
// offer (a date of a chosen kind, department, remark, number, approval and print state, a
// person in a chosen role), the commands 新增, 修改, 删除, 打印, 审核 and 查询 with the kind's
// rights, enabled as the kind reads the current row's state (what the steps take), and the
// approval and delete steps.
#pragma once

#include "WorkEntrySteps.h"
#include "lists/ListFormBase.h"
#include "names/Rights.h"

class DateEdit;
class IdComboBox;
class QCheckBox;
class QComboBox;
class QLineEdit;

class TWorkEntryList : public TListFormBase {
    Q_OBJECT
public:
    // What differs between the two lists: the entry's own date and person columns with the
    // captions their filters show ("制单日期", "责任人").
    struct Columns {
        QString date, dateCaption, person, personCaption;
    };

    TWorkEntryList(EntryKind kind, Columns columns, QWidget* parent = nullptr);

    QAction* BtnAdd;        // 新增
    QAction* BtnEdit;       // 修改
    QAction* BtnDel;        // 删除
    QAction* BtnPrint;      // 打印
    QAction* BtnCheck;      // 审核
    QAction* BtnQuery;      // 查询
    QCheckBox* CBDate;      // the date filter applies
    QComboBox* CMBDateKind; // 制单日期 / 发生日期, 打印日期, 审核日期
    DateEdit* DateFrom;
    DateEdit* DateTo;
    IdComboBox* CMBDepartID;
    QLineEdit* EditNotes;   // 备注
    QLineEdit* EditCode;    // the number
    QComboBox* CMBCheck;    // (blank), 未审核, 已审核
    QComboBox* CMBPrint;    // (blank), 未打印, 已打印
    IdComboBox* CMBPerson;
    QComboBox* CMBPersonKind;

    EntryKind kind() const { return kind_; }
    // The current row's entry; 0 without a row.
    int currentRecnum() const;
    QString currentNumber() const;

    void AddClick();
    void EditClick();
    void DeleteClick();
    void PrintClick();
    void CheckClick();
    // The commands by the current row's state and the operator's rights.
    virtual void updateButtons();

protected:
    // The filter boxes both lists offer, with the form's own after them.
    void addCommonConditions(ListQuery& q) const;
    virtual bool openEditor(int recnum) = 0;
    void afterRefresh() override;
    void rowDoubleClicked(int row) override;
    void formShow() override;
    // Fills the shared filters; a form calls it first in its formShow.
    void fillFilters();
    // The search panel's grid and the next free row in it.
    QGridLayout* filters() { return filters_; }
    int nextFilterRow() const { return filterRow_; }
    void setNextFilterRow(int r) { filterRow_ = r; }

    // The current row's state as the entry's kind reads it.
    lifecycle::RowState currentState() const;
    const lifecycle::DocKind& life() const;

private:
    EntryKind kind_;
    Columns columns_;
    QGridLayout* filters_ = nullptr;
    int filterRow_ = 0;
};
