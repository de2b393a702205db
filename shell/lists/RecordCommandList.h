// What the record lists share (the auxiliary records of the vehicles and assets, the
// production quotations, designs and check records): "新增", "修改" and "删除" on the tool bar,
// each checked again when run (updateButtons() decides), the editor opened for the current
// row's record and the list read again afterwards on that record; "删除" asks ("数据删除后不能
// 恢复,是否确定删除?"), deletes through the list's step and logs the number it had ("删除成功!").
#pragma once

#include "core/Step.h"
#include "lists/ListFormBase.h"

namespace lifecycle {
struct DocKind;
struct RowCommands;
} // namespace lifecycle

class TRecordCommandList : public TListFormBase {
    Q_OBJECT
public:
    QAction* BtnAdd;            // 新增
    QAction* BtnEdit;           // 修改
    QAction* BtnDel;            // 删除

    // The current row's record; 0 without a row.
    int currentId() const;
    QString currentText(const QString& field) const;

    void AddClick();
    void EditClick();
    void DeleteClick();
    // The commands by the current row and the operator's rights.
    virtual void updateButtons() = 0;

protected:
    // keyField: the list's column of the record's id. Adds the three commands to the tool bar.
    TRecordCommandList(const QString& keyField, QWidget* parent = nullptr);

    // Whether 新增 may run now.
    virtual bool mayAdd() const = 0;
    // Opens the editor (0: a new record); false when the list is to stay as it was.
    virtual bool openRecord(int id) = 0;
    // Deletes the record, its log line written in the same transaction: the refusal or the
    // number it had. Throws DbError.
    virtual Result<QString> removeRecord(int id) = 0;

    // Runs the list again when it is open, on the record given when it is still there (and,
    // with setButtonsAfterRequery, sets the commands again whatever the query did).
    void requery(int keep);
    void setButtonsAfterRequery(bool on) { buttonsAfterRequery_ = on; }
    // Sets 新增, 修改 and 删除 from the kind's commands of the current row (its state as the
    // kind reads it, the kind's rights), and returns those commands for the ones a list adds
    // (审核).
    lifecycle::RowCommands setCommands(const lifecycle::DocKind& kind);
    const QString& keyField() const { return keyField_; }

private:
    QString keyField_;
    bool buttonsAfterRequery_ = false;
};
