/*
 * Binds the shared document list to the Expense kind; the listing itself comes from the base
 * class.
 */
#include "FrmFeiyong.h"

TFrmFeiyong::TFrmFeiyong(QWidget* parent) : TOtherDocListBase(accounts::OtherDocKind::Expense, parent)
{
    setObjectName(QStringLiteral("FrmFeiyong"));
}
