// The kinds of value a column holds, as the forms and grids see them.
#pragma once

enum class FieldType { String, Integer, LargeInt, Float, Money, Date, DateTime, Time, Boolean, Blob, Unknown };

// The kind of a server type (its OID); text for every type without a kind of its own.
FieldType fieldTypeOfOid(unsigned oid);
