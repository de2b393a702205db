// The forms' guarded run. A handler runs its step, or the read that fills its boxes,
// through guarded(): a database failure is written to the day's error log and shown, and the
// form goes on where it was. The steps never show a box (they throw DbError); this is the
// one place on the forms' side that turns their failure into the log entry and the box.
//
//   guarded(this, "BtnQueryClick", fn)               "数据库操作错误" (WriteErrorLog), logged
//                                                    under the form's class name, the caption
//                                                    as the remark
//   guarded(unit, routine, remark, fn)               the same under a unit and remark of its own
//   guardedStep(this, routine, failText, fn)         the step's own failure sentence in the
//                                                    form's hint caption (ReportStepFailure)
//   guardedStep(unit, routine, failText, caption, fn)
//
// What comes back: for an fn without a value, whether it ran without a failure; for an fn
// with a value, that value, or nothing after a failure (std::optional). So
//   if (!guardedStep(this, …, [&] { return showStep(step()); }).value_or(false)) return;
// leaves the handler after a refusal and after a failure alike.
//
// A last callable, when given, runs after the failure and before the box: what the form
// puts back (a list closed, a button disabled) is in place while the operator reads the
// message. The form's class name and captions are read at the failure; the other texts when
// the run starts.
//
// Only DbError is caught; anything else passes through to the handler's own catch (a
// workbook or report error that says something else). guarded<std::exception>(…) also
// catches the rest, for the places that report every failure of a step the same way.
#pragma once

#include "Common.h"
#include "db/DbError.h"
#include "ui/BaseForm.h"

#include <concepts>
#include <exception>
#include <optional>
#include <type_traits>

namespace guard {

template <class Fn>
using Value = std::remove_cvref_t<std::invoke_result_t<Fn&>>;

// bool for an fn without a value, else its value or nothing
template <class Fn>
using Outcome = std::conditional_t<std::is_void_v<Value<Fn>>, bool, std::optional<Value<Fn>>>;

struct NothingToPutBack {
    void operator()() const {}
};

template <class Caught, class Fn, class PutBack, class Report>
Outcome<Fn> run(Fn& fn, PutBack& putBack, const Report& report)
{
    try {
        if constexpr (std::is_void_v<Value<Fn>>) {
            fn();
            return true;
        } else {
            return Outcome<Fn>(fn());
        }
    } catch (const Caught& e) {
        putBack();
        report(e);
    }
    return Outcome<Fn>();
}

} // namespace guard

template <class Caught = DbError, std::invocable Fn, std::invocable PutBack = guard::NothingToPutBack>
auto guarded(const QString& unit, const QString& routine, const QString& remark, Fn&& fn, PutBack&& putBack = {})
{
    return guard::run<Caught>(fn, putBack, [&](const std::exception& e) { WriteErrorLog(e, unit, routine, remark); });
}

template <class Caught = DbError, std::invocable Fn, std::invocable PutBack = guard::NothingToPutBack>
auto guarded(const BaseForm* form, const QString& routine, Fn&& fn, PutBack&& putBack = {})
{
    return guard::run<Caught>(fn, putBack, [&](const std::exception& e) {
        WriteErrorLog(e, form->formClassName(), routine, form->caption());
    });
}

template <class Caught = DbError, std::invocable Fn, std::invocable PutBack = guard::NothingToPutBack>
auto guardedStep(const QString& unit, const QString& routine, const QString& failText, const QString& caption, Fn&& fn,
                 PutBack&& putBack = {})
{
    return guard::run<Caught>(fn, putBack,
                              [&](const std::exception& e) { ReportStepFailure(e, unit, routine, failText, caption); });
}

template <class Caught = DbError, std::invocable Fn, std::invocable PutBack = guard::NothingToPutBack>
auto guardedStep(const BaseForm* form, const QString& routine, const QString& failText, Fn&& fn, PutBack&& putBack = {})
{
    return guard::run<Caught>(fn, putBack, [&](const std::exception& e) {
        ReportStepFailure(e, form->formClassName(), routine, failText, form->hintCaption());
    });
}
