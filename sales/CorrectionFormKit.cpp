/*
 * Builds the widgets shared by forms that look up a sales document by number and then save a
 * change to it, and the frame that ties them together. Enter, the query action and the document
 * picker all end in the virtual lookUp(), and the save action ends in saveLoaded(); the derived
 * form supplies both. The frame only disables the save action, so the derived form has to enable
 * it once a document is loaded. The functions in the namespace keep no state and can be called in
 * any order while a form lays itself out.
 */
#include "CorrectionFormKit.h"

#include "DataModule.h"
#include "Launchers.h"
#include "db/DataSet.h"
#include "lists/ComboFillers.h"
#include "ui/DataGrid.h"
#include "ui/FormKit.h"
#include "ui/IdComboBox.h"

#include <QAction>
#include <QColor>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace correction {

// The label and the box are made without a parent; adding them to the bar gives them their owner.
// The picker action belongs to the box, and picker may be null if the caller does not need it.
QLineEdit* numberBox(QToolBar* bar, QAction** picker)
{
    auto* label = new QLabel(QStringLiteral("销售单号 → "));
    auto* box = kit::named(new QLineEdit, QStringLiteral("InOutNoCode"));
    box->setMaximumWidth(180);
    label->setBuddy(box);
    QAction* a = box->addAction(box->style()->standardIcon(QStyle::SP_FileDialogContentsView), QLineEdit::TrailingPosition);
    a->setObjectName(QStringLiteral("InOutNoCodeButton"));
    a->setText(QStringLiteral("选择销售单"));
    bar->addWidget(label);
    bar->addWidget(box);
    if (picker) *picker = a;
    return box;
}

IdComboBox* comboField(QGridLayout* grid, int row, int col, const QString& caption, const QString& name, bool staff,
                       const QString& pickerName, std::function<void()> pick)
{
    auto* c = kit::named(new IdComboBox, name);
    c->setEditable(true);
    // Typed text stays text and is not added to the list as a new entry.
    c->setInsertPolicy(QComboBox::NoInsert);
    kit::addField(grid, row, col, caption, c);
    if (staff) InstallStaffComboCheck(c);
    // The button depends on pickerName alone; without a pick function it is placed but has nothing
    // connected.
    if (!pickerName.isEmpty()) {
        auto* b = kit::named(new QToolButton, pickerName);
        // Captions are padded with blanks to line up, so these are taken out for the tooltip: "门
        // 店" gives "选择门店".
        const QString what = QStringLiteral("选择") + caption.simplified().remove(QLatin1Char(' '));
        b->setText(QStringLiteral("…"));
        b->setAccessibleName(what);
        b->setToolTip(what);
        // The button takes no focus, so using it does not count as leaving the combo, which is
        // when a staff code is checked.
        b->setFocusPolicy(Qt::NoFocus);
        grid->addWidget(b, row, col + 2);
        // The combo's state is asked at the click, so disabling the combo is enough to stop its
        // picker. With the combo as context the connection also ends when the combo goes.
        if (pick) QObject::connect(b, &QToolButton::clicked, c, [c, pick] { if (c->isEnabled()) pick(); });
    }
    return c;
}

// A title is settled in three steps, the later one winning: the field name itself, the shared
// caption, then the caller's caption. Names match regardless of case, so "amount" is titled 数量
// unless captions says otherwise.
void lineColumns(DataGrid* grid, const QStringList& fields, const QList<std::pair<QString, QString>>& captions)
{
    static const std::pair<const char*, const char*> shared[] = {
        {"SelfCode", "商品编号"}, {"ChucangCode", "出厂编码"}, {"GoodsName", "商品名称"}, {"Model", "型号"},
        {"Style", "规格"},       {"Unit", "单位"},           {"GoodsState", "状态"},     {"Amount", "数量"},
        {"OldSalePrice", "原价"}, {"Discount", "折扣"},       {"SalePrice", "价格"},      {"Moneys", "金额"},
        {"Notes", "说明"},
    };
    for (const QString& f : fields) {
        QString title = f;
        for (const auto& [field, caption] : shared)
            if (f.compare(QLatin1String(field), Qt::CaseInsensitive) == 0) title = QString::fromUtf8(caption);
        for (const auto& [field, caption] : captions)
            if (f.compare(field, Qt::CaseInsensitive) == 0) title = caption;
        const int width = f == QLatin1String("GoodsName") || f == QLatin1String("Notes") ? 140 : 80;
        grid->addColumn(f, title, width);
    }
}

void moneyFormats(DataSet& lines, const QStringList& fields)
{
    // Falls back to two decimals when there is no data module to ask for the mask.
    const QString mask = DM_data ? DM_data->MoneyMask : QStringLiteral("#0.00");
    for (const QString& f : fields)
        if (lines.hasField(f)) lines.setDisplayFormat(f, mask);
}

void paintEditable(DataGrid* grid, const QStringList& fields)
{
    // The field names are captured by value because the grid calls the styler long after this
    // function has returned.
    grid->setCellStyler([fields](const DataGrid& g, int, int column, bool selected, CellStyle& style) {
        const DataSet* ds = g.dataSet();
        // Cells may be painted with no data behind them, and the column is used as an index into
        // the data set's fields, so both are checked first.
        if (!ds || ds->isEmpty() || column < 0 || column >= ds->fieldCount()) return;
        if (!fields.contains(ds->field(column).name, Qt::CaseInsensitive)) return;
        style.background = QColor(0xFF, 0xFF, 0xE6);
        // The yellow also replaces the background of a selected cell, where the usual light
        // selection text would be hard to read.
        if (selected) style.foreground = g.palette().color(QPalette::WindowText);
    });
}

QLabel* statusPane(QStatusBar* bar, const QString& name, int width)
{
    auto* l = kit::named(new QLabel, name);
    l->setMinimumWidth(width);
    bar->addWidget(l);
    return l;
}

} // namespace correction

namespace {
// The sales-document picker of the sales query.
const QString kDocumentPicker = QStringLiteral("SelectSalesDocument");
} // namespace

// Creates the bar and wires its signals. The lambdas call the pure virtual functions only when a
// signal arrives, by which time the derived form is complete.
TSaleLookupForm::TSaleLookupForm(const QString& saveCaption, int pickerMode, QWidget* parent)
    : BaseForm(parent), pickerMode_(pickerMode)
{
    root_ = new QVBoxLayout(this);
    root_->setContentsMargins(0, 0, 0, 0);
    root_->setSpacing(0);
    RzToolbar1 = kit::named(new QToolBar(this), QStringLiteral("RzToolbar1"));
    RzToolbar1->setToolButtonStyle(Qt::ToolButtonTextOnly);
    root_->addWidget(RzToolbar1);
    InOutNoCode = correction::numberBox(RzToolbar1, &InOutNoCodeButton);
    RzToolButton3 = RzToolbar1->addAction(QStringLiteral("查询"));
    RzToolButton3->setObjectName(QStringLiteral("RzToolButton3"));
    RzToolbar1->addSeparator();
    BtnSave = RzToolbar1->addAction(saveCaption);
    BtnSave->setObjectName(QStringLiteral("BtnSave"));
    BtnSave->setEnabled(false);
    RzToolButton4 = RzToolbar1->addAction(QStringLiteral("退出"));
    RzToolButton4->setObjectName(QStringLiteral("RzToolButton4"));

    connect(InOutNoCode, &QLineEdit::returnPressed, this, [this] { lookUp(InOutNoCode->text()); });
    connect(RzToolButton3, &QAction::triggered, this, [this] { lookUp(InOutNoCode->text()); });
    connect(InOutNoCodeButton, &QAction::triggered, this, &TSaleLookupForm::pick);
    // The result is dropped here, so saveLoaded() has to tell the user about a failure itself.
    connect(BtnSave, &QAction::triggered, this, [this] { saveLoaded(); });
    connect(RzToolButton4, &QAction::triggered, this, [this] { close(); });
    InOutNoCode->installEventFilter(this);
}

void TSaleLookupForm::formShow()
{
    // Asked on showing rather than on construction, so a picker registered in between is still
    // offered.
    InOutNoCodeButton->setEnabled(HasLauncher(kDocumentPicker));
}

bool TSaleLookupForm::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == InOutNoCode && e->type() == QEvent::MouseButtonDblClick) {
        pick();
        // The double click is used up here, so the box does not also select the word under the
        // mouse.
        return true;
    }
    return BaseForm::eventFilter(watched, e);
}

// Also reached by double click, which the disabled button does not stop, hence the launcher check.
// An empty answer leaves the box and the loaded document alone. Setting the text does not act like
// Enter, so lookUp() is called explicitly.
void TSaleLookupForm::pick()
{
    if (!HasLauncher(kDocumentPicker)) return;
    const QString no = CallLauncher(kDocumentPicker, {pickerMode_}).toString().trimmed();
    if (no.isEmpty()) return;
    InOutNoCode->setText(no);
    lookUp(no);
}
