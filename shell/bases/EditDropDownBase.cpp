/*
 * Runs a one-use popup list under a line edit. open() copies the edit's text into the filter and
 * queries; each later change of the filter queries again with the derived class's listQuery(). A
 * click or Enter leads to choose(), which writes the row's value back into the edit. Hiding the
 * popup, by whatever route, schedules its deletion, so the next opening needs a new instance.
 */
#include "EditDropDownBase.h"

#include "Guarded.h"
#include "db/DataSet.h"
#include "ui/DataGrid.h"
#include "ui/FormKit.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace {
constexpr int kDropHeight = 260;
} // namespace

TEditDropDownBase::TEditDropDownBase(const QString& note, const QString& valueField, const QString& what, QWidget* parent)
    : QFrame(parent, Qt::Popup | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), valueField_(valueField), what_(what)
{
    setAttribute(Qt::WA_DeleteOnClose, false);
    setFrameShape(QFrame::Box);
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(2, 2, 2, 2);
    box->setSpacing(2);
    auto* top = new QHBoxLayout;
    EditFilter = kit::named(new QLineEdit, QStringLiteral("EditFilter"));
    kit::addField(top, QStringLiteral("过滤"), EditFilter);
    box->addLayout(top);
    LabelNote = kit::named(new QLabel(note), QStringLiteral("LabelNote"));
    box->addWidget(LabelNote);

    ADOQuery1 = new DataSet(this);
    ADOQuery1->setObjectName(QStringLiteral("ADOQuery1"));
    DBGrid1 = kit::named(new DataGrid(this), QStringLiteral("DBGrid1"));
    DBGrid1->setDataSet(ADOQuery1);
    DBGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    box->addWidget(DBGrid1, 1);
    LabelCount = kit::named(new QLabel(QStringLiteral("合计：0条")), QStringLiteral("LabelCount"));
    box->addWidget(LabelCount);

    // Key presses reach the focused child first, so Down and Enter have to be caught on the
    // children.
    EditFilter->installEventFilter(this);
    DBGrid1->installEventFilter(this);
    connect(EditFilter, &QLineEdit::textChanged, this, &TEditDropDownBase::requery);
    connect(DBGrid1, &QAbstractItemView::clicked, this, [this](const QModelIndex& i) {
        if (i.isValid()) choose();
    });
}

TEditDropDownBase::~TEditDropDownBase() = default;

void TEditDropDownBase::setStretchColumn(int column, int columnWidth, int designWidth)
{
    stretchColumn_ = column;
    stretchWidth_ = columnWidth;
    designWidth_ = designWidth;
}

void TEditDropDownBase::open(QLineEdit* edit, int width)
{
    edit_ = edit;
    // A negative width takes the edit's own width with no lower limit; any other case is raised to
    // at least 120, including a negative width without an edit.
    const int w = width < 0 && edit ? edit->width() : std::max(width, 120);
    resize(w, kDropHeight);
    // With setStretchColumn(3, 110, 450) a width of 520 gives 110 + 520 - 450 = 180; a width of
    // 300 would give -40 and is held at 40.
    if (stretchColumn_ >= 0) DBGrid1->setColumnWidthAt(stretchColumn_, std::max(40, stretchWidth_ + w - designWidth_));
    if (edit) move(edit->mapToGlobal(QPoint(0, edit->height())));
    {
        // Keeps setText() from querying through textChanged, so the requery() below is the one
        // query of an opening, whether or not the text changed.
        const QSignalBlocker quiet(EditFilter);
        EditFilter->setText(edit ? edit->text() : QString());
    }
    requery();
    show();
    activateWindow();
    EditFilter->setFocus();
}

void TEditDropDownBase::requery()
{
    const ListQuery q = listQuery();
    guarded(QString::fromLatin1(metaObject()->className()), QStringLiteral("requery"), what_,
            [&] { ADOQuery1->open(q.sql(), q.params()); }, [&] { ADOQuery1->close(); });
    LabelCount->setText(QStringLiteral("合计：") + QString::number(ADOQuery1->recordCount()) + QStringLiteral("条"));
}

bool TEditDropDownBase::choose()
{
    if (!ADOQuery1->isActive() || ADOQuery1->isEmpty() || ADOQuery1->currentRow() < 0) return false;
    // Read before closing. close() only queues the deletion through hideEvent(), so edit_ can
    // still be used below; as a QPointer it is null once the edit is destroyed.
    const QString value = ADOQuery1->asString(valueField_);
    close();
    if (edit_) {
        edit_->setText(value);
        edit_->setFocus();
    }
    return true;
}

bool TEditDropDownBase::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        if (watched == EditFilter && k->key() == Qt::Key_Down) {
            DBGrid1->setFocus();
            if (ADOQuery1->recordCount() > 0 && ADOQuery1->currentRow() < 0) ADOQuery1->setCurrentRow(0);
            return true;
        }
        // Enter is consumed even when choose() finds no row; the popup then stays open.
        if (watched == DBGrid1 && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)) {
            choose();
            return true;
        }
    }
    return QFrame::eventFilter(watched, event);
}

void TEditDropDownBase::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QFrame::keyPressEvent(e);
}

void TEditDropDownBase::hideEvent(QHideEvent* e)
{
    QFrame::hideEvent(e);
    // Deferred, because choose() may still be running on this object when the popup hides.
    deleteLater();
}
