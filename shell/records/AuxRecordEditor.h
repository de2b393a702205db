// The editor of one auxiliary record (records/AuxRecords.h: a vehicle's annual check, an
// asset's repair …), modal, opened by the kind's launcher for a new record (Recnum 0, the
// caption + "添加") or for one to change (the caption + "修改"). What every kind has is here:
// 单据编号 (never typed), 制单日期, the department and the 经办人 with their "…" pickers, 备注,
// and the buttons "保存", "保存打印" (the kind's print right) and "关闭". A kind's form adds
// its own boxes with the helpers below and says in validate() which are required, in order.
//
// - A new record proposes 制单日期 = the server's time, the operator as 经办人 and the
//   operator's department; newDefaults() adds the kind's own.
// - The department and the 经办人 accept typed text, but a text that names none of their
//   items is refused ("你输入的部门不存在，请重新选择!", "你输入的经办人不存在，请重新选择!"):
//   a record never gets another department or person than the one shown.
// - Saving is one transaction: the record (an existing one locked and refused when it was
//   approved meanwhile), InputMan = the operator, and at the first save its number
//   (records::assignNumber). The persons it names and its register row (the kind's
//   masterCaption) are kept until it commits: one deleted meanwhile on another workstation is
//   refused by name. "保存成功!", or "保存失败,请重新操作!" with nothing written and the
//   editor as it was.
// - "保存打印" saves and, once the save committed, prints through the kind's print kind,
//   which marks the record printed. Both save buttons close the editor unless the kind keeps
//   it open (setStaysOpen: the record is read again, so later saves change the same row).
//
//   class TFrmCarYearCheckEdit : public TVehicleRecordEditor { … addPartner(…); addMoney(…); };
#pragma once

#include "bases/RecordEditorBase.h"
#include "records/AuxRecords.h"

#include <initializer_list>

class DateEdit;
class DateTimeEdit;
class IdComboBox;
class MoneyEdit;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

class TAuxRecordEditor : public TRecordEditorBase {
    Q_OBJECT
public:
    // staysOpen: saving keeps the editor open on the saved record, read again, so that later
    // saves change the same row (the accident editors); otherwise a save closes it.
    explicit TAuxRecordEditor(const records::RecordKind& kind, bool staysOpen = false, QWidget* parent = nullptr);

    // Recnum 0: a new record (the caption + "添加"); otherwise the record, to change
    // ("修改") or to look at (EditMode::View, "查看"); verb names another purpose ("归还").
    void setEntry(int recnum, EditMode mode = EditMode::Modify, const QString& verb = QString());
    // The kind's editor caption (its caption unless it names another).
    QString kindCaption() const;
    const records::RecordKind& kind() const { return kind_; }
    int recordId() const { return recordKey().toInt(); }

    QLineEdit* Danhao;            // 单据编号
    DateTimeEdit* DanDate;        // 制单日期
    IdComboBox* DepartID;         // 部门 (a kind may caption it otherwise)
    QToolButton* SPDepartID;
    IdComboBox* JsMan;            // 经办人
    QToolButton* SPJsMan;
    QPlainTextEdit* Notes;        // 备注
    QPushButton* btnSave;         // 保存
    QPushButton* btnSavePrint;    // 保存打印
    QPushButton* btnClose;        // 关闭

    // "保存打印": the save, then (only when it committed) the print. True when printed.
    bool savePrint();
    // The number a saved record has (empty before its first save).
    QString number() const;

protected:
    // ---- building the kind's form
    // The shared boxes: 单据编号 and 制单日期 on row 0; department and 经办人 on departRow;
    // 备注 on notesRow (over the three columns after its label).
    void placeShared(int departRow, int notesRow, const QString& departCaption = QStringLiteral("部    门"));
    // A text box of the record's column (objectName = the column).
    QLineEdit* addText(int row, int col, const QString& caption, const QString& column, int span = 1);
    // An amount or a number; empty or no number stores null.
    MoneyEdit* addMoney(int row, int col, const QString& caption, const QString& column, bool readOnly = false);
    DateEdit* addDate(int row, int col, const QString& caption, const QString& column);
    DateTimeEdit* addDateTime(int row, int col, const QString& caption, const QString& column);
    // Partner names of a partner kind (ClientInfo.LeixingFlag); a typed name is stored as typed.
    QComboBox* addPartner(int row, int col, const QString& caption, const QString& column, int partnerKind);
    // The values of a lookup list; stores the chosen ValueOrder.
    IdComboBox* addLookup(int row, int col, const QString& caption, const QString& column, int listId);
    // Active staff with a "…" picker; stores the chosen staff code (null when none).
    IdComboBox* addStaff(int row, int col, const QString& caption, const QString& column);
    // total = the sum of the parts that hold a number, shown empty when 0 (read-only).
    void sumInto(MoneyEdit* total, std::initializer_list<MoneyEdit*> parts);
    // total = a × b to four decimals when both hold a number, else empty; total stays editable.
    void productInto(MoneyEdit* total, MoneyEdit* a, MoneyEdit* b);
    // Choosing a partner of the combo fills the address (and the phones) from ClientInfo.
    void fillContactOnChoice(QComboBox* partner, QLineEdit* address, QLineEdit* phones = nullptr);

    // ---- checks for validate(), each a refusal focusing its box, or done
    static StepResult requireText(QWidget* box, const QString& message);
    // A lookup combo: blank gives message; a typed text that is none of its values is refused.
    static StepResult requireLookup(IdComboBox* combo, const QString& message);
    // A staff combo other than 经办人 (用车人员): blank gives message when required; a typed
    // name that is nobody of the list is refused.
    static StepResult checkStaff(IdComboBox* combo, const QString& message, bool required);
    StepResult checkHandler();
    StepResult checkDepartment(const QString& message = QStringLiteral("请选择部门!"));
    // The first refusal of the checks, in order.
    static StepResult firstRefusal(std::initializer_list<StepResult> checks);

    // ---- what a kind may add
    // After the shared defaults of a new record (DanDate is set).
    virtual void newDefaults() {}

    void formShow() override;
    void newRecord() override;
    void recordLoaded() override;
    StepResult beforeWrite() override;
    void writeRecord() override;
    StepResult afterWrite() override;
    void recordSaved(AfterSave after) override;

private:
    records::RecordKind kind_;
    bool staysOpen_ = false;
    bool printAfterSave_ = false;
    bool printed_ = false;
    QList<std::pair<MoneyEdit*, QString>> fixed_;   // computed boxes and their columns
    QList<std::pair<QComboBox*, int>> partners_;
    QList<std::pair<IdComboBox*, int>> lookups_;
    QList<IdComboBox*> staff_;
};
