// The lists "生产报价" and "设计管理": their filters and statements. Neither list has an
// own-records filter or a goods-folder scope; the quotations are limited to the operator's
// departments and customers, the designs to his departments. A quotation or design number
// typed into an order, and the quotation an order's approval books into, is looked up within
// the same scopes (findQuotation, findDesign).
#pragma once

#include "RowScope.h"
#include "Workstation.h"
#include "lists/ListQuery.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace production {

struct QuotationFilter {
    bool dateOn = false;
    int dateColumn = 1;        // quotationDateColumns(): 报价日期 unless chosen otherwise
    QDate from, to;
    int departId = 0;          // 0: any
    int clientId = 0;          // 门    店; 0: any
    int goodsCode = 0;         // the product the code box names; 0: any
    QString notes, number, userName, userTele, userAddress;
    int personRole = 0;        // quotationPersonRoles()
    QString person;            // staff code; empty: anyone
    int state = 0;             // quotationStates()
};

QStringList quotationDateColumns();   // 制单日期, 报价日期, 打印日期, 审核日期
QStringList quotationPersonRoles();   // 报价员, 制单员, 打印员, 审核员
QStringList quotationStates();        // "", 未审核, 已审核, 未打印, 已打印

ListQuery quotationQuery(const QuotationFilter& f, const DataScopes& scopes);

// The scopes each list keeps, on its table's columns.
const ScopeColumns& quotationScopes();   // departments, customers
const ScopeColumns& designScopes();      // departments
// The look-up of a quotation (design) by its number among those its list shows the
// operator; its key is PriceID (DesignID).
TypedLookup quotationLookup();
TypedLookup designLookup();
// The key of the quotation (design) of that number the operator's list shows him; invalid
// when the number is blank or names none in his reach. Throws DbError.
QVariant findQuotation(const Workstation& ws, const QString& number);
QVariant findDesign(const Workstation& ws, const QString& number);

struct DesignFilter {
    bool dateOn = false;
    int dateColumn = 0;        // designDateColumns()
    QDate from, to;
    int departId = 0;
    int goodsCode = 0;
    QString notes, number, drawingNumber, description;
    int personRole = 0;        // designPersonRoles()
    QString person;
};

QStringList designDateColumns();      // 制单日期, 设计日期 (BeginDate)
QStringList designPersonRoles();      // 设计员, 制单员

ListQuery designQuery(const DesignFilter& f, const DataScopes& scopes);

} // namespace production
