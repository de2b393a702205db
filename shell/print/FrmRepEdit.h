// "报表设计": the templates of the Report folder with their page heights (ReportSet), a
// filter, preview and the template designer.
#pragma once

#include "ui/BaseForm.h"

#include <memory>

class DataSet;
class QLineEdit;
class QPushButton;
class QTableView;

class TFrmRepEdit : public BaseForm {
    Q_OBJECT
public:
    explicit TFrmRepEdit(QWidget* parent = nullptr);
    ~TFrmRepEdit() override;

    DataSet* ADOQuery1() const { return query_.get(); }
    QTableView* grid() const { return grid_; }

    // Registers the template files that ReportSet does not know yet and lists ReportSet.
    void LoadTemplates();
    // The filter box: the rows whose name contains the text, or all rows when it is blank.
    void ApplyFilter(const QString& text);
    void BtnPreviewClick();
    void BtnDesignClick();

protected:
    void formShow() override;
    bool canClose() override;

private:
    void postPending();
    QString currentFile() const;

    std::unique_ptr<DataSet> query_;
    QTableView* grid_ = nullptr;
    QLineEdit* filter_ = nullptr;
    QPushButton* preview_ = nullptr;
    QPushButton* design_ = nullptr;
    QPushButton* close_ = nullptr;
};

// Opens "报表设计" modally (right 102070).
void ShowReportTemplates();
