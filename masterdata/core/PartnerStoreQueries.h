// The statements of the partner and warehouse pickers, within the operator's scopes.
#pragma once

#include "lists/ListQuery.h"

#include <QString>

// The partners of a picker kind: 0 suppliers, 1 customers, 10 suppliers and customers,
// 100 every kind but suppliers, 200 every partner; each kind within its partner scope. A
// kind outside these lists nothing. ExtraCondition is SQL written by the calling code
// (" and …", constants and integer ids only); SearchText (the operator's) is looked for in
// the code, name, contact and phone.
ListQuery ClientPickerQuery(const DataScopes& scopes, int Kind, const QString& ExtraCondition, const QString& SearchText);

// The warehouses within the warehouse scope; SearchText is looked for in the code and name.
ListQuery StorePickerQuery(const DataScopes& scopes, const QString& ExtraCondition, const QString& SearchText);
