// A statement of the program as the bare SQL beside it: its parameters written in as literals
// (the benchmarks' own values only: dates, numbers, texts), the longest names first so that
// ":lq1" does not eat ":lq10".
#pragma once

#include "lists/ListQuery.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <algorithm>

inline QByteArray literalStatement(const ListQuery& q)
{
    QString sql = q.sql();
    auto items = q.params().items();
    std::sort(items.begin(), items.end(), [](const auto& a, const auto& b) { return a.first.size() > b.first.size(); });
    for (const auto& [name, v] : items) {
        QString lit;
        if (v.isNull()) lit = QStringLiteral("NULL");
        else if (v.typeId() == QMetaType::QDateTime) lit = QStringLiteral("'%1'::timestamp").arg(v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
        else if (v.typeId() == QMetaType::QDate) lit = QStringLiteral("'%1'::date").arg(v.toDate().toString(Qt::ISODate));
        else if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong) lit = v.toString();
        else lit = QLatin1Char('\'') + v.toString().replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
        sql.replace(name, lit, Qt::CaseInsensitive);
    }
    return sql.toUtf8();
}
