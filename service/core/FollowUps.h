// Follow-up visits (CustomInfo_Hf): what a customer said when called back, for a member or
// for one sales document. A sales visit also marks the document: its grade, time and visitor,
// and bit 64 of InOutFlags (stockflag::FollowedUp). Bit 32 stays the batch split's, so a
// visited sale stays in the reports; the database keeps the not-visited reminder's count
// (ReminderNotVisited) in step with the flag in the same statement.
#pragma once

#include "Workstation.h"
#include "core/Step.h"
#include "db/Connection.h"
#include "lists/ListQuery.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

namespace service {

namespace followuptext {
inline const QString NoGrade = QStringLiteral("请选择回访结果!");
inline const QString Saved = QStringLiteral("保存成功!");
inline const QString Failed = QStringLiteral("保存失败,请重新操作!");
inline const QString Gone = QStringLiteral("该单据已不存在，请刷新后再试！");
inline const QString First = QStringLiteral("已到第一条记录!");
inline const QString Last = QStringLiteral("已到最后一条记录!");
inline const QString NoRight = QStringLiteral("你没有权限回访！");
} // namespace followuptext

// The grades of the service staff, as the editor offers them.
QStringList followUpGrades();

// The editor's two modes: a sales document (0) or a member (any other value).
enum class FollowUpMode { Sales = 0, Member = 1 };
inline FollowUpMode followUpMode(int mode) { return mode == 0 ? FollowUpMode::Sales : FollowUpMode::Member; }

// The check items: praise (lookup list 16), complaints (17), suggestions (18), trimmed, in
// list order.
struct FollowUpItems {
    QStringList praise, complaints, suggestions;
};
FollowUpItems loadFollowUpItems(Connection& db);

// What the editor shows of the visited party.
struct FollowUpSubject {
    bool found = false;
    int memberId = 0;        // the member in force, 0 when none
    QString docNumber;       // sales mode: InOutNo
    // the customer boxes
    QString code, name, sex, phone, address, notes;
    int typeId = 0, departId = 0;
    QDate birth;             // empty before 1901-01-02
    QVariant points, balance;
};
// Sales mode: the document by InOutRecnum (its member's record when it names one, else
// the document's own customer fields); member mode: the member by CustomID.
FollowUpSubject loadFollowUpSubject(Connection& db, FollowUpMode mode, int key);

// The visits the editor lists, newest first: the document's sales visits, or the member's
// visits (member visits and the sales visits of documents naming the member).
ListQuery followUpHistoryQuery(FollowUpMode mode, int key, int memberId);

struct FollowUpVisit {
    FollowUpMode mode = FollowUpMode::Member;
    int key = 0;                 // InOutRecnum or CustomID
    QString grade;               // YewuHuifangResult
    QStringList praise, complaints, suggestions;   // the ticked items, in list order
    QString notes;
    QDateTime date;              // invalid: the server's current time
};

// Refuses without the visit's right (a member visit 301100 "客户回访", a sales visit 701000
// "销售回访": followuptext::NoRight) and without a grade; then, in one transaction, appends
// the visit and, for a sales
// visit, marks the document (grade, server time, operator, bit 64) and writes the log
// ("销售回访", "销售单号：" + number; a member visit "客户回访", "客户回访 客户编号：" + code).
// Throws DbError.
StepResult saveFollowUp(const Workstation& ws, const FollowUpVisit& visit);

// ---------------------------------------------------------------------------- the member list
struct FollowUpMemberFilter {
    QString code, name, phone, address, sex;
    int typeId = 0, departId = 0;
    int status = 1;            // 0 all, 1 正常, 2 停用
    QString grade, notes;      // of the visits
    QDate from, to;            // visit dates
};
// The members within the operator's departments (or without one), by code and name.
ListQuery followUpMemberQuery(const DataScopes& scopes, const FollowUpMemberFilter& f);
// Their member visits (never sales visits), newest first.
ListQuery followUpMemberVisitsQuery(const DataScopes& scopes, const FollowUpMemberFilter& f);

} // namespace service
