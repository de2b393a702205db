// The one-line input box "信息输入": asks the operator for one text (a new dictionary value,
// a right to look for, a note). Used by the data dictionary, the rights editor, the sales
// document and the call-recording list.
#pragma once

#include <QString>

// Shows the box modally: the window title and the label left of the box say Caption, the
// line under the box Hint, the box starts with Default. Returns the text as typed (not
// trimmed), or an empty text when the operator cancels. "确认" with a blank box says
// "请输入内容后保存！" and keeps the box open.
QString InputText(const QString& Caption, const QString& Hint, const QString& Default = QString());
