// The sales follow-up lists, one design for "销售回访" and "未回访": the sales and returns
// to be called back, one row per document, the current document's lines below. From a row
// the operator records the visit (执行回访), texts the listed customers (短信) or opens the
// document (单据详情). The visit editor and the text-message dialog belong to the
// customer-relations forms; their buttons stay disabled until those register their launchers.
// The two forms differ only in the settings they hand to this base.
#pragma once

#include "lists/DocumentQueryForm.h"

#include "SalesFollowUp.h"

class DataGrid;
class DataSet;

class TSalesFollowUpList : public TDocumentQueryForm {
    Q_OBJECT
public:
    struct Settings {
        sales::FollowUpList list = sales::FollowUpList::All;
        QString caption;       // also the name the operation log keeps
        QString gridKey;
        QString exportTitle;
        // The not-visited list: the first date filter starts unticked, the visit and grade
        // filters are absent, the panel starts collapsed and the list is read on opening.
        bool notVisitedOnly() const { return list == sales::FollowUpList::NotVisited; }
    };

    explicit TSalesFollowUpList(const Settings& settings, QWidget* parent = nullptr);

    // The launchers of the customer-relations forms.
    static const QString VisitLauncher;   // ShowFollowUpVisit(InOutRecnum, 0, the list)
    static const QString SmsLauncher;     // ShowSmsSend(the list, 3, "")

    QAction* BtnHuifang;   // 执行回访
    QAction* BtnSms;       // 短信

    DataGrid* DBGrid2;     // the current document's lines
    DataSet* ADOQuery2;

    // the shared filter boxes come with TDocumentQueryForm
    QLineEdit *UserAddress, *OldInOutNo, *CustomCode;
    QComboBox *YewuFlag, *cmbPrint, *InOutType;
    QComboBox* CBHuifang = nullptr;      // 回访情况 (follow-up list)
    QComboBox* CBHuifangEnd = nullptr;   // 回访结果 (follow-up list)
    QCheckBox* CBFenpi;                  // 含分批单
    QPushButton* BtnDanju;       // 单据详情

    const Settings& settings() const { return settings_; }
    // The filter boxes as the query takes them.
    sales::FollowUpFilter filter() const;

    // ---- what the commands run
    void showDetail();      // 单据详情
    bool recordVisit();     // 执行回访
    bool sendSms();         // 短信
    // Reads the current document's lines (closes them when the list is empty).
    void readLines();

protected:
    ListQuery listQuery() override;
    void formShow() override;
    void rowChanged() override;

private:

    Settings settings_;
};
