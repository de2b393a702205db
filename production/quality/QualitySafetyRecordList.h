// The list of check records, quality ("质量检验") or safety ("安全巡检"), found by a date, the
// department, the goods, texts, state, a person and (safety) the inspection type, and carried
// through print and approval: "打印" prints the record and counts the print; "审核" approves a
// printed record once and writes its dates into its production order; "修改" and "删除" only
// while it is not approved; a double click looks at the record.
#pragma once

#include "records/ProductionRecordList.h"
#include "quality/QualityRecordQueries.h"

class QLineEdit;

class TQualitySafetyRecordList : public TProductionRecordList {
    Q_OBJECT
public:
    TQualitySafetyRecordList(production::CheckKind kind, QWidget* parent = nullptr);

    QAction* BtnPrint;            // 打印
    QAction* BtnCheck;            // 审核
    QLineEdit* Notes;             // 备    注
    QLineEdit* Danhao;            // 单据编号
    QLineEdit* InfoCode;          // 生产单号
    QLineEdit* FuNotes;           // 检查说明 / 巡检说明
    QLineEdit* ChuliResult;       // 检查结果 / 巡检结果
    QLineEdit* DanLianxiName;     // 检查人员 / 巡检人员
    QLineEdit* ChuliMan;          // 负 责 人
    QComboBox* CBState;           // 单据状态
    IdComboBox* RanyouType = nullptr;   // 巡检类型 (safety)

    production::CheckRecordFilter filter() const;
    void updateButtons() override;
    void PrintClick();
    void CheckClick();

protected:
    ListQuery listQuery() override;
    bool openEditor(int id) override;
    Result<QString> removeRecord(int id) override;
    QString logMenu() const override;
    void formShow() override;
    void rowDoubleClicked(int row) override;

private:
    production::CheckKind kind_;
};
