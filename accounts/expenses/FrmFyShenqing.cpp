/*
 * Binds the shared document list to the Application kind; the listing itself comes from the base
 * class.
 */
#include "FrmFyShenqing.h"

TFrmFyShenqing::TFrmFyShenqing(QWidget* parent) : TOtherDocListBase(accounts::OtherDocKind::Application, parent)
{
    setObjectName(QStringLiteral("FrmFyShenqing"));
}
