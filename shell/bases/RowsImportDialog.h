// An import dialog of rows with a column box per field (the fields a list's own step takes):
// the file, the worksheet, the rows and which column feeds which field, the required ones
// marked "*"; the columns are kept per workstation in a SYS.INI section of the dialog's
// ("保存设置"). The step adds the rows under its editor's rules and names each row it
// leaves out, which the result memo lists after "导入完成：新增N…，未导入M行。".
#pragma once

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

class TRowsImportDialog : public TImportDialogBase {
    Q_OBJECT
public:
    explicit TRowsImportDialog(ItemsImportSetup setup, QWidget* parent = nullptr);

    bool saveSettings() override;

protected:
    void formShow() override;
    std::optional<ImportRows> checkImport() override;
    ImportOutcome importRows(const ImportRows& rows, const Progress& progress) override;

private:
    ItemsImportSetup setup_;
};

// Shows the dialog modally; true when any row was added.
bool ShowRowsImport(ItemsImportSetup setup, QWidget* parent = nullptr);
