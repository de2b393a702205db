#include "TextBound.h"

#include "MemoEdit.h"
#include "db/Connection.h"
#include "db/SqlResult.h"

#include <QComboBox>
#include <QHash>
#include <QLineEdit>

namespace kit {

int columnLength(const QString& table, const QString& column)
{
    static QHash<QString, int> known;
    const QString key = table.toLower() + QLatin1Char('.') + column.toLower();
    if (const auto it = known.constFind(key); it != known.constEnd()) return *it;
    if (!Connection::hasMain()) return 0;
    int length = 0;
    try {
        SqlResult r = Connection::main().run(
            QStringLiteral("select character_maximum_length from information_schema.columns "
                           "where lower(table_name) = :t and lower(column_name) = :c "
                           "and table_schema not in ('pg_catalog', 'information_schema') limit 1"),
            {{QStringLiteral(":t"), table.toLower()}, {QStringLiteral(":c"), column.toLower()}});
        if (r.next() && !r.value(0).isNull()) length = r.value(0).toInt();
    } catch (...) {
        return 0;   // unbounded, and asked again next time
    }
    known.insert(key, length);
    return length;
}

void boundTo(QWidget* box, int length)
{
    if (!box || length <= 0) return;
    if (auto* line = qobject_cast<QLineEdit*>(box)) line->setMaxLength(length);
    else if (auto* combo = qobject_cast<QComboBox*>(box); combo && combo->lineEdit()) combo->lineEdit()->setMaxLength(length);
    else if (auto* memo = qobject_cast<MemoEdit*>(box)) memo->setMaxLength(length);
}

void boundByColumn(QWidget* box, const QString& table, const QString& column) { boundTo(box, columnLength(table, column)); }

} // namespace kit
