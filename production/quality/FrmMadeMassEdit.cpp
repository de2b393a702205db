/*
 * Binds the shared check record editor to the quality kind and runs it modally, turning an
 * accepted dialog into true.
 */
#include "FrmMadeMassEdit.h"

#include "ui/Modal.h"

#include <QDialog>

TFrmMadeMassEdit::TFrmMadeMassEdit(QWidget* parent) : TQualitySafetyRecordEditor(production::CheckKind::Quality, parent)
{
    setObjectName(QStringLiteral("FrmMadeMassEdit"));
}

bool ShowQualityRecordEdit(int FuRecNum, int Mode, QWidget* parent)
{
    auto* f = new TFrmMadeMassEdit;
    f->setEntry(FuRecNum, Mode);
    return ShowFormModal(f, parent) == QDialog::Accepted;
}
