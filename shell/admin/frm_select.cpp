/*
 * Lets the operator pick one line from a list built out of the caller's statement. PickFromList
 * creates the form, has Fill run the statement, shows the form only if there are lines, and copies
 * the two halves of the line that TakeLine split off. The caller's strings are written only when a
 * line was taken.
 */
#include "admin/frm_select.h"

#include "Common.h"
#include "db/DataSet.h"
#include "ui/FormKit.h"
#include "ui/Modal.h"

#include <QDialog>
#include <QKeyEvent>
#include <QListWidget>
#include <QVBoxLayout>

Tfrm_select::Tfrm_select(QWidget* parent) : BaseForm(parent)
{
    setObjectName(QStringLiteral("Tfrm_select"));
    setCaption(QStringLiteral("选择"));
    setLogVisits(false);
    auto* root = new QVBoxLayout(this);
    ListBox1 = kit::named(new QListWidget, QStringLiteral("ListBox1"));
    ListBox1->setAccessibleName(QStringLiteral("选择"));
    root->addWidget(ListBox1);
    // The list box receives the keys while it has the focus, so they are caught there before it
    // handles them itself.
    ListBox1->installEventFilter(this);
    connect(ListBox1, &QListWidget::itemDoubleClicked, this, [this] { TakeLine(); });
    resize(260, 360);
}

bool Tfrm_select::Fill(const QString& PickSQL, const QString& PickCodeField, const QString& PickNameField)
{
    DataSet q;
    try {
        q.open(PickSQL);
    } catch (const DbError& e) {
        AppendErrorLog(e, QStringLiteral("ufrm_select"), QStringLiteral("Refresh"), QStringLiteral("显示！"));
        return false;
    }
    ListBox1->clear();
    for (int r = 0; r < q.recordCount(); ++r)
        ListBox1->addItem(q.value(r, PickNameField).toString().trimmed() + QLatin1Char(' ')
                          + q.value(r, PickCodeField).toString().trimmed());
    return ListBox1->count() > 0;
}

void Tfrm_select::TakeLine()
{
    const QListWidgetItem* item = ListBox1->currentItem();
    if (!item || !item->isSelected()) return;
    const QString line = item->text();
    // The first blank splits the line: "Sales 007" gives the head "Sales" and the tail " 007",
    // blank included. A name with a blank inside is split there too: "North Sales 007" gives
    // "North" and " Sales 007".
    const int blank = line.indexOf(QLatin1Char(' '));
    PickedHead = (blank < 0 ? line : line.left(blank)).trimmed();
    PickedTail = blank < 0 ? QString() : line.mid(blank);
    closeWithResult(QDialog::Accepted);
}

bool Tfrm_select::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ListBox1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
            TakeLine();
            // Taken even when TakeLine found no selected line, so the key does nothing further.
            return true;
        }
    }
    return BaseForm::eventFilter(watched, event);
}

bool PickFromList(const QString& PickSQL, const QString& PickCodeField, const QString& PickNameField, QString* PickedHead,
                  QString* PickedTail)
{
    auto* f = new Tfrm_select;
    if (!f->Fill(PickSQL, PickCodeField, PickNameField)) {
        // Not handed to ShowFormModal yet, so the form is deleted here.
        delete f;
        return false;
    }
    QString head, tail;
    // The texts are copied while the form is closing; nothing reads f after ShowFormModal has
    // returned.
    QObject::connect(f, &BaseForm::formClosed, f, [f, &head, &tail] {
        head = f->PickedHead;
        tail = f->PickedTail;
    });
    const bool taken = ShowFormModal(f) == QDialog::Accepted;
    if (taken) {
        if (PickedHead) *PickedHead = head;
        if (PickedTail) *PickedTail = tail;
    }
    return taken;
}
