// "设计管理": the product designs, found by their dates, department, product, texts and
// person. 新增 and 修改 open the editor, 删除 removes a design with its drawings, 图纸 keeps
// the drawings of the current design.
#pragma once

#include "ProductionRecordList.h"
#include "records/ProductionRecordQueries.h"

class QLineEdit;

class TFrmMadeDesignInfo : public TProductionRecordList {
    Q_OBJECT
public:
    explicit TFrmMadeDesignInfo(QWidget* parent = nullptr);

    QAction* BtnPictures;       // 图纸
    QLineEdit* Notes;           // 备    注
    QLineEdit* DesignCode;      // 单据编号
    QLineEdit* TuZiCode;        // 图纸单号
    QLineEdit* DesignNote;      // 设计描述

    production::DesignFilter filter() const;
    void updateButtons() override;
    void PicturesClick();

protected:
    ListQuery listQuery() override;
    bool openEditor(int id) override;
    Result<QString> removeRecord(int id) override;
    QString logMenu() const override { return QStringLiteral("设计管理"); }
};
