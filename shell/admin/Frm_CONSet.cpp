/*
 * Shows the system parameters in an editable grid and saves the changed values together. The base
 * form runs the query that listQuery builds from the filter box, and afterRefresh then prepares
 * the data set and fits the last column. Typing in the filter, or clicking a quick word that
 * changes its text, starts this path again. SaveClick hands the data set behind the grid to the
 * save step, so an open cell has to be committed first.
 */
#include "Frm_CONSet.h"

#include "Common.h"
#include "Guarded.h"
#include "LoginState.h"
#include "admin/SysParamSteps.h"
#include "db/DataSet.h"
#include "ui/DataGrid.h"
#include "ui/FormKit.h"

#include <QAction>
#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QResizeEvent>
#include <QToolBar>
#include <QToolButton>

namespace {
const char* const kQuickWords[] = {"销售", "采购", "库房", "送货", "安装", "售后", "生产",
                                   "客户", "打印", "审核", "付款", "收款", "工资", "提醒"};
} // namespace

TFrm_CONSet::TFrm_CONSet(QWidget* parent) : TListFormBase(parent)
{
    setObjectName(QStringLiteral("Frm_CONSet"));
    setCaption(QStringLiteral("配置值"));
    setLogName(QStringLiteral("参数配置值"));
    setExportTitle(QStringLiteral("参数配置值表"));
    // the tool bar of this form: 保存, 刷新, 导出, 退出
    BtnSearch->setVisible(false);
    // The base form's search and column commands are hidden, not removed, so code of the base that
    // uses them still finds them.
    BtnColumnsMenu->setVisible(false);
    BtnSave = addCommand(QStringLiteral("BtnSave"), QStringLiteral("保存"));
    BtnRefresh = addCommand(QStringLiteral("BtnRefresh"), QStringLiteral("刷新"));

    QGridLayout* s = searchLayout();
    EditCx = kit::named(new QLineEdit, QStringLiteral("EditCx"));
    EditCx->setMinimumWidth(160);
    kit::addField(s, 0, 0, QStringLiteral("过滤 → "), EditCx);
    auto* quick = new QHBoxLayout;
    quick->addWidget(new QLabel(QStringLiteral("常用搜索标签 → ")));
    int n = 0;
    for (const char* w : kQuickWords) {
        // The names count from 1, LabQuick1 for the first word up to LabQuick14 for the last.
        auto* b = kit::named(new QToolButton, QStringLiteral("LabQuick%1").arg(++n));
        b->setText(QString::fromUtf8(w));
        b->setAutoRaise(true);
        b->setCursor(Qt::PointingHandCursor);
        quick->addWidget(b);
        QuickLabels << b;
        // Only sets the text; the textChanged connection below does the refresh, so a click and
        // typing take the same path.
        connect(b, &QToolButton::clicked, this, [this, b] { EditCx->setText(b->text()); });
    }
    quick->addStretch();
    s->addLayout(quick, 0, 2);
    s->setColumnStretch(2, 1);

    DBGrid1->setObjectName(QStringLiteral("RzDBGrid1"));
    DBGrid1->addColumn(QStringLiteral("SysID"), QStringLiteral("序号"), 50);
    DBGrid1->addColumn(QStringLiteral("Name"), QStringLiteral("名称"), 200);
    DBGrid1->addColumn(QStringLiteral("ValueInt"), QStringLiteral("配置值"), 80);
    DBGrid1->addColumn(QStringLiteral("Note"), QStringLiteral("备注"), 300);
    DBGrid1->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    ADOQuery1->setEditable(true);
    // the value column: pale yellow, centred, its text in the window's colour when selected
    DBGrid1->setCellStyler([](const DataGrid& grid, int, int column, bool, CellStyle& style) {
        const DataSet* ds = grid.dataSet();
        // The column is found by its field, not by its place in the grid. Other columns keep the
        // style they came with.
        if (!ds || column != ds->fieldIndex(QStringLiteral("ValueInt"))) return;
        style.background = QColor(0xFF, 0xFF, 0xE6);
        style.foreground = QApplication::palette().color(QPalette::WindowText);
        style.alignment = Qt::AlignCenter;
    });

    connect(EditCx, &QLineEdit::textChanged, this, [this] { refresh(); });
    connect(BtnSave, &QAction::triggered, this, [this] { SaveClick(); });
    connect(BtnRefresh, &QAction::triggered, this, [this] { RefreshClick(); });
}

// Reads the filter box at each call, so every refresh uses the text as it stands then.
ListQuery TFrm_CONSet::listQuery() { return sysparams::ParameterList(EditCx->text()); }

void TFrm_CONSet::formShow() { refresh(); }

void TFrm_CONSet::afterRefresh()
{
    // Done after each refresh because the data set has just been filled anew.
    sysparams::PrepareParameterList(*ADOQuery1);
    fitNoteColumn();
}

bool TFrm_CONSet::SaveClick()
{
    if (!HasRight(Right::SystemParameters)) {
        showHint(QStringLiteral("你没有权限进行此操作！"));
        return false;
    }
    if (!entriesTaken()) return false;   // a cell holding what it cannot take is named
    // Moves the value still in an open cell editor into the data set; without it the save would
    // miss the last entry typed.
    DBGrid1->commitEdit();
    if (!guardedStep(QStringLiteral("Unt_CONSet"), QStringLiteral("BtnSaveClick"), QStringLiteral("保存失败!"),
                     QStringLiteral("系统提示"), [&] {
                         // There are three outcomes: a breakdown gives no value and counts as
                         // false, a refusal is shown by showStep, and otherwise the step's own
                         // bool decides. The success hint appears only for true.
                         const Result<bool> saved = sysparams::SaveParameters(Workstation::program(), *ADOQuery1);
                         return saved ? *saved : showStep(saved.refusal());
                     })
             .value_or(false))
        return false;
    showHint(QStringLiteral("保存成功!"));
    return true;
}

void TFrm_CONSet::RefreshClick()
{
    DBGrid1->commitEdit();
    refresh();
}

void TFrm_CONSet::fitNoteColumn()
{
    const int pos = DBGrid1->positionOfField(QStringLiteral("Note"));
    // The note column takes what the grid's width leaves, but at least 60: a width of 900 gives
    // 533, while 400 would give 33 and so becomes 60. A negative position means there is no such
    // column to fit.
    if (pos >= 0) DBGrid1->setColumnWidthAt(pos, std::max(60, DBGrid1->width() - 367));
}

void TFrm_CONSet::resizeEvent(QResizeEvent* e)
{
    // The base goes first, so that the width is measured after it has handled the new size.
    TListFormBase::resizeEvent(e);
    fitNoteColumn();
}
