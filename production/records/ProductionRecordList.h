// What the lists of quotations ("生产报价"), designs ("设计管理") and check records share:
// 新增, 修改 and 删除 as the records' kind offers them for the current row (its state and
// rights; checked again when run), the editor opened modally and the list read again
// afterwards; the filter boxes they offer (the date range, the department, the product code
// with its picker, the person with its role) and 查询, 导出, 关闭 in the search panel.
//
// The product box finds its product when it is left or when 查询 runs: a code that names no
// product gives "请重新输入，你输入的信息不存在.." and no query runs, so the list never shows
// the rows of a product other than the one the box names.
#pragma once

#include "lists/DocumentFilterPanel.h"
#include "lists/RecordCommandList.h"
#include "names/Rights.h"

#include <optional>

class CodeLookupEdit;
class QPushButton;

class TProductionRecordList : public TRecordCommandList {
    Q_OBJECT
public:
    // kind: the records' kind (a kind described once, outliving the list); keyField its key
    // column in the list.
    TProductionRecordList(const lifecycle::DocKind& kind, const QString& keyField, QWidget* parent = nullptr);

    DateRangeBoxes dates;       // CBZhidan, CBDate, InOutDate1, InOutDate2
    PickedCombo CMBDepartID;    // 部    门
    CodeLookupEdit* SelfCode;   // 商品编号, "…" picks a product
    QComboBox* CBpenson;        // the person's role
    IdComboBox* SellMan;        // the person
    QPushButton* BtnChaxun;     // 查询
    QPushButton* BtnDaochu;     // 导出
    QPushButton* BtnGuanbi;     // 关闭

    void QueryClick();
    // The commands by the current row and the operator's rights.
    void updateButtons() override;
    const lifecycle::DocKind& life() const { return kind_; }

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
    // The caption of the log entries ("生产报价").
    virtual QString logMenu() const = 0;

    void formShow() override;
    void afterRefresh() override;
    void rowDoubleClicked(int row) override;
    bool mayAdd() const override;
    bool openRecord(int id) override;

private:
    const lifecycle::DocKind& kind_;
    int productCode_ = 0;
};
