/*
 * Supplies the shared check item list with the quality kind, its captions and the key of its grid.
 */
#include "FrmMadeMassClass.h"

TFrmMadeMassClass::TFrmMadeMassClass(QWidget* parent)
    : TCheckItemList({production::CheckKind::Quality, QStringLiteral("质量检验项目"), QStringLiteral("DBGrid1_MadeMassClass"),
                      QStringLiteral("质量检验项目表"), QStringLiteral("质量大类"), QStringLiteral("质量小类")},
                     parent)
{
    setObjectName(QStringLiteral("FrmMadeMassClass"));
}
