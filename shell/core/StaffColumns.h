// Every column of the database that stores a person's staff code (DepartPeson.C_code), in one
// list: what a person's removal looks through before it deletes him ("该人员已有业务数据…"),
// whatever the column is called (用车人员 JiashiYuan, a vehicle record's 责任人 DanjuName6, a
// stocktake's CZY as much as every …Man).
//
// Two kinds of column hold one:
// - Chosen: a person picked in a box of a form (a salesman, a handler, a driver); the save
//   that writes one keeps him until it commits (keepRowByCode with KeptRow::staff()), so that
//   a person deleted meanwhile is refused by the box's name, never stored.
// - Program: written by the program, not picked — the operator of a step (who made, printed,
//   approved a document), the persons of a wage run, the one operator a computer admits; the
//   administrator's account has no staff row, so these are only looked through, never kept.
//
// Not in the list: the rows that belong to the person and go with him (his account, rights and
// scope rows), the operation log (history keeps the codes of persons since gone) and what the
// database derives from a listed column (the reminders' counts of not visited sales).
//
// A column added to the schema that stores a staff code is added here; the staff tests compare
// the list with the schema's columns that look like a person's.
#pragma once

#include <QString>
#include <QVector>

struct StaffColumn {
    enum class Kind { Chosen, Program };
    QString table, column;
    Kind kind;
};

// The list, table by table as the schema has them.
const QVector<StaffColumn>& staffColumns();
