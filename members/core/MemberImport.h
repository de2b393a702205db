// Members read from a worksheet (导入 of 客户档案). Each row is a member: code, name, member
// type and department by name, phone, sex, address, birth date and note. The rules are the
// member editor's, so the import adds nothing the editor would refuse.
#pragma once

#include "Workstation.h"
#include "core/Step.h"

#include <QString>
#include <QStringList>
#include <QVector>

namespace members {

// One worksheet row as read, texts trimmed.
struct MemberImportRow {
    int sheetRow = 0;
    QString code, name, type, tel, depart, sex, address, birth, notes;
};

struct MemberImportResult {
    int added = 0;
    QStringList problems;   // "第N行：" + why the row was left out
};

// Adds the rows as members made by the workstation's operator, in one transaction; without
// right 300101 nothing is added (membertext::NoAddRight, the sentence the member list shows
// for 导入). A row is left out, named with its reason, when the editor would refuse it
// (empty code, a code taken — compared trimmed and without regard to case, stored or on an
// earlier row —, empty name, no member type of that name, empty phone, no department of
// that name within the operator's departments), when a text is longer than its column or the
// birth date is no date or one the date boxes cannot hold (ImportDateTime of
// docs/ImportCells.h, its fault named). A database failure rolls the whole import back
// (DbError).
Result<MemberImportResult> importMembers(const Workstation& ws, const QVector<MemberImportRow>& rows);

} // namespace members
