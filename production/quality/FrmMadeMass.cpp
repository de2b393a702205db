/*
 * Opens the shared record list for quality checks under its own name.
 */
#include "FrmMadeMass.h"

TFrmMadeMass::TFrmMadeMass(QWidget* parent) : TQualitySafetyRecordList(production::CheckKind::Quality, parent)
{
    setObjectName(QStringLiteral("FrmMadeMass"));
}
