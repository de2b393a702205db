// The answer of a step that has no widgets: done, or refused with the sentence the operator
// reads ("该单已经打印,不能再做修改操作！") and, when the refusal is about one field, the
// object name of the control the form should focus. A refusal changes nothing.
//
// A failure of the database is not a refusal: the step throws DbError, and the form shows
// its own failure message ("数据保存出错！") and writes the error log. Steps never show a
// box; only forms do.
//
// A step that finds or makes something returns it with its answer: Result<T> holds the
// value when the step was done, else the refusal.
//
//   Result<int> r = OrderDocument::findForApproval(kind, number, ws);
//   if (!r) return show(r.refusal());
//   load(*r);
#pragma once

#include <QString>
#include <optional>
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

template <class T>
class Result {
public:
    // done, with its value
    Result(T value) : value_(std::move(value)) {}
    // refused: the refusal must be one (a done StepResult carries no value)
    Result(StepResult refusal) : refusal_(std::move(refusal)) { Q_ASSERT(refusal_.refused()); }
    static Result refuse(QString message, QString focus = QString())
    {
        return Result(StepResult::refuse(std::move(message), std::move(focus)));
    }

    bool ok() const { return value_.has_value(); }
    explicit operator bool() const { return ok(); }
    // The refusal (a done answer when the step was done); also where a step answers only
    // done or refused ("if (StepResult r = lockForSave(…); !r) return r;").
    const StepResult& refusal() const { return refusal_; }
    operator StepResult() const { return refusal_; }
    const QString& message() const { return refusal_.message(); }
    const QString& focus() const { return refusal_.focus(); }

    const T& value() const& { Q_ASSERT(ok()); return *value_; }
    T& value() & { Q_ASSERT(ok()); return *value_; }
    T&& value() && { Q_ASSERT(ok()); return std::move(*value_); }
    const T& operator*() const& { return value(); }
    T& operator*() & { return value(); }
    const T* operator->() const { return &value(); }
    T* operator->() { return &value(); }
    T valueOr(T fallback) const { return value_ ? *value_ : std::move(fallback); }

private:
    std::optional<T> value_;
    StepResult refusal_;
};
