// The shared shape of the check-item catalogues (the quality and safety items of production,
// the inspection items of the assets): the editor of one item, the list's columns and the
// workbook import's fields. Each catalogue keeps its own checks and saves (its core steps).
//
// TCheckItemEditorBase: class, subclass, lower and upper limit (catalogues with limits), pass
// and fail titles and the explanation. "保存|关闭", "保存" (the editor stays, on the item just
// saved), "保存|新增" (an empty item follows, in the same folder) and "关闭"; with the caller's
// list, "上条" and "下条" step through it. A catalogue's editor runs its checks in
// beforeWrite() (folderId() and the boxes hold the item).
#pragma once

#include "bases/RecordEditorBase.h"
#include "bases/RowsImportDialog.h"
#include "lists/CheckItemRows.h"

class DataGrid;
class MoneyEdit;
class QLineEdit;
class QPlainTextEdit;

class TCheckItemEditorBase : public TRecordEditorBase {
    Q_OBJECT
public:
    struct Setup {
        QString caption;          // 质量检验项目信息, 设备巡检参数信息
        QString classCaption;     // 质量大类, 巡检大类
        QString subclassCaption;  // 质量小类, 巡检小类
        QString table;            // MadeMassClass, FixedCheckClass
        bool limits = true;       // 指标下限, 指标上限
        QString folderField;      // the column the folder goes into (MuluID, FixClassID); empty: none
    };

    TCheckItemEditorBase(Setup setup, QWidget* parent = nullptr);

    // The item to edit (0: a new one) in the folder; the caller's list, when given, for
    // stepping (its CheckID column).
    void setEntry(int folderId, int checkId, DataSet* list = nullptr);

    QLineEdit* TypeName;          // class
    QLineEdit* MinTypeName;       // subclass
    MoneyEdit* BeginValue = nullptr;   // 指标下限 (with limits)
    MoneyEdit* EndValue = nullptr;     // 指标上限 (with limits)
    QLineEdit* SuccessName;       // 通过标题
    QLineEdit* ErrorName;         // 未通过标题
    QPlainTextEdit* Notes;        // 说明
    QPushButton* btnSaveClose;    // 保存|关闭
    QPushButton* btnSave;         // 保存
    QPushButton* btnSaveNew;      // 保存|新增
    QPushButton* btnClose;        // 关闭

    int folderId() const { return folder_; }

protected:
    // The item's id (0 while new).
    int checkId() const;
    // Texts trimmed (an empty subclass stored empty, as the duplicate tests compare it) and
    // the folder set.
    void writeRecord() override;

private:
    Setup setup_;
    int folder_ = 0;
};

// The list's columns: class, subclass, the limits (with limits), pass and fail title, note.
void AddCheckItemColumns(DataGrid* grid, const QString& classTitle, const QString& subclassTitle, bool limits);

// The import dialog's column boxes (CMBTypeName …) and its rows as check-item rows.
QVector<ItemsImportSetup::Field> CheckItemImportFields(const QString& classTitle, const QString& subclassTitle, bool limits);
QVector<CheckItemImportRow> CheckItemRowsOf(const QVector<SheetItemRow>& rows);
