// A step that changes one row of a list checks, beside its right, that the row is one the
// operator's list shows him: its department within his department scope (a row without a
// department always is) and, under "own records only" (right 104060), one he made. A row
// named by a stale form, or by a list read before the operator's scopes changed, is refused
// with OutsideScopeText and nothing changes.
//
//   if (StepResult r = checkRowScope(ws, {QStringLiteral("MadeManListGs"), QStringLiteral("GsRecnum"), id}); !r) return r;
#pragma once

#include "Workstation.h"
#include "core/Step.h"
#include "lists/ListQuery.h"

#include <QString>
#include <QVariant>
#include <functional>

class DataSet;

inline const QString OutsideScopeText = QStringLiteral("该记录不在您的数据范围内，不能操作！");

struct ScopedRow {
    QString table;                                   // the list's table
    QString keyColumn;                               // its key
    QVariant key;
    QString departColumn = QStringLiteral("DepartID");   // empty: the list has no department scope
    QString ownerColumn = QString();                 // the maker's staff code where the list applies 104060
};

// Done when the row is in the operator's scopes, or when there is no such row (the step's
// own "gone" refusal follows); else OutsideScopeText. Throws DbError.
StepResult checkRowScope(const Workstation& ws, const ScopedRow& row);

// A number or code typed into a form (a source document to take over, a member, an asset, a
// vehicle) is looked up among the rows the list of its kind shows the operator, never beyond:
// a row outside his scopes is not found, as it is not listed. The kind's own conditions stand
// in the statement; the scopes are the list's, on the kind's scope columns.
//
//   findTyped(ws, {QStringLiteral("select OrderRecnum from OrderInOut where InOutType = 0"),
//                  QStringLiteral("InOutNo = :typed"), planScopes}, OldInOutNo->text());
struct TypedLookup {
    QString select;        // "select <key>, … from <table> [alias] … where <the kind's conditions>"
    QString match;         // the condition on the typed text, bound as :typed ("InOutNo = :typed")
    ScopeColumns scopes;   // the scopes the kind's list keeps
    QString alias;         // the alias of the scoped table in select; empty: none
    QString order;         // which row of several that match: the order taken ("OrderRecnum")
};
// The statement of the look-up (the first matching row in reach) for the trimmed text.
ListQuery typedQuery(const Workstation& ws, const TypedLookup& lookup, const QString& typed);
// The first column of the first row in reach (the key); invalid when the text is blank or no
// row in reach matches. Throws DbError.
QVariant findTyped(const Workstation& ws, const TypedLookup& lookup, const QString& typed);

// A row a step writes through a number its own document names (an approval booking its
// quantity into the plan or the quotation its header names): the row of the kind that the
// operator's list shows him, by the same look-up as a typed number, so that no step writes
// into a row outside his scopes. A number naming a row of the kind outside them refuses the
// step ("报价单SCBJ00000007不在您的数据范围内，不能操作！", what = "报价单"); one naming no
// row of the kind at all gives no key (invalid), and the step books nothing, as before.
// Throws DbError.
Result<QVariant> findReached(const Workstation& ws, const TypedLookup& lookup, const QString& number, const QString& what);

// The operator's scopes over one row of such a kind, as a condition on its columns (alias's,
// or unqualified): "(true and …)" with only what limits him, as a step tests the row it locks
// ("SELECT …, <test> FROM … WHERE key = :id FOR UPDATE"). The operator's code is bound into
// params as :scopeop. A goods folder column needs its goods joined in the statement.
QString rowScopeTest(const Workstation& ws, const ScopeColumns& columns, SqlParams& params, const QString& alias = QString());

// The members' list (客户档案), which is also the member picker of the sales documents, keeps to
// the department scope on the member's own department: so does every look-up of a member by a
// typed code or phone.
const ScopeColumns& memberScopes();

// The values a save is about to write into a row's columns, by column name: a form's header
// or a record editor's record. A save holds them against the operator's scopes before it
// writes (checkHeaderInScope), as the lock holds the row it changes.
class HeaderValues {
public:
    using Read = std::function<QVariant(const QString& column)>;
    explicit HeaderValues(Read read) : read_(std::move(read)) {}
    // the current row of a record (a record editor's, with the fields it stored)
    static HeaderValues ofRecord(const DataSet& record);
    // values a step names itself
    static HeaderValues of(const QVariantHash& byColumn);
    QVariant value(const QString& column) const { return read_ ? read_(column) : QVariant(); }

private:
    Read read_;
};

// Done when the department, warehouse and partner the header names lie in the operator's
// scopes on the columns given (a value naming none, NULL or 0, always does: a row without a
// department is seen by everyone); else OutsideScopeText. The maker and goods folder are not
// the header's to test (a save writes its own operator). Throws DbError.
StepResult checkHeaderInScope(const Workstation& ws, const ScopeColumns& columns, const HeaderValues& header);
