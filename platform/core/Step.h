// The answer of a step that has no widgets: done, or refused with the sentence the operator
// reads ("该单已经打印,不能再做修改操作！") and, when the refusal is about one field, the
// object name of the control the form should focus. A refusal changes nothing.
//
// A failure of the database is not a refusal: the step throws DbError, and the form shows
// its own failure message ("数据保存出错！") and writes the error log. Steps never show a
// box; only forms do.
#pragma once

#include <QString>
#include <utility>

class StepResult {
public:
    StepResult() = default;
    static StepResult done() { return {}; }
    static StepResult refuse(QString message, QString focus = QString())
    {
        StepResult r;
        r.message_ = std::move(message);
        r.focus_ = std::move(focus);
        r.refused_ = true;
        return r;
    }

    bool ok() const { return !refused_; }
    bool refused() const { return refused_; }
    explicit operator bool() const { return ok(); }
    const QString& message() const { return message_; }
    const QString& focus() const { return focus_; }

private:
    QString message_, focus_;
    bool refused_ = false;
};
