// Vouchers (代金券): numbered papers worth an amount, valid between two dates and, when
// departments are given (table CashCouponDepart), only there. Issued singly, from a list or
// as a numbered range, or imported from a workbook; voided and restored; deleted while not
// used. Using one is the receipts' step (shell docs/Coupons), which marks it used once only;
// every step here leaves a used voucher as it is.
#pragma once

#include "Workstation.h"
#include "core/Currency.h"
#include "core/Step.h"
#include "lists/ListQuery.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

namespace members {

// The fields the editor (and the import) gives every voucher it writes.
struct VoucherFields {
    QDateTime FabuDate;                // 发布日期
    std::optional<Currency> Moneys;    // 发行金额; nullopt: no valid amount
    int DepartID = 0;                  // 发布部门
    QString JsrMan;                    // 经手人 (staff code)
    QString JsrName;                   // 经手人 as its box shows it
    QString Notes;
    QDate BeginDate, EndDate;
    QList<int> departs;                // 使用范围; none: usable everywhere
};

namespace vouchertext {
inline const QString Caption = QStringLiteral("代金券");
inline const QString NoNumber = QStringLiteral("请输入代金券号!");
inline const QString Duplicate = QStringLiteral("代金券号信息重复!");
inline const QString NoList = QStringLiteral("请输入代金券号,注意一行一个号码!");
inline const QString NoRangeStart = QStringLiteral("请输入号码开始段!");
inline const QString NoRangeEnd = QStringLiteral("请输入号码结束段!");
inline const QString RangeNotWhole = QStringLiteral("号码段必须是整数!");
inline const QString RangeTooLong = QStringLiteral("号码段一次最多发布10000张代金券!");
inline const QString NoAmount = QStringLiteral("请输入发行金额!");
inline const QString BadAmount = QStringLiteral("发行金额必须大于0!");
inline const QString NoPerson = QStringLiteral("请选择经手人!");
inline const QString NoDepartment = QStringLiteral("请选择部门!");
inline const QString BadDates = QStringLiteral("到期日期不能早于开始日期!");
inline const QString Used = QStringLiteral("该代金券已经使用..");
inline const QString Void = QStringLiteral("该代金券已经作废..");
inline const QString NotVoid = QStringLiteral("该代金券没有作废..");
inline const QString Gone = QStringLiteral("该代金券已经删除..");
inline const QString ChangedMeanwhile = QStringLiteral("该代金券在打开后已被其他操作修改，请关闭后重新打开再修改！");
inline const QString Saved = QStringLiteral("保存成功!");
inline const QString Voided = QStringLiteral("作废成功!");
inline const QString Restored = QStringLiteral("反作废成功!");
inline const QString BatchDone = QStringLiteral("批量操作成功!");
inline const QString NoRight = QStringLiteral("您没有此项操作的权限!");
} // namespace vouchertext

// Longest range one issue writes.
constexpr int kMaxVoucherRange = 10000;

// The numbers of a range: every whole number from start to end, zero-padded to the length of
// the trimmed end text and prefixed ("A", "1", "0100" gives A0001 … A0100); none when the end
// is below the start. Refused when a bound is empty or no whole number, or the range too long.
Result<QStringList> voucherRange(const QString& prefix, const QString& start, const QString& end);
// The numbers of the list tab: each trimmed line, blank lines skipped.
QStringList voucherList(const QString& text);

// The editor's checks of the fields (amount, person, department, dates).
StepResult checkVoucherFields(const VoucherFields& f);

// Issues the numbers (right 500801 checked again) in one transaction; numbers that exist
// already (compared without regard to case) are skipped. The 经手人 is kept until the issue
// commits ("经手人“…”已不存在，请重新选择经手人！" when another workstation deleted the person).
// The number issued. Throws DbError.
Result<int> issueVouchers(const Workstation& ws, const QStringList& numbers, const VoucherFields& f);
// Changes a voucher not yet used (right 500802): its number (unique), fields and departments,
// on the locked row, which must still be the version the editor read (seenVersion, xmin;
// ChangedMeanwhile otherwise); the 经手人 is kept as issueVouchers keeps it. Throws DbError.
StepResult changeVoucher(const Workstation& ws, int DjRecnum, const QString& number, const VoucherFields& f,
                         const QString& seenVersion);
// The number is free for a new voucher or for voucher exceptId. Throws DbError.
bool voucherNumberFree(Connection& db, const QString& number, int exceptId = 0);
// The usable departments of a voucher. Throws DbError.
QList<int> voucherDepartments(Connection& db, int DjRecnum);

// Voids (bit 2) a voucher neither used nor void, or restores a void one not used (right
// 500804); the refusal says why not ("该代金券已经使用..", "该代金券已经作废.."). The
// voucher's number when done, for the log. Throws DbError.
Result<QString> voidVoucher(const Workstation& ws, int DjRecnum);
Result<QString> restoreVoucher(const Workstation& ws, int DjRecnum);
// Deletes a voucher not yet used, with its departments (right 500803). Throws DbError.
Result<QString> deleteVoucher(const Workstation& ws, int DjRecnum);

// The batch commands over the listed vouchers, in one transaction, each voucher only where its
// state allows (void: neither used nor void; restore: void and not used; delete: not used,
// right 500805). The numbers changed, each logged. Throws DbError.
enum class VoucherBatch { Void, Restore, Delete };
Result<QStringList> batchVouchers(const Workstation& ws, VoucherBatch what, const QList<int>& ids);

// ---------------------------------------------------------------------------- import
struct VoucherImportRow {
    int sheetRow = 0;
    QString number, amount, begin, end, notes;   // texts as read, trimmed
};
struct VoucherImportResult {
    int added = 0;
    QStringList problems;   // "第N行：" + why the row was left out
};
// Imports the rows as vouchers of the issuing department and person in fields (its dates the
// defaults of rows without dates), in one transaction (right 500801). A row is left out, named
// with its column and reason (the faults of docs/ImportCells.h), when its number is empty,
// exists (stored or on an earlier row) or is too long, its amount is empty, no amount above
// zero, beyond the bound of every amount or carries more than four decimals, a date is no
// date or one the date boxes cannot hold, it ends before it begins, or its note is longer
// than the column holds ("备注超过255个字符"). Throws DbError (nothing imported).
Result<VoucherImportResult> importVouchers(const Workstation& ws, const QVector<VoucherImportRow>& rows,
                                           const VoucherFields& fields);

// ---------------------------------------------------------------------------- list
struct VoucherFilter {
    bool dateOn = true;
    int dateColumn = 0;                // 0 发布日期, 1 使用日期
    QDate from, to;
    int DepartID = 0, SyDepartID = 0;
    QString number, docNumber, notes;
    QString person;                    // staff code
    int state = 0;                     // 全部, 未使用, 已使用, 已作废, 已过期, 未开始
};
// The vouchers with their names, status (DjFlagName), BeginInt and EndInt, within the
// operator's department scope (vouchers without an issuing department included).
ListQuery voucherQuery(const VoucherFilter& f, const DataScopes& scopes);

} // namespace members
