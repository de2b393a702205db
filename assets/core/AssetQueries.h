// The statements of the asset lists, each a function of its filter and the operator's
// scopes: the register (by class, by search, all), the asset drop-down, the disposed assets,
// the due lists, the asset query and the two pages of the asset analysis. Every typed value
// is bound; a text box matches anywhere in its column, letter case ignored.
#pragma once

#include "Workstation.h"
#include "lists/ListQuery.h"

#include <QDate>
#include <QString>

namespace AssetQueries {

// 状态: 0 全部, 1 正常 (in service), 2 已减少 (disposed).
enum class AssetState { All = 0, InService = 1, Disposed = 2 };

// ---- the register (资产档案)
// The assets filed directly under the class (disposed ones too), within the departments.
ListQuery registerClass(const DataScopes& scopes, int classId);
struct RegisterFilter {
    QString code, name, model;
    int department = -1;
    AssetState state = AssetState::All;
    bool all = false;   // 查询全部: the state and the scope only
};
ListQuery registerSearch(const DataScopes& scopes, const RegisterFilter& f);

// ---- the asset drop-down: assets in service whose code, name and model written one after
// the other contain the text.
ListQuery assetPick(const DataScopes& scopes, const QString& filter);

// ---- the disposed assets (资产减少)
struct DisposalFilter {
    QString code, name, model, use, note;
    int department = -1, disposalDepartment = -1, method = -1;
};
ListQuery disposedAssets(const DataScopes& scopes, const DisposalFilter& f);

// ---- the due lists: assets in service whose next maintenance (or inspection) is at most
// days ahead, overdue ones included.
enum class DueKind { Maintenance, Inspection };
ListQuery dueAssets(const DataScopes& scopes, DueKind kind, int days);

// ---- the asset query (资产查询)
struct SearchFilter {
    QString code, name, model, note;
    QString use, addType, source, method;   // exact texts of their combos
    int department = -1, disposalDepartment = -1, disposalMethod = -1, classId = 0;
    AssetState state = AssetState::All;
    int changed = 0;   // 0 全部, 1 未变更, 2 已变更
    bool dated = false;
    int dateKind = 0;  // 制单日期, 出厂日期, 购买日期, 减少日期, 需保养日期, 需巡检日期
    QDate from, to;
};
ListQuery searchAssets(const DataScopes& scopes, const SearchFilter& f);

// ---- the asset analysis (资产分析)
struct AnalysisFilter {
    QDate from, to;
    QString code, name, model, note;
    QString use, addType, method, source;
    int department = -1;
    AssetState state = AssetState::All;
};
// 资产汇总: one row per asset (px 0) and the total row (px 1, 部门 "合计").
ListQuery analysisByAsset(const DataScopes& scopes, const AnalysisFilter& f);
// 年月汇总: one row per year and month (px 0) and the total row (px 1, 年 "合计").
ListQuery analysisByMonth(const DataScopes& scopes, const AnalysisFilter& f);

} // namespace AssetQueries
