/*
 * Reads the lookup lists and their values over the main connection, and changes the values of a
 * list over the workstation's own connection. Each change checks the right, then the text where
 * there is one, and then opens a transaction that locks the list's SBItem row before it looks at
 * or writes SBItemValue. Under that lock the duplicate check and the choice of a new code still
 * hold when the row is written. Every refusal returns before commit(), so nothing of a refused
 * change is committed.
 */
#include "DictionarySteps.h"

#include "db/Connection.h"

#include <limits>

namespace dictionary {

namespace {

const int kMaxText = 100;   // SBItemValue.SBValues

const QString kDuplicate = QStringLiteral("数据重复，请重新输入!");
const QString kGone = QStringLiteral("该数据已不存在，请刷新！");
const QString kNoRight = QStringLiteral("你没有权限进行此操作！");

// Takes text that is trimmed already; untrimmed blanks would pass as not empty. The size is
// counted in UTF-16 units, so a character outside the basic plane counts as two and 50 of those
// already reach the limit of 100.
StepResult checkText(const QString& t)
{
    if (t.isEmpty()) return StepResult::refuse(QStringLiteral("请输入内容后保存！"));
    if (t.size() > kMaxText) return StepResult::refuse(QStringLiteral("数据内容不能超过%1个字符!").arg(kMaxText));
    return StepResult::done();
}

// Locks the list for this transaction (values of one list change one after the other) and
// tells whether it exists.
bool lockList(Connection& db, int itemId)
{
    // The row lock lasts only as long as the transaction, so the caller must have opened one on
    // the same db first.
    return db.scalar(QStringLiteral("SELECT ItemID FROM SBItem WHERE ItemID = :id FOR UPDATE"), {{QStringLiteral(":id"), itemId}})
        .isValid();
}

// Compares without regard to letter case and leaves out the value with the code exceptOrder. So
// renaming value 3 from "abc" to "ABC" does not collide with itself, while "ABC" held by value 4
// does.
bool holdsText(Connection& db, int itemId, const QString& text, int exceptOrder)
{
    return db
        .scalar(QStringLiteral("SELECT 1 FROM SBItemValue WHERE ItemID = :id AND lower(SBValues) = lower(:t) AND ValueOrder <> :o"),
                {{QStringLiteral(":id"), itemId}, {QStringLiteral(":t"), text}, {QStringLiteral(":o"), exceptOrder}})
        .isValid();
}

} // namespace

QVector<ListEntry> Lists()
{
    QVector<ListEntry> out;
    SqlResult q = Connection::main().run(QStringLiteral("SELECT ItemID, ItemName FROM SBItem ORDER BY ItemID"));
    while (q.next()) out.push_back({q.value(0).toInt(), q.value(1).toString().trimmed()});
    return out;
}

// The texts come back as stored; unlike the names in Lists() they are not trimmed here.
QVector<ValueEntry> Values(int itemId)
{
    QVector<ValueEntry> out;
    SqlResult q = Connection::main().run(QStringLiteral("SELECT ValueOrder, SBValues FROM SBItemValue WHERE ItemID = :id ORDER BY ValueOrder"),
                                         {{QStringLiteral(":id"), itemId}});
    while (q.next()) out.push_back({q.value(0).toInt(), q.value(1).toString()});
    return out;
}

Result<int> AddValue(const Workstation& ws, int itemId, const QString& text)
{
    if (!ws.right(Right::DataDictionary)) return Result<int>::refuse(kNoRight);
    const QString t = text.trimmed();
    if (StepResult r = checkText(t); !r) return r;
    Connection& db = ws.connection();
    Transaction tr(db);
    if (!lockList(db, itemId)) return Result<int>::refuse(kGone);
    // A new value has no code to leave out yet. The lowest int matches no code given out here,
    // since those start at 1, so every value of the list is compared.
    if (holdsText(db, itemId, t, std::numeric_limits<int>::min())) return Result<int>::refuse(kDuplicate);
    // Takes the higher of the largest code present and the remembered LastOrder, plus one. With
    // values 1, 2 and 5 and LastOrder 7 the new code is 8; with no values and LastOrder 0 it is 1.
    // PostgreSQL's greatest() skips a NULL, so a LastOrder that was never set does no harm.
    const int order = db.scalar(QStringLiteral("SELECT greatest(coalesce((SELECT max(ValueOrder) FROM SBItemValue WHERE ItemID = :id), 0), "
                                               "(SELECT LastOrder FROM SBItem WHERE ItemID = :id)) + 1"),
                                {{QStringLiteral(":id"), itemId}})
                          .toInt();
    db.execute(QStringLiteral("INSERT INTO SBItemValue (ItemID, ValueOrder, SBValues, ValueFlags) VALUES (:id, :o, :t, 3)"),
               {{QStringLiteral(":id"), itemId}, {QStringLiteral(":o"), order}, {QStringLiteral(":t"), t}});
    // Remembers the code in the same transaction as the row that uses it, so the two cannot drift
    // apart.
    db.execute(QStringLiteral("UPDATE SBItem SET LastOrder = :o WHERE ItemID = :id"),
               {{QStringLiteral(":id"), itemId}, {QStringLiteral(":o"), order}});
    tr.commit();
    return order;
}

StepResult RenameValue(const Workstation& ws, int itemId, int valueOrder, const QString& text)
{
    if (!ws.right(Right::DataDictionary)) return StepResult::refuse(kNoRight);
    const QString t = text.trimmed();
    if (StepResult r = checkText(t); !r) return r;
    Connection& db = ws.connection();
    Transaction tr(db);
    if (!lockList(db, itemId)) return StepResult::refuse(kGone);
    if (holdsText(db, itemId, t, valueOrder)) return StepResult::refuse(kDuplicate);
    const int n = db.execute(QStringLiteral("UPDATE SBItemValue SET SBValues = :t WHERE ItemID = :id AND ValueOrder = :o"),
                             {{QStringLiteral(":id"), itemId}, {QStringLiteral(":o"), valueOrder}, {QStringLiteral(":t"), t}});
    // The server counts matched rows, not altered ones, so saving an unchanged text still gives 1.
    // Zero means that no value has this code any more.
    if (n == 0) return StepResult::refuse(kGone);
    tr.commit();
    return StepResult::done();
}

// LastOrder is raised to the removed code before the row goes, because max(ValueOrder) can no
// longer see it afterwards. With values 1 to 5 and LastOrder 3, removing 5 sets LastOrder to 5,
// and the next AddValue gives 6 and not 5 again.
StepResult RemoveValue(const Workstation& ws, int itemId, int valueOrder)
{
    if (!ws.right(Right::DataDictionary)) return StepResult::refuse(kNoRight);
    Connection& db = ws.connection();
    Transaction tr(db);
    if (!lockList(db, itemId)) return StepResult::refuse(kGone);
    // the list remembers the code, so that it is not handed out again
    db.execute(QStringLiteral("UPDATE SBItem SET LastOrder = greatest(LastOrder, :o) WHERE ItemID = :id"),
               {{QStringLiteral(":id"), itemId}, {QStringLiteral(":o"), valueOrder}});
    const int n = db.execute(QStringLiteral("DELETE FROM SBItemValue WHERE ItemID = :id AND ValueOrder = :o"),
                             {{QStringLiteral(":id"), itemId}, {QStringLiteral(":o"), valueOrder}});
    // Returning here leaves the LastOrder update above uncommitted too, so a code the list does
    // not hold must not get as far as the commit.
    if (n == 0) return StepResult::refuse(kGone);
    tr.commit();
    return StepResult::done();
}

} // namespace dictionary
