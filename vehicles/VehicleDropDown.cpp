#include "VehicleDropDown.h"

#include "Common.h"
#include "DataModule.h"
#include "FixCarAddSelect.h"
#include "FixPmxhSelect.h"
#include "Guarded.h"
#include "db/DataSet.h"
#include "ui/DataGrid.h"
#include "ui/FormKit.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {
constexpr int kDropHeight = 260;
constexpr int kNameColumn = 3;   // 车辆名称 takes up what the width adds
} // namespace

TVehicleDropDown::TVehicleDropDown(VehiclePick kind, int designWidth, QWidget* parent)
    : QFrame(parent, Qt::Popup | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), kind_(kind), designWidth_(designWidth)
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
    LabelNote = kit::named(new QLabel(QStringLiteral("说明：支持车牌号、名称、颜色、排量过滤")), QStringLiteral("LabelNote"));
    box->addWidget(LabelNote);

    ADOQuery1 = new DataSet(this);
    ADOQuery1->setObjectName(QStringLiteral("ADOQuery1"));
    DBGrid1 = kit::named(new DataGrid(this), QStringLiteral("DBGrid1"));
    DBGrid1->setDataSet(ADOQuery1);
    DBGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->addColumn(QStringLiteral("DepartName"), QStringLiteral("部门"), 70);
    DBGrid1->addColumn(QStringLiteral("CarTypeName"), QStringLiteral("车辆类型"), 60);
    DBGrid1->addColumn(QStringLiteral("CarCPH"), QStringLiteral("车牌号"), 70);
    nameWidth_ = kind == VehiclePick::Active ? 80 : 70;
    DBGrid1->addColumn(QStringLiteral("CarName"), QStringLiteral("车辆名称"), nameWidth_);
    DBGrid1->addColumn(QStringLiteral("CarYanse"), QStringLiteral("颜色"), 40);
    DBGrid1->addColumn(QStringLiteral("CarPailiang"), QStringLiteral("排量"), 40);
    DBGrid1->addColumn(QStringLiteral("RanyouTypeName"), QStringLiteral("燃油"), 40);
    if (kind == VehiclePick::Active) {
        DBGrid1->addColumn(QStringLiteral("ZuoweiNumber"), QStringLiteral("座位"), 36);
        DBGrid1->addColumn(QStringLiteral("FadongCode"), QStringLiteral("发动机号"), 70);
        DBGrid1->addColumn(QStringLiteral("ChejiaCode"), QStringLiteral("车架号"), 70);
    }
    box->addWidget(DBGrid1, 1);
    LabelCount = kit::named(new QLabel(QStringLiteral("合计：0条")), QStringLiteral("LabelCount"));
    box->addWidget(LabelCount);

    EditFilter->installEventFilter(this);
    DBGrid1->installEventFilter(this);
    connect(EditFilter, &QLineEdit::textChanged, this, &TVehicleDropDown::requery);
    connect(DBGrid1, &QAbstractItemView::clicked, this, [this](const QModelIndex& i) {
        if (i.isValid()) choose();
    });
}

TVehicleDropDown::~TVehicleDropDown() = default;

void TVehicleDropDown::open(QLineEdit* edit, int width)
{
    edit_ = edit;
    const int w = width < 0 && edit ? edit->width() : std::max(width, 120);
    resize(w, kDropHeight);
    // the filter box and the name column take up what the width adds to the design
    DBGrid1->setColumnWidthAt(kNameColumn, std::max(40, nameWidth_ + w - designWidth_));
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

void TVehicleDropDown::requery()
{
    const ListQuery q = vehiclePickQuery(OperatorScopes(), kind_, EditFilter->text());
    guarded(QString::fromLatin1(metaObject()->className()), QStringLiteral("requery"), QStringLiteral("车辆选择"),
            [&] { ADOQuery1->open(q.sql(), q.params()); }, [&] { ADOQuery1->close(); });
    LabelCount->setText(QStringLiteral("合计：") + QString::number(ADOQuery1->recordCount()) + QStringLiteral("条"));
}

bool TVehicleDropDown::choose()
{
    if (!ADOQuery1->isActive() || ADOQuery1->isEmpty() || ADOQuery1->currentRow() < 0) return false;
    const QString plate = ADOQuery1->asString(QStringLiteral("CarCPH"));
    close();
    if (edit_) {
        edit_->setText(plate);
        edit_->setFocus();
    }
    return true;
}

bool TVehicleDropDown::eventFilter(QObject* watched, QEvent* event)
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

void TVehicleDropDown::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QFrame::keyPressEvent(e);
}

void TVehicleDropDown::hideEvent(QHideEvent* e)
{
    QFrame::hideEvent(e);
    deleteLater();
}

TFixCarAddSelect* ShowVehicleDropDown(QLineEdit* ButtonEdit, int Width)
{
    auto* d = new TFixCarAddSelect(ButtonEdit ? ButtonEdit->window() : nullptr);
    d->open(ButtonEdit, Width);
    return d;
}

TFixPmxhSelect* ShowActiveVehicleDropDown(QLineEdit* ButtonEdit, int Width)
{
    auto* d = new TFixPmxhSelect(ButtonEdit ? ButtonEdit->window() : nullptr);
    d->open(ButtonEdit, Width);
    return d;
}
