/*
 * Configures the shared check item list for safety: the kind, the window title, the grid key, the
 * table title and the two category captions.
 */
#include "FrmMadeSafeClass.h"

TFrmMadeSafeClass::TFrmMadeSafeClass(QWidget* parent)
    : TCheckItemList({production::CheckKind::Safety, QStringLiteral("安全巡检项目"), QStringLiteral("DBGrid1_MadeSafeClass"),
                      QStringLiteral("安全巡检项目表"), QStringLiteral("安全大类"), QStringLiteral("安全小类")},
                     parent)
{
    setObjectName(QStringLiteral("FrmMadeSafeClass"));
}
