// "客户回访" (a member's visit) and "销售回访" (a sales document's visit): the visited party,
// the earlier visits, and the new visit's grade, ticked praise, complaint and suggestion
// items and remark. Opened with the caller's list, it steps through that list's rows with
// "上一条" and "下一条", and follows the list while it is open.
#pragma once

#include "FollowUps.h"
#include "ui/BaseForm.h"

#include <QMetaObject>
#include <QPointer>

class DataGrid;
class DataSet;
class DateEdit;
class IdComboBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

class TFrmHuifangEdit : public BaseForm {
    Q_OBJECT
public:
    explicit TFrmHuifangEdit(QWidget* parent = nullptr);
    ~TFrmHuifangEdit() override;

    // Key: InOutRecnum (mode 0) or CustomID; rows: the caller's list, or none.
    void setVisit(int Key, int Mode, DataSet* Rows);

    QLabel* LabFixcode;
    QLineEdit *CustomCode, *CustomName, *CustomTel, *CustomAdder, *DanJifen, *DanMoneys, *Notes;
    IdComboBox *CustomType, *DepartID;
    QComboBox* CustomSex;
    DateEdit* BirthDate;
    QListWidget* Hflist1;
    QLineEdit* HuifangMan1;
    DateEdit* HuifangDate1;
    QComboBox* YewuHuifangResult;
    QPlainTextEdit* HfNote;
    DataGrid* DBGrid1;           // 回访记录>>
    DataSet* ADOQuery1;
    QPushButton *BtnSave, *BtnPrior, *BtnNext, *BtnClose;

    int key() const { return key_; }
    service::FollowUpMode mode() const { return mode_; }
    // 保存: true when the visit was recorded.
    bool SaveClick();
    bool PriorClick();
    bool NextClick();
    // Reads the party, the history and the check list again.
    void LoadRecord();

protected:
    void formShow() override;
    void formClose() override;

private:
    void listScrolled();
    bool move(bool forward);
    service::FollowUpVisit visit() const;

    int key_ = 0;
    service::FollowUpMode mode_ = service::FollowUpMode::Member;
    QPointer<DataSet> rows_;
    QMetaObject::Connection follow_;
    int praiseEnd_ = 0, complaintEnd_ = 0;   // rows of the last praise and complaint item
};

// ShowFollowUpVisit (Key, Mode, Rows): the editor, modal.
void ShowFollowUpVisit(int Key, int Mode, DataSet* Rows, QWidget* parent = nullptr);
