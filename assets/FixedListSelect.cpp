#include "FixedListSelect.h"

#include "AssetQueries.h"
#include "DataModule.h"
#include "Guarded.h"
#include "db/DataSet.h"
#include "ui/DataGrid.h"
#include "ui/FormKit.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace {
constexpr int kDesignWidth = 450;
constexpr int kDropHeight = 260;
constexpr int kNameColumn = 3;   // 资产名称 takes up what the width adds
constexpr int kNameWidth = 110;
} // namespace

TFixedListSelect::TFixedListSelect(QWidget* parent)
    : QFrame(parent, Qt::Popup | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("FixedListSelect"));
    setFrameShape(QFrame::Box);
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(2, 2, 2, 2);
    box->setSpacing(2);
    auto* top = new QHBoxLayout;
    EditFilter = kit::named(new QLineEdit, QStringLiteral("EditFilter"));
    kit::addField(top, QStringLiteral("过滤"), EditFilter);
    box->addLayout(top);
    LabelNote = kit::named(new QLabel(QStringLiteral("说明：支持资产编号、名称、型号过滤")), QStringLiteral("LabelNote"));
    box->addWidget(LabelNote);

    ADOQuery1 = new DataSet(this);
    ADOQuery1->setObjectName(QStringLiteral("ADOQuery1"));
    DBGrid1 = kit::named(new DataGrid(this), QStringLiteral("DBGrid1"));
    DBGrid1->setDataSet(ADOQuery1);
    DBGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->addColumn(QStringLiteral("DepartName"), QStringLiteral("部门"), 70);
    DBGrid1->addColumn(QStringLiteral("FixClassName"), QStringLiteral("资产类型"), 70);
    DBGrid1->addColumn(QStringLiteral("FixCode"), QStringLiteral("资产编号"), 70);
    DBGrid1->addColumn(QStringLiteral("FixName"), QStringLiteral("资产名称"), kNameWidth);
    DBGrid1->addColumn(QStringLiteral("FixModel"), QStringLiteral("资产型号"), 60);
    DBGrid1->addColumn(QStringLiteral("ShiyongType"), QStringLiteral("使用情况"), 50);
    box->addWidget(DBGrid1, 1);
    LabelCount = kit::named(new QLabel(QStringLiteral("合计：0条")), QStringLiteral("LabelCount"));
    box->addWidget(LabelCount);

    EditFilter->installEventFilter(this);
    DBGrid1->installEventFilter(this);
    connect(EditFilter, &QLineEdit::textChanged, this, &TFixedListSelect::requery);
    connect(DBGrid1, &QAbstractItemView::clicked, this, [this](const QModelIndex& i) {
        if (i.isValid()) choose();
    });
}

TFixedListSelect::~TFixedListSelect() = default;

void TFixedListSelect::open(QLineEdit* edit, int width)
{
    edit_ = edit;
    const int w = width < 0 && edit ? edit->width() : std::max(width, 120);
    resize(w, kDropHeight);
    DBGrid1->setColumnWidthAt(kNameColumn, std::max(40, kNameWidth + w - kDesignWidth));
    if (edit) move(edit->mapToGlobal(QPoint(0, edit->height())));
    {
        const QSignalBlocker quiet(EditFilter);
        EditFilter->setText(edit ? edit->text() : QString());
    }
    requery();
    show();
    activateWindow();
    EditFilter->setFocus();
}

void TFixedListSelect::requery()
{
    const ListQuery q = AssetQueries::assetPick(OperatorScopes(), EditFilter->text());
    guarded(QStringLiteral("TFixedListSelect"), QStringLiteral("requery"), QStringLiteral("资产选择"),
            [&] { ADOQuery1->open(q.sql(), q.params()); }, [&] { ADOQuery1->close(); });
    LabelCount->setText(QStringLiteral("合计：") + QString::number(ADOQuery1->recordCount()) + QStringLiteral("条"));
}

bool TFixedListSelect::choose()
{
    if (!ADOQuery1->isActive() || ADOQuery1->isEmpty() || ADOQuery1->currentRow() < 0) return false;
    const QString code = ADOQuery1->asString(QStringLiteral("FixCode"));
    close();
    if (edit_) {
        edit_->setText(code);
        edit_->setFocus();
    }
    return true;
}

bool TFixedListSelect::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        if (watched == EditFilter && k->key() == Qt::Key_Down) {
            DBGrid1->setFocus();
            if (ADOQuery1->recordCount() > 0 && ADOQuery1->currentRow() < 0) ADOQuery1->setCurrentRow(0);
            return true;
        }
        if (watched == DBGrid1 && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)) {
            choose();
            return true;
        }
    }
    return QFrame::eventFilter(watched, event);
}

void TFixedListSelect::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QFrame::keyPressEvent(e);
}

void TFixedListSelect::hideEvent(QHideEvent* e)
{
    QFrame::hideEvent(e);
    deleteLater();
}

TFixedListSelect* ShowAssetDropDown(QLineEdit* ButtonEdit, int Width)
{
    auto* d = new TFixedListSelect(ButtonEdit ? ButtonEdit->window() : nullptr);
    d->open(ButtonEdit, Width);
    return d;
}
