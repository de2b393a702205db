// The workbook import of the set-up lists kept per goods folder — check items ("导入数据(&E)"
// of 质量检验项目, "导入" of 安全巡检项目) and process steps (工序设置): the file, the
// worksheet, the rows and which column feeds which field, the required ones marked "*"; the
// columns are kept per workstation ("保存设置"). The list's own step adds the rows under the
// editor's rules and names each row it leaves out, which the result memo lists.
#pragma once

#include "CheckItemSteps.h"
#include "bases/ImportDialogBase.h"

#include <QMap>
#include <functional>
#include <utility>

// One worksheet row: the trimmed text of each field that has a column, by field key.
struct SheetItemRow {
    int sheetRow = 0;
    QMap<QString, QString> values;
};

struct ItemsImportSetup {
    struct Field {
        QString key;       // the column box's name ("CMBTypeName")
        QString caption;   // its label
        bool required = false;
    };
    QString objectName, caption;
    QString settingsSection;   // SYS.INI section of the columns
    QString unit;              // what one row is ("项", "个工序")
    QVector<Field> fields;
    // Adds the rows: how many were added, and each row left out ("第N行：" + why).
    std::function<std::pair<int, QStringList>(const QVector<SheetItemRow>&)> import;
};

class TFolderItemsImport : public TImportDialogBase {
    Q_OBJECT
public:
    explicit TFolderItemsImport(ItemsImportSetup setup, QWidget* parent = nullptr);

    bool saveSettings() override;

protected:
    void formShow() override;
    std::optional<ImportRows> checkImport() override;
    ImportOutcome importRows(const ImportRows& rows, const Progress& progress) override;

private:
    ItemsImportSetup setup_;
};

// Imports check items into the folder (quality) or the safety list; true when any was added.
bool ShowCheckItemImport(production::CheckKind kind, int folderId, QWidget* parent = nullptr);
// Imports process steps into the folder; true when any was added.
bool ShowProcessStepImport(int folderId, QWidget* parent = nullptr);
