// Importing business partners from a spreadsheet workbook into one category. The first
// worksheet is read; its title row is the first of its first ten rows that holds the
// titles "单位编号" and "单位名称", and every later row is a partner. The other columns are
// found by their titles, as the partner list shows them ("联系人", "联系电话", "手机",
// "联系地址", "传真", "Email", "类型", "开户行", "银行帐号", "备注"; the editor's captions
// such as "手机号码" or "开户银行" are taken too), in any order.
//
// Rows without code and name are passed over. A row whose code or name is blank, already
// taken (by a partner or an earlier row of the file, letter case aside), too long, or whose
// kind is none of the partner kinds, is not imported and is told in the result; the other
// rows are written together in one transaction.
#pragma once

#include "Workstation.h"
#include "core/Step.h"
#include "db/Connection.h"

#include <QString>
#include <QStringList>

struct PartnerImportResult {
    int rows = 0;           // rows with a code or a name
    int imported = 0;
    QStringList problems;   // "第5行：单位编号重复", one per row not imported
};

// What was imported and what not, on ws's connection; refused without the right of the
// partner window that offers the import ("你没有权限添加！"), when the category is gone
// ("请先选择目录！") or the title row is missing. Throws sheet::SheetError for a file that
// cannot be read and DbError.
Result<PartnerImportResult> ImportPartners(const QString& path, int categoryId, const Workstation& ws);
