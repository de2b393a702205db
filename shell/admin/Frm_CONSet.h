// "配置值": the system parameters (Sysbase) with their names and notes, narrowed by a word,
// their values changed in the grid and saved together.
#pragma once

#include "lists/ListFormBase.h"

class QLineEdit;
class QToolButton;

class TFrm_CONSet : public TListFormBase {
    Q_OBJECT
public:
    explicit TFrm_CONSet(QWidget* parent = nullptr);

    QLineEdit* EditCx;               // 过滤 →
    QList<QToolButton*> QuickLabels; // 常用搜索标签 → 销售, 采购, …
    QAction* BtnSave;                // 保存
    QAction* BtnRefresh;             // 刷新

    // Writes the changed values; false when nothing was written.
    bool SaveClick();
    // Reads the list again; unsaved values are dropped.
    void RefreshClick();

protected:
    ListQuery listQuery() override;
    void formShow() override;
    void resizeEvent(QResizeEvent* e) override;
    void afterRefresh() override;

private:
    void fitNoteColumn();
};
