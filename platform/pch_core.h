// Precompiled header of the core libraries: the Qt Core headers nearly every step includes,
// without widgets.
#pragma once
#ifdef __cplusplus
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QVariant>
#include <QtCore/QDateTime>
#include <QtCore/QVector>
#include <QtCore/QHash>
#include <QtCore/QObject>
#include <functional>
#include <memory>
#include <optional>
#include <vector>
#endif
