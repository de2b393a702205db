/*
 * Binds the shared document list to the income kind.
 */
#include "FrmShouRu.h"

TFrmShouRu::TFrmShouRu(QWidget* parent) : TOtherDocListBase(accounts::OtherDocKind::Income, parent)
{
    setObjectName(QStringLiteral("FrmShouRu"));
}
