/*
 * Gives a record list its add, edit and delete commands and leaves the rules and the database work
 * to virtual methods. A click checks whether it may run, passes a record id to openRecord() or
 * removeRecord(), and ends in requery(), which reads the list again and can return to the row. The
 * id comes from currentId(), where 0 means no row.
 */
#include "RecordCommandList.h"

#include "Guarded.h"
#include "LoginState.h"
#include "docs/LifeCycle.h"
#include "db/DataSet.h"

#include <QAction>

TRecordCommandList::TRecordCommandList(const QString& keyField, QWidget* parent) : TListFormBase(parent), keyField_(keyField)
{
    BtnAdd = addCommand(QStringLiteral("BtnAdd"), QStringLiteral("新增"));
    BtnEdit = addCommand(QStringLiteral("BtnEdit"), QStringLiteral("修改"));
    BtnDel = addCommand(QStringLiteral("BtnDel"), QStringLiteral("删除"));
    connect(BtnAdd, &QAction::triggered, this, &TRecordCommandList::AddClick);
    connect(BtnEdit, &QAction::triggered, this, &TRecordCommandList::EditClick);
    connect(BtnDel, &QAction::triggered, this, &TRecordCommandList::DeleteClick);
}

int TRecordCommandList::currentId() const
{
    if (!ADOQuery1->isActive() || ADOQuery1->isEmpty() || ADOQuery1->currentRow() < 0) return 0;
    return ADOQuery1->asInteger(keyField_);
}

QString TRecordCommandList::currentText(const QString& field) const
{
    return currentId() > 0 ? ADOQuery1->asString(field) : QString();
}

void TRecordCommandList::requery(int keep)
{
    if (!ADOQuery1->isActive()) return;
    // Locating needs a successful refresh; a keep of 0 leaves the position as refresh() set it.
    if (refresh() && keep > 0) ADOQuery1->locate(keyField_, keep);
    if (buttonsAfterRequery_) updateButtons();
}

void TRecordCommandList::AddClick()
{
    if (!mayAdd()) return;
    if (!openRecord(0)) return;
    requery(0);
}

void TRecordCommandList::EditClick()
{
    // The row may have changed since the button was last set, so its state is worked out again
    // before the click counts.
    updateButtons();
    if (!BtnEdit->isEnabled()) return;
    const int id = currentId();
    if (!openRecord(id)) return;
    requery(id);
}

void TRecordCommandList::DeleteClick()
{
    updateButtons();
    if (!BtnDel->isEnabled()) return;
    if (!askQuestion(QStringLiteral("数据删除后不能恢复,是否确定删除?"))) return;
    const int id = currentId();
    // Three outcomes: true for deleted, false for a refusal already shown, and empty when the step
    // failed.
    const std::optional<bool> removed = guardedStep(this, QStringLiteral("DeleteClick"), QStringLiteral("数据删除失败!"), [&] {
        const Result<QString> gone = removeRecord(id);
        if (gone) return true;
        showStep(gone.refusal());
        return false;
    });
    if (!removed) return;   // the failure is shown; the list stays as it was
    if (*removed) showHint(QStringLiteral("删除成功!"));
    // After a refusal the same row is looked up again; after a deletion there is no row to return
    // to.
    requery(*removed ? 0 : id);
}

lifecycle::RowCommands TRecordCommandList::setCommands(const lifecycle::DocKind& kind)
{
    const lifecycle::RowState row = currentId() > 0 ? currentRowState(kind) : lifecycle::RowState();
    const lifecycle::RowCommands c = lifecycle::commands(kind, row, [](Right r) { return HasRight(r); });
    BtnAdd->setEnabled(HasRight(kind.rights.add));
    BtnEdit->setEnabled(c.edit);
    BtnDel->setEnabled(c.remove);
    return c;
}
