// The operation log: one z_sys_log row per call. Inside a document step the row joins the
// step's transaction (and goes if the step is rolled back); a failing log write never
// stops the caller's work, except a broken connection: its DbError goes on to the caller,
// whose transaction went with it.
#pragma once

#include <QString>

void write_sys_log(const QString& UserID, const QString& Menu, const QString& Remark);
// The same for the logged-in operator.
void WriteOperatorLog(const QString& Menu, const QString& Remark);
