// Cash and bank accounts (CanshuInit) under their categories (CanshuMulu): the lists of the
// account window and the account picker, the category tree, the checks and writes of the
// account editor. Money documents name an account only by its KemuID.
#pragma once

#include "TreeStore.h"
#include "Workstation.h"
#include "core/Currency.h"
#include "core/Step.h"
#include "lists/ListQuery.h"

#include <QString>
#include <QVector>
#include <optional>

class Connection;

namespace accounts {

// KemuFlag: the kind of an account, and the kinds a picker offers.
namespace accountkind {
constexpr int Cash = 2;
constexpr int Bank = 3;
constexpr int CashOrBank = 23;   // the picker: both
} // namespace accountkind

// "现金" for cash accounts, "银行" for bank accounts.
QString AccountKindWord(int kind);
// The kind of the accounts added under a category: cash under the category captioned
// exactly "现金", bank under any other.
int AccountKindOfCategory(const QString& caption);

// The categories of both kinds in id order (a parent comes before its children; 0 is the
// top). Throws DbError.
QVector<TreeStore::Node> AccountCategories(Connection& db);
// Renames a category, on ws's connection, under the right of 现金银行 whose tree offers it
// ("你没有权限修改！"); a blank name is refused with "保存失败！". Throws DbError.
StepResult RenameAccountCategory(const Workstation& ws, int TypeID, const QString& name);

// The accounts directly in one category, by code.
ListQuery AccountListQuery(int TypeID);
// The picker's list: accounts of kind (2, 3) or of both (23, narrowed by filter 2 or 3 when
// the category filter shows "现金" or "银行"; 0: both), whose code, name or remark contain
// the search text, by code.
ListQuery AccountPickerQuery(int kind, int filter, const QString& text);

// An account as an account box shows it: its id and code + "-" + name.
struct AccountShown {
    int KemuID = 0;
    QString text;
};
// The account of kind (2, 3; 23: either) that the text typed into an account box names: its
// code, its name or the code + "-" + name the box shows, without regard to letter case.
// Refused, naming the box, when no account of the kind is named so ("没有编号或名称为"…"的现金
// 科目！…") or more than one is ("…不止一个…"); the sentences tell how to pick instead.
// Throws DbError.
Result<AccountShown> FindTypedAccount(Connection& db, int kind, const QString& typed, const QString& box = QString());

// The editor's checks, in its order, each focusing its box: code "编号不能为空!", a code
// another account of the kind has "编号重复!", name "单位名称不能为空!", a name another
// account of the kind has "名称重复!". KemuID is the account being changed (0: a new one).
// Throws DbError.
StepResult CheckAccount(Connection& db, int kind, const QString& code, const QString& name, int KemuID,
                        std::optional<Currency> InitMoney = std::nullopt);

// Deletes an account that no money document names; refused with "该科目已有收付款记录，不能删除！"
// otherwise, and without right 104050 ("没有删除基础资料权限！"). Throws DbError.
StepResult DeleteAccount(const Workstation& ws, int KemuID);

} // namespace accounts
