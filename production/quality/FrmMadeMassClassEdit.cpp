/*
 * Sets up the shared check item editor for quality items and runs it as a modal dialog.
 */
#include "FrmMadeMassClassEdit.h"

#include "ui/Modal.h"

#include <QDialog>

TFrmMadeMassClassEdit::TFrmMadeMassClassEdit(QWidget* parent)
    : TCheckItemEditor({production::CheckKind::Quality, QStringLiteral("质量检验项目信息"), QStringLiteral("质量大类"),
                        QStringLiteral("质量小类")},
                       parent)
{
    setObjectName(QStringLiteral("FrmMadeMassClassEdit"));
}

// The entry is loaded before the dialog is shown; true means it was closed as accepted.
bool ShowQualityItemEdit(int FolderID, int CheckID, DataSet* ListDataset, QWidget* parent)
{
    auto* f = new TFrmMadeMassClassEdit;
    f->setEntry(FolderID, CheckID, ListDataset);
    return ShowFormModal(f, parent) == QDialog::Accepted;
}
