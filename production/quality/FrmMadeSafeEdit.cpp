/*
 * Binds the shared check record editor to the safety kind and runs it modally, turning an accepted
 * dialog into true.
 */
#include "FrmMadeSafeEdit.h"

#include "ui/Modal.h"

#include <QDialog>

TFrmMadeSafeEdit::TFrmMadeSafeEdit(QWidget* parent) : TQualitySafetyRecordEditor(production::CheckKind::Safety, parent)
{
    setObjectName(QStringLiteral("FrmMadeSafeEdit"));
}

bool ShowSafetyRecordEdit(int FuRecNum, int Mode, QWidget* parent)
{
    auto* f = new TFrmMadeSafeEdit;
    f->setEntry(FuRecNum, Mode);
    return ShowFormModal(f, parent) == QDialog::Accepted;
}
