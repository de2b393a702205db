/*
 * Binds the shared record list to the safety kind.
 */
#include "FrmMadeSafe.h"

TFrmMadeSafe::TFrmMadeSafe(QWidget* parent) : TQualitySafetyRecordList(production::CheckKind::Safety, parent)
{
    setObjectName(QStringLiteral("FrmMadeSafe"));
}
