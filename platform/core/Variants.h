// What a QVariant holds, read inline: the values a step sends and a list keeps are read by
// the hundred a step, and Qt's own accessors are calls into the library each.
#pragma once

#include <QMetaType>
#include <QVariant>

// The NULL of a value: none, or a null one. The same as !v.isValid() || v.isNull(): Qt 6
// counts a value null where it holds none or a null pointer, and asks no more of its type.
inline bool isNullValue(const QVariant& v)
{
    const QVariant::DataPtr& d = v.data_ptr();
    if (d.is_null || !d.typeInterface()) return true;
    return (d.type().flags() & QMetaType::IsPointer) && v.isNull();
}

// The type of a value (v.metaType()).
inline QMetaType typeOf(const QVariant& v) { return v.data_ptr().type(); }
