/*
 * Fetches document numbers from database functions, on the caller's connection or else the main
 * one. A caller saving inside a transaction must pass the connection that transaction runs on.
 */
#include "Numbering.h"

#include "db/Connection.h"

QString GetDocumentNumber(int Kind, Connection* Db)
{
    SqlResult q = (Db ? *Db : Connection::main()).run(QStringLiteral("SELECT dbo.fn_GetDanCode(getdate(), :k)"),
                                         {{QStringLiteral(":k"), Kind}});
    QString number;
    int rows = 0;
    // Read to the end because the row count decides: anything but exactly one row gives an empty
    // number, as a blank one does.
    while (q.next()) {
        if (++rows == 1) number = q.value(0).toString();
    }
    if (rows != 1) return QString();
    return number.trimmed().isEmpty() ? QString() : number;
}

QString PeekDocumentNumber(NumberingKind Kind, Connection* Db)
{
    return (Db ? *Db : Connection::main())
        .scalar(QStringLiteral("SELECT dbo.fn_PeekDanCode(:k)"), {{QStringLiteral(":k"), int(Kind)}})
        .toString()
        .trimmed();
}

QString NextSubNumber(const QString& Prefix, Connection* Db)
{
    return (Db ? *Db : Connection::main())
        .scalar(QStringLiteral("SELECT dbo.fn_NextSubNumber(:p)"), {{QStringLiteral(":p"), Prefix}})
        .toString();
}
