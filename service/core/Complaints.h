// Complaints (Tscl): who complained, about which document and which member of staff, and how
// the complaint was handled. A complaint is unhandled while ChuliDate is empty; once handled
// it is neither changed nor deleted. Its number (numbering kind 28) is taken inside the save's
// transaction and never changes afterwards.
#pragma once

#include "Workstation.h"
#include "core/Currency.h"
#include "core/Step.h"
#include "db/Connection.h"
#include "lists/ListQuery.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <optional>

namespace service {

namespace complainttext {
inline const QString NoMan = QStringLiteral("请输入投诉人！");
inline const QString NoTel = QStringLiteral("请输入投诉电话！");
inline const QString NoAccused = QStringLiteral("被投诉人不能为空!");
inline const QString NoContent = QStringLiteral("投诉内容不能为空!");
inline const QString NoMeasure = QStringLiteral("处理方式不能为空!");
inline const QString Saved = QStringLiteral("保存成功!");
inline const QString Failed = QStringLiteral("保存失败,请重新操作!");
inline const QString PrintFailed = QStringLiteral("打印出现错误，请检查原因！");
inline const QString Handled = QStringLiteral("该投诉已处理，不能修改或删除！");
inline const QString Gone = QStringLiteral("该投诉已不存在，请刷新后再试！");
inline const QString ChangedMeanwhile = QStringLiteral("该投诉在打开后已被其他操作修改，请关闭后重新打开再修改！");
inline const QString Menu = QStringLiteral("投诉处理");
// without the step's right (the list disables its buttons)
inline const QString NoRightAddEdit = QStringLiteral("你没有权限新增或修改投诉！");
inline const QString NoRightHandle = QStringLiteral("你没有权限处罚！");
inline const QString NoRightPrint = QStringLiteral("你没有权限打印！");
inline const QString NoRightDelete = QStringLiteral("你没有权限删除！");
} // namespace complainttext

// The measures: the editor's names (罚款 …) and the list's (处罚 …), by ChuliFangan.
QString measureName(int measure, bool list);

// The editor's modes: a new complaint, a change of an unhandled one, its handling.
enum class ComplaintMode { Add, Modify, Handle };

struct ComplaintInput {
    ComplaintMode mode = ComplaintMode::Add;
    int TsRecnum = 0;            // 0 for a new complaint
    QString FixCode, TsMan, TsTel, TsNote;
    QDateTime TsDate;
    QString ZDMan;               // empty: the operator
    QString BToushuMan;          // a listed staff member's code
    int DepartID = 0;            // 0: none
    QString ChuliMan;            // empty: not handled now
    QDateTime ChuliDate;         // invalid: the server's current time
    int ChuliFangan = -1;        // -1 none
    std::optional<Currency> ChuliMoney;
    QString ChuliNote;
    // the persons as their boxes show them
    QString ZDManName, BToushuManName, ChuliManName;
    // an existing complaint's version (xmin) as the editor read it
    QString version;
};

// The editor's checks in their order, each naming the box to focus; handling an existing
// complaint checks only the handling.
StepResult checkComplaint(const ComplaintInput& in);

struct SavedComplaint {
    int TsRecnum = 0;
    QString Tscode;
};
// In one transaction: a new complaint is added and numbered (kind 28; the record number when
// the numbering gives none); a change or handling locks the row and refuses one that is gone,
// already handled or no longer the version the editor read (ChangedMeanwhile); handling
// keeps the complaint as entered (only its department may change). Handling fields are
// written only when a handler is chosen. A text longer than its column is refused by its
// box ("投 诉 人超过50个字符"); the persons the boxes name (制单人, 被投诉人, 处理人; handling:
// 处理人) are kept until the save commits, refused by the box's name when one was deleted
// meanwhile. Adding and changing need right 300601, handling right 300604 (NoRightAddEdit,
// NoRightHandle). Throws DbError.
Result<SavedComplaint> saveComplaint(const Workstation& ws, const ComplaintInput& in);

// Raises the print counters of the complaint (printer, count, time) and logs the print;
// refused without right 300603. Throws DbError.
StepResult markComplaintPrinted(const Workstation& ws, int TsRecnum);

// Deletes an unhandled complaint (refused once handled or gone, and without right 300602)
// and logs it. Throws DbError.
StepResult deleteComplaint(const Workstation& ws, int TsRecnum);

struct ComplaintFilter {
    bool dateOn = false;
    int dateColumn = 0;          // 0 投诉日期, 1 打印日期, 2 处理日期
    QDate from, to;
    QString TsMan, ChuliNote, TsNote, Tscode, FixCode, TsTel;
    int measure = -1;            // ChuliFangan, -1 any
    int printed = 0;             // 0 any, 1 未打印, 2 已打印
    int handled = 0;             // 0 any, 1 未处理, 2 已处理
    QString accused, maker, handler;   // staff codes
    int departId = 0;
};
// The complaints with their names and states, newest first. No data scope applies.
ListQuery complaintListQuery(const ComplaintFilter& f);

} // namespace service
