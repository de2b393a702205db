// What the lists of quotations ("生产报价") and designs ("设计管理") share: 新增, 修改 and 删除
// with their rights (checked again when run), the editor opened modally and the list read
// again afterwards; the filter boxes both offer (the date range, the department, the product
// code with its picker, the person with its role) and 查询, 导出, 关闭 in the search panel.
//
// The product box finds its product when it is left or when 查询 runs: a code that names no
// product gives "请重新输入，你输入的信息不存在.." and no query runs, so the list never shows
// the rows of a product other than the one the box names.
#pragma once

#include "lists/DocumentFilterPanel.h"
#include "lists/ListFormBase.h"
#include "names/Rights.h"

#include <optional>

class CodeLookupEdit;
class QPushButton;

class TProductionRecordList : public TListFormBase {
    Q_OBJECT
public:
    struct Rights {
        Right add, edit, del;
    };

    TProductionRecordList(Rights rights, const QString& keyField, QWidget* parent = nullptr);

    QAction* BtnAdd;            // 新增
    QAction* BtnEdit;           // 修改
    QAction* BtnDel;            // 删除
    DateRangeBoxes dates;       // CBZhidan, CBDate, InOutDate1, InOutDate2
    PickedCombo CMBDepartID;    // 部    门
    CodeLookupEdit* SelfCode;   // 商品编号, "…" picks a product
    QComboBox* CBpenson;        // the person's role
    IdComboBox* SellMan;        // the person
    QPushButton* BtnChaxun;     // 查询
    QPushButton* BtnDaochu;     // 导出
    QPushButton* BtnGuanbi;     // 关闭

    // The current row's record; 0 without a row.
    int currentId() const;
    QString currentText(const QString& field) const;

    void QueryClick();
    void AddClick();
    void EditClick();
    void DeleteClick();
    // The commands by the current row and the operator's rights.
    virtual void updateButtons();

protected:
    // The shared boxes into the panel: the dates at (0, 0) over four columns, the department
    // at (0, 4), the product code at (row, col) of productCell, the role and person at
    // personCell; the buttons at buttonRow.
    void buildSharedFilters(DocumentFilterPanel& p, const QStringList& dateColumns, int defaultDate,
                            std::pair<int, int> productCell, const QStringList& personRoles,
                            std::pair<int, int> personCell, int buttonRow);
    // The product the code box names for the filter: 0 when blank; nothing (after the
    // message) when the code names no product.
    std::optional<int> filterProduct();
    // The product of the last 查询 (0: any), for listQuery().
    int productCode() const { return productCode_; }
    // The filters' first state: today in both dates, the combos filled.
    void fillSharedFilters();

    // Opens the editor (0: a new record); true when it saved anything.
    virtual bool openEditor(int id) = 0;
    // Deletes the record: the refusal or the number it had. Throws DbError.
    virtual Result<QString> removeRecord(int id) = 0;
    // The caption of the log entries ("生产报价").
    virtual QString logMenu() const = 0;

    void formShow() override;
    void afterRefresh() override;
    void rowDoubleClicked(int row) override;
    // Runs the list again when it is open, on the record given when it is still there.
    void requery(int keep);

    Rights rights_;
    QString keyField_;

private:
    int productCode_ = 0;
};
