// The list of one kind of auxiliary records (records/AuxRecords.h), opened as a tab: the tool
// bar "新增", "修改", "删除", "打印", "审核" (the kind's rights x01 to x05, each checked again
// when run) before the shared "搜索", "列设置", "导出", "退出"; the filter panel with the date
// range (a tick "制单日期", which date, from and to), the department, a person with its role,
// the kind's own boxes, and "查询", "导出", "关闭"; the grid; the status bar with "合计：" +
// count + "条" and the kind's sums ("%0.2f"). Nothing is listed before "查询".
//
// Row rules, after every query and every move, as the kind reads the row's state: "修改" and
// "删除" for a record not approved, "打印" for any record, "审核" for a printed record not
// approved.
// "打印" prints through the kind's print kind (which marks the record); "审核" runs the shared
// approval ("审核成功!", its refusal, or "审核出错！" with nothing kept); "删除" asks, then
// deletes an unapproved record with its pictures. Each command reads the list again.
//
// A kind's list configures the boxes and columns only:
//
//   class TFrmCarYearCheck : public TVehicleRecordList {
//       TFrmCarYearCheck() : TVehicleRecordList(vehicles::recordKind(1)) {
//           setDateKinds({{"制单日期", "DanDate"}, {"打印日期", "PrintDate"}, {"审核日期", "CheckDate"}}, 0);
//           addTextFilter("年检单号", "InfoCode", "InfoCode");  …  addSum("年检金额：", "DanMoney");
//           finishPanel();
//       }
//       void openEditor(int id) override { ShowVehicleAnnualCheckEditor(id); }
//   };
#pragma once

#include "lists/DocumentFilterPanel.h"
#include "lists/RecordCommandList.h"
#include "records/AuxRecords.h"

#include <QVector>
#include <initializer_list>
#include <memory>
#include <tuple>
#include <utility>

class QLineEdit;
class QPushButton;

class TAuxRecordList : public TRecordCommandList {
    Q_OBJECT
public:
    explicit TAuxRecordList(const records::RecordKind& kind, QWidget* parent = nullptr);
    ~TAuxRecordList() override;

    const records::RecordKind& kind() const { return kind_; }

    QAction* BtnPrint;            // 打印
    QAction* BtnCheck;            // 审核
    DateRangeBoxes dates;         // CBZhidan, CBDate, InOutDate1, InOutDate2
    PickedCombo CMBDepartID;      // 部    门
    QComboBox* CBpenson;          // the person's role
    PickedCombo SellMan;          // the person
    QPushButton* BtnChaxun = nullptr;   // 查询
    QPushButton* BtnDaochu = nullptr;   // 导出
    QPushButton* BtnGuanbi = nullptr;   // 关闭

    records::RecordFilter filter() const;

    void QueryClick();
    void PrintClick();
    void CheckClick();
    // The commands by the current row and the operator's rights.
    void updateButtons() override;

protected:
    // ---- configuring the kind's list (in its constructor)
    // The date kinds {caption, record column}, the one shown first.
    void setDateKinds(std::initializer_list<std::pair<QString, QString>> kinds, int preset);
    void setDepartCaption(const QString& caption);
    // The roles of the person box {caption, record column}, the one shown first.
    void setPersonRoles(std::initializer_list<std::pair<QString, QString>> roles, int preset);
    // The kind's boxes, placed one after another, four to a row, after the shared row.
    // A text matched as a part of the column:
    QLineEdit* addTextFilter(const QString& caption, const QString& name, const QString& column);
    // Partner names of a partner kind, the text matched as a part of the column:
    QComboBox* addPartnerFilter(const QString& caption, const QString& name, const QString& column, int partnerKind);
    // A box of texts (filled by the form) matched as a part of the column:
    QComboBox* addTextComboFilter(const QString& caption, const QString& name, const QString& column);
    // A person (active staff) whose code the column must hold:
    IdComboBox* addStaffFilter(const QString& caption, const QString& name, const QString& column);
    // The values of a lookup list; the chosen ValueOrder in RanyouType:
    IdComboBox* addTypeFilter(const QString& caption, const QString& name, int listId);
    // A box of states: an empty first entry (any), then {caption, state}.
    QComboBox* addStateFilter(const QString& caption, const QString& name,
                              std::initializer_list<std::pair<QString, records::RecordState>> entries);
    // "审核状态" (CBCheck) and "打印状态" (CBPrint), each with an empty first entry.
    void addCheckAndPrintStates();
    // A widget of the form's own at the next cell (its filter read in readFilter).
    void addFilterWidget(const QString& caption, QWidget* box);
    // 查询, 导出 and 关闭 on the row after the boxes.
    void finishPanel();
    // The grid's columns {field, title, width}, then the common tail (单据状态 … 备注).
    void setColumns(std::initializer_list<std::tuple<QString, QString, int>> columns);
    // A sum in the status bar: caption + the column's sum as "%0.2f".
    void addSum(const QString& caption, const QString& column);

    // ---- what a kind adds
    // Opens the kind's editor (0: a new record).
    virtual void openEditor(int id) = 0;
    // The form's own boxes into the filter; false (after its message) stops the query.
    virtual bool readFilter(records::RecordFilter& f) const
    {
        Q_UNUSED(f);
        return true;
    }
    // After the shared boxes were filled at show (the form fills its own).
    virtual void fillFilters() {}

    ListQuery listQuery() override;
    void afterRefresh() override;
    void formShow() override;
    bool mayAdd() const override;
    bool openRecord(int id) override;
    Result<QString> removeRecord(int id) override;

private:
    struct Filters;
    QWidget* nextCell(const QString& caption, QWidget* box);
    records::RecordKind kind_;
    std::unique_ptr<Filters> f_;
    DocumentFilterPanel panel_;
    int row_ = 1, col_ = 0;
};
