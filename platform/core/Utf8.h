// Text from a UTF-8 string in the code: the short form for the captions and statements that
// come as plain string literals or from tables of them.
#pragma once

#include <QString>

inline QString u(const char* s) { return QString::fromUtf8(s); }
