/*
 * Configures the shared item editor for safety and runs it modally. The entry function passes
 * folder 0, because its callers name an item and no folder.
 */
#include "FrmMadeSafeClassEdit.h"

#include "ui/Modal.h"

#include <QDialog>

TFrmMadeSafeClassEdit::TFrmMadeSafeClassEdit(QWidget* parent)
    : TCheckItemEditor({production::CheckKind::Safety, QStringLiteral("安全巡检项目信息"), QStringLiteral("安全大类"),
                        QStringLiteral("安全小类")},
                       parent)
{
    setObjectName(QStringLiteral("FrmMadeSafeClassEdit"));
}

bool ShowSafetyItemEdit(int CheckID, DataSet* ListDataset, QWidget* parent)
{
    auto* f = new TFrmMadeSafeClassEdit;
    f->setEntry(0, CheckID, ListDataset);
    return ShowFormModal(f, parent) == QDialog::Accepted;
}
