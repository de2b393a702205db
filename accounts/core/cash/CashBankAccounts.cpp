/*
 * Serves the cash and bank accounts: their categories, lists and pickers, the lookup of a typed
 * account, and the checks around saving and deleting one. The account kind runs through nearly all
 * of it, either fixed to cash or bank or left open to both. Queries for lists are returned for the
 * caller to run, while lookups and changes go to the database at once. Refusals about input also
 * name the field concerned.
 */
#include "CashBankAccounts.h"

#include "MoneyTexts.h"
#include "db/Connection.h"

namespace accounts {

// Any kind other than cash reads as bank, so a caller with the combined kind must handle it first,
// as FindTypedAccount does.
QString AccountKindWord(int kind) { return kind == accountkind::Cash ? moneytext::CashWord : moneytext::BankWord; }

int AccountKindOfCategory(const QString& caption)
{
    return caption == moneytext::CashWord ? accountkind::Cash : accountkind::Bank;
}

QVector<TreeStore::Node> AccountCategories(Connection& db)
{
    QVector<TreeStore::Node> out;
    SqlResult r = db.run(QStringLiteral("SELECT TypeID, ParentID, TypeName, Paths FROM CanshuMulu WHERE TypeFlag IN (2, 3) ORDER BY TypeID"));
    while (r.next()) {
        TreeStore::Node n;
        n.id = r.value(0).toInt();
        n.parentId = r.value(1).toInt();
        n.name = r.value(2).toString().trimmed();
        n.paths = r.value(3).toString();
        out << n;
    }
    return out;
}

StepResult RenameAccountCategory(const Workstation& ws, int TypeID, const QString& name)
{
    if (!ws.right(Right::CashBankAccounts)) return StepResult::refuse(moneytext::NoEditRight);
    Connection& db = ws.connection();
    const QString n = name.trimmed();
    if (n.isEmpty()) return StepResult::refuse(moneytext::CategoryRenameFailed);
    // An unknown TypeID updates no row, so a count other than 1 is reported with the same refusal
    // as a blank name.
    if (db.execute(QStringLiteral("UPDATE CanshuMulu SET TypeName = :n WHERE TypeID = :t"),
                   {{QStringLiteral(":n"), n}, {QStringLiteral(":t"), TypeID}})
        != 1)
        return StepResult::refuse(moneytext::CategoryRenameFailed);
    return StepResult::done();
}

ListQuery AccountListQuery(int TypeID)
{
    ListQuery q(QStringLiteral("select KemuID, KemuCode, KemuName, InitMoney, Notes, KemuFlag, TypeID from CanshuInit where 1 = 1"));
    q.equals(QStringLiteral("TypeID"), TypeID);
    return q.orderBy(QStringLiteral("KemuCode"));
}

// The filter narrows the list only when kind covers both cash and bank; with a fixed kind it is
// ignored.
ListQuery AccountPickerQuery(int kind, int filter, const QString& text)
{
    ListQuery q(QStringLiteral("select KemuID, KemuCode, KemuName, Notes, KemuFlag from CanshuInit where 1 = 1"));
    if (kind == accountkind::CashOrBank) {
        q.where(QStringLiteral("KemuFlag in (2, 3)"));
        if (filter == accountkind::Cash || filter == accountkind::Bank) q.equals(QStringLiteral("KemuFlag"), filter);
    } else {
        q.equals(QStringLiteral("KemuFlag"), kind);
    }
    const QString t = text.trimmed();
    // like_escape makes wildcards in the typed text literal, so typing 50% looks for that very
    // text anywhere in the code, name or notes, in either case. Blank text adds no condition.
    if (!t.isEmpty())
        q.where(QStringLiteral("(KemuCode ILIKE '%' || like_escape(:text) || '%' ESCAPE '\\'"
                               " OR KemuName ILIKE '%' || like_escape(:text) || '%' ESCAPE '\\'"
                               " OR Notes ILIKE '%' || like_escape(:text) || '%' ESCAPE '\\')"),
                {{QStringLiteral(":text"), t}});
    return q.orderBy(QStringLiteral("KemuCode"));
}

// The text must equal the whole code, the whole name or the two joined by a hyphen, ignoring case:
// for code 1001 named 现金, any of 1001, 现金 and 1001-现金 will do. Exactly one match is accepted.
Result<AccountShown> FindTypedAccount(Connection& db, int kind, const QString& typed, const QString& box)
{
    const QString t = typed.trimmed();
    const QString word = kind == accountkind::CashOrBank ? QString() : AccountKindWord(kind);
    QString sql = QStringLiteral("SELECT KemuID, KemuCode, KemuName FROM CanshuInit WHERE ");
    sql += kind == accountkind::CashOrBank ? QStringLiteral("KemuFlag IN (2, 3)") : QStringLiteral("KemuFlag = :k");
    // Two rows are enough to tell a unique match from an ambiguous one.
    sql += QStringLiteral(" AND (lower(trim(KemuCode)) = lower(:t) OR lower(trim(KemuName)) = lower(:t)"
                          " OR lower(trim(KemuCode) || '-' || trim(KemuName)) = lower(:t)) ORDER BY KemuCode LIMIT 2");
    SqlParams p{{QStringLiteral(":t"), t}};
    // The parameter is bound only when the statement contains it.
    if (kind != accountkind::CashOrBank) p.add(QStringLiteral(":k"), kind);
    SqlResult r = db.run(sql, p);
    QVector<AccountShown> found;
    while (r.next()) found << AccountShown{r.value(0).toInt(), r.value(1).toString().trimmed() + QLatin1Char('-') + r.value(2).toString().trimmed()};
    if (found.size() == 1) return found.first();
    const QString how = QStringLiteral("请按F4或双击选择科目。");
    if (found.isEmpty())
        return Result<AccountShown>::refuse(QStringLiteral("没有编号或名称为“%1”的%2科目！").arg(t, word) + how, box);
    // Both values go into one arg call, so a %2 inside the typed text is not taken for a
    // placeholder.
    return Result<AccountShown>::refuse(QStringLiteral("编号或名称为“%1”的%2科目不止一个，").arg(t, word) + how, box);
}

// Code and name must each be unique within the kind, so a cash and a bank account may share one.
// Excluding KemuID keeps an existing account from clashing with itself when it is edited.
StepResult CheckAccount(Connection& db, int kind, const QString& code, const QString& name, int KemuID,
                        std::optional<Currency> InitMoney)
{
    const QString c = code.trimmed(), n = name.trimmed();
    if (c.isEmpty()) return StepResult::refuse(moneytext::NoAccountCode, QStringLiteral("KemuCode"));
    if (db.scalar(QStringLiteral("SELECT 1 FROM CanshuInit WHERE KemuCode = :c AND KemuFlag = :k AND KemuID <> :id LIMIT 1"),
                  {{QStringLiteral(":c"), c}, {QStringLiteral(":k"), kind}, {QStringLiteral(":id"), KemuID}})
            .isValid())
        return StepResult::refuse(moneytext::AccountCodeTaken, QStringLiteral("KemuCode"));
    if (n.isEmpty()) return StepResult::refuse(moneytext::NoAccountName, QStringLiteral("KemuName"));
    if (db.scalar(QStringLiteral("SELECT 1 FROM CanshuInit WHERE KemuName = :n AND KemuFlag = :k AND KemuID <> :id LIMIT 1"),
                  {{QStringLiteral(":n"), n}, {QStringLiteral(":k"), kind}, {QStringLiteral(":id"), KemuID}})
            .isValid())
        return StepResult::refuse(moneytext::AccountNameTaken, QStringLiteral("KemuName"));
    // the balances and their totals add opening balances up: none may take them past the range
    if (InitMoney && !InitMoney->withinLimit())
        return StepResult::refuse(Currency::beyondLimitText(moneytext::OpeningBalanceName), QStringLiteral("InitMoney"));
    return StepResult::done();
}

// Deleting an account that is already gone counts as done. The FOR UPDATE lock waits for a
// transfer holding the same row FOR SHARE, so the search for documents runs after that transfer
// has ended and finds its rows.
StepResult DeleteAccount(const Workstation& ws, int KemuID)
{
    if (!ws.right(Right::DeleteBaseData)) return StepResult::refuse(moneytext::NoDeleteRight);
    Connection& db = ws.connection();
    Transaction t(db);
    // the account's row is taken first, so a money document saved meanwhile is seen
    if (!db.scalar(QStringLiteral("SELECT KemuID FROM CanshuInit WHERE KemuID = :id FOR UPDATE"), {{QStringLiteral(":id"), KemuID}})
             .isValid())
        return StepResult::done();
    // All four account slots are searched, since a document that names the account in just one of
    // them still depends on it.
    if (db.scalar(QStringLiteral("SELECT 1 FROM FinSyInfo WHERE CashID = :id OR BankID = :id OR BankID2 = :id OR BankID3 = :id"
                                 " LIMIT 1"),
                  {{QStringLiteral(":id"), KemuID}})
            .isValid())
        return StepResult::refuse(moneytext::AccountInUse);
    db.execute(QStringLiteral("DELETE FROM CanshuInit WHERE KemuID = :id"), {{QStringLiteral(":id"), KemuID}});
    t.commit();
    return StepResult::done();
}

} // namespace accounts
