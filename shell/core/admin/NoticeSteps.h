// The steps of "通告设置": the notice the status bar of every workstation scrolls
// (SysSetInfo.TonggaoInfo) and whether the workstations ask their operators for feedback
// (SysSetInfo.Yjtsflag).
#pragma once

#include "core/Step.h"

#include <QString>

struct Workstation;

namespace notice {

// The longest notice the table holds, in characters.
inline constexpr int kMaxNoticeLength = 1000;
inline const QString kNoRight = QStringLiteral("您没有通告设置的权限！");

struct Notice {
    QString text;               // 通告内容
    bool askFeedback = false;   // 征求意见 (Yjtsflag 1)
};

// The notice as the installation holds it now. Throws DbError.
Notice ReadNotice(const Workstation& ws);

// The number of characters of text as the server counts them (code points, not UTF-16 units).
int NoticeLength(const QString& text);

// Refuses without right 103050 (kNoRight) or a notice longer than kMaxNoticeLength
// characters; otherwise writes both fields in one statement (the text trimmed) and logs
// "通告设置". Throws DbError.
StepResult SaveNotice(const Workstation& ws, const Notice& notice);

} // namespace notice
