// "质量检验项目导入" / "安全巡检项目导入": check items from a workbook into the quality items of
// one goods folder or into the safety list. The file, the worksheet, the rows and which column
// feeds which field (class, pass title and fail title required); the columns are kept per
// workstation ("保存设置"). What the import left out is listed row by row.
#pragma once

#include "CheckItemSteps.h"
#include "bases/ImportDialogBase.h"

class TFrmCheckItemImport : public TImportDialogBase {
    Q_OBJECT
public:
    TFrmCheckItemImport(production::CheckKind kind, int folderId, QWidget* parent = nullptr);

    bool saveSettings() override;

protected:
    void formShow() override;
    std::optional<ImportRows> checkImport() override;
    ImportOutcome importRows(const ImportRows& rows, const Progress& progress) override;

private:
    bool quality() const { return kind_ == production::CheckKind::Quality; }
    QString section() const;

    production::CheckKind kind_;
    int folderId_;
};

// Imports check items into the folder (quality) or the safety list; true when any was added.
bool ShowCheckItemImport(production::CheckKind kind, int folderId, QWidget* parent = nullptr);
