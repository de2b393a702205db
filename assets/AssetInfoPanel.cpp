/*
 * Shows one asset's record in captioned boxes and keeps derived figures in step while the user
 * edits. The constructor builds the boxes read-only, fillCombos() supplies the dictionary and
 * department items, load() copies a row in and clear() empties the panel. setChangeable() opens a
 * chosen set of boxes, and the same flag lets the text handlers recompute net value, rate and
 * monthly amount. While load() or clear() writes, loading_ silences those handlers. Nothing is
 * written back to the data set here.
 */
#include "AssetInfoPanel.h"

#include "AssetFormKit.h"
#include "AssetPreview.h"
#include "AssetSteps.h"
#include "core/Currency.h"
#include "db/DataSet.h"
#include "lists/ComboFillers.h"
#include "lists/DocumentFilterPanel.h"
#include "lists/ListFormBase.h"
#include "ui/DateEdit.h"
#include "ui/FormKit.h"
#include "ui/MoneyEdit.h"
#include "ui/IdComboBox.h"
#include "ui/MemoEdit.h"

#include <QComboBox>
#include <QLabel>
#include <QGridLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>

// Formats a figure with up to four decimals and drops trailing zeros: "12.5000" becomes "12.5" and
// "100.0000" becomes "100". The loop stops once the point is gone, so the zeros of 100 itself
// stay. Null gives an empty text, which keeps "no value" apart from 0.
QString assetNumberText(const QVariant& v)
{
    if (!v.isValid() || v.isNull()) return QString();
    QString t = Currency::fromVariant(v).toString(4);
    while (t.contains(QLatin1Char('.')) && (t.endsWith(QLatin1Char('0')) || t.endsWith(QLatin1Char('.')))) t.chop(1);
    return t;
}

namespace {

QLineEdit* infoBox(const QString& name) { return kit::named(new QLineEdit, name); }

QComboBox* infoCombo(const QString& name)
{
    auto* c = kit::named(new QComboBox, name);
    // Editable, so a stored text that is no longer in the dictionary can still be shown.
    c->setEditable(true);
    return c;
}

MoneyEdit* figureBox(const QString& name, MoneyEdit::Kind kind = MoneyEdit::Quantity)
{
    auto* e = kit::named(new MoneyEdit(kind), name);
    e->setAllowNegative(false);
    return e;
}

// Dates before 1901-01-02 count as not set, so 1900-01-01 shows as blank, or as today when
// todayWhenEmpty is true.
QString shownDate(const QVariant& v, bool todayWhenEmpty)
{
    const QDate d = v.toDate();
    if (d.isValid() && d >= QDate(1901, 1, 2)) return d.toString(QStringLiteral("yyyy-MM-dd"));
    return todayWhenEmpty ? DateEdit::now().date().toString(QStringLiteral("yyyy-MM-dd")) : QString();
}

// Picks the item that matches the text. Without a match an editable combo shows the text as typed,
// while a fixed one is left with no selection instead of keeping the previous asset's.
void selectText(QComboBox* c, const QString& text)
{
    const int i = c->findText(text);
    if (i >= 0) c->setCurrentIndex(i);
    else if (c->isEditable()) c->setEditText(text);
    else c->setCurrentIndex(-1);
}

} // namespace

AssetInfoPanel::AssetInfoPanel(QWidget* parent) : QGroupBox(QStringLiteral("资产信息>>"), parent)
{
    setObjectName(QStringLiteral("GroupAsset"));
    auto* g = new QGridLayout(this);
    int r = 0;
    // Captures r by reference, so each ++r below moves the following fields to the next grid row.
    auto add = [&](int col, const QString& caption, QWidget* w) { kit::addField(g, r, col, caption, w); };
    add(0, QStringLiteral("资产编号"), FixCode = infoBox(QStringLiteral("FixCode")));
    add(2, QStringLiteral("资产名称"), FixName = infoBox(QStringLiteral("FixName")));
    ++r;
    add(0, QStringLiteral("资产型号"), FixModel = infoBox(QStringLiteral("FixModel")));
    add(2, QStringLiteral("单    位"), FixUnit = infoBox(QStringLiteral("FixUnit")));
    ++r;
    add(0, QStringLiteral("详细参数"), Canshu = infoBox(QStringLiteral("Canshu")));
    add(2, QStringLiteral("资产来源"), FixCome = infoCombo(QStringLiteral("FixCome")));
    ++r;
    DepartID = kit::named(new IdComboBox, QStringLiteral("DepartID"));
    SPDepartID = TListFormBase::searchPickerButton(QStringLiteral("SPDepartID"), QStringLiteral("部门选择"));
    // The field added is the cell holding both combo and button, so the label is pointed at the
    // combo explicitly.
    kit::addField(g, r, 0, QStringLiteral("所属部门"), assetkit::withPicker(DepartID, SPDepartID))->setBuddy(DepartID);
    add(2, QStringLiteral("国标编号"), Biaohao = infoBox(QStringLiteral("Biaohao")));
    ++r;
    add(0, QStringLiteral("生产厂家"), Cangjia = infoBox(QStringLiteral("Cangjia")));
    add(2, QStringLiteral("存放位置"), Baocundifang = infoBox(QStringLiteral("Baocundifang")));
    Baocundifang->setProperty("dbColumn", QStringLiteral("FixedListInfo.Baocundifang"));
    ++r;
    add(0, QStringLiteral("增加方式"), AddType = infoCombo(QStringLiteral("AddType")));
    add(2, QStringLiteral("出厂日期"), OutDate = infoBox(QStringLiteral("OutDate")));
    ++r;
    add(0, QStringLiteral("购买日期"), BuyDate = infoBox(QStringLiteral("BuyDate")));
    add(2, QStringLiteral("登记日期"), InputDate = infoBox(QStringLiteral("InputDate")));
    ++r;
    add(0, QStringLiteral("下次保养"), BaoyangDate = infoBox(QStringLiteral("BaoyangDate")));
    add(2, QStringLiteral("下次巡检"), NextXunjianDate = infoBox(QStringLiteral("NextXunjianDate")));
    ++r;
    add(0, QStringLiteral("使用情况"), ShiyongType = infoCombo(QStringLiteral("ShiyongType")));
    ShiyongType->setProperty("dbColumn", QStringLiteral("FixedListInfo.ShiyongType"));
    ZheOldType = kit::named(new QComboBox, QStringLiteral("ZheOldType"));
    // Gives an asset without a method an item to select, since this combo is not editable.
    ZheOldType->addItem(QString());
    ZheOldType->addItems(AssetSteps::depreciationMethods());
    add(2, QStringLiteral("折旧方式"), ZheOldType);
    ++r;
    add(0, QStringLiteral("资产金额"), SumMoneys = figureBox(QStringLiteral("SumMoneys")));
    add(2, QStringLiteral("已折金额"), YiZheMoneys = figureBox(QStringLiteral("YiZheMoneys")));
    ++r;
    add(0, QStringLiteral("净    值"), SyuMoneys = figureBox(QStringLiteral("SyuMoneys")));
    add(2, QStringLiteral("总折月份"), SumMonth = figureBox(QStringLiteral("SumMonth"), MoneyEdit::Count));
    ++r;
    add(0, QStringLiteral("已折月份"), YiMonth = figureBox(QStringLiteral("YiMonth"), MoneyEdit::Count));
    add(2, QStringLiteral("折旧率(%)"), ZheLv = figureBox(QStringLiteral("ZheLv")));
    ++r;
    add(0, QStringLiteral("总工作量"), WorkValue = figureBox(QStringLiteral("WorkValue")));
    add(2, QStringLiteral("已工作量"), YiWorkValue = figureBox(QStringLiteral("YiWorkValue")));
    ++r;
    add(0, QStringLiteral("月折旧额"), MonthMoneys = figureBox(QStringLiteral("MonthMoneys")));
    add(2, QStringLiteral("工作量值"), WorkMonthValue = figureBox(QStringLiteral("WorkMonthValue")));
    ++r;
    add(0, QStringLiteral("预计残值"), CanzhiMoney = figureBox(QStringLiteral("CanzhiMoney")));
    add(2, QStringLiteral("残值率(%)"), CanzhiLV = figureBox(QStringLiteral("CanzhiLV")));
    ++r;
    Note = kit::named(new MemoEdit, QStringLiteral("Note"));
    Note->setMaximumHeight(60);
    kit::addField(g, r, 0, QStringLiteral("备    注"), Note, 3);

    // textChanged also fires for setText() from code, hence the loading_ test. The order matters:
    // monthly() reads the rate that rate() has just written to ZheLv.
    connect(SumMoneys, &QLineEdit::textChanged, this, [this] {
        if (!changeable_ || loading_) return;
        net();
        rate();
        monthly();
    });
    for (QLineEdit* e : {SumMonth, CanzhiMoney})
        connect(e, &QLineEdit::textChanged, this, [this] {
            if (!changeable_ || loading_) return;
            rate();
            monthly();
        });
    // The residual rate enters the monthly amount but not the depreciation rate, so rate() is not
    // needed.
    connect(CanzhiLV, &QLineEdit::textChanged, this, [this] {
        if (changeable_ && !loading_) monthly();
    });
    connect(SPDepartID, &QToolButton::clicked, this, [this] { masterpick::department(DepartID); });
    // Has to come last, because it touches the boxes created above.
    setChangeable(false);
}

// Not called by the constructor: until the owner calls it these combos have no items. ZheOldType
// is filled at construction and is not part of it.
void AssetInfoPanel::fillCombos()
{
    FillComboFromDictionary(FixCome, 27, DictionaryMode::Values);
    FillComboFromDictionary(AddType, 26, DictionaryMode::Values);
    FillComboFromDictionary(ShiyongType, 28, DictionaryMode::Values);
    FillComboByKind(DepartID, ComboKind::Departments);
}

// Switches between viewing and changing. Apart from the boxes in the open list, line edits stay
// read-only in both modes, so identity fields such as code and name cannot be altered here.
void AssetInfoPanel::setChangeable(bool on)
{
    changeable_ = on;
    // 净值 is the cost less the depreciation the asset holds, worked out by the save: shown only
    const QList<QLineEdit*> open{Baocundifang, SumMoneys, SumMonth, ZheLv, WorkValue, YiWorkValue, WorkMonthValue,
                                 CanzhiMoney, CanzhiLV};
    for (QLineEdit* e : findChildren<QLineEdit*>()) {
        // An editable combo contains a line edit of its own, which findChildren() also returns. It
        // is skipped because combos are switched by setEnabled() below.
        if (e->parentWidget() && qobject_cast<QComboBox*>(e->parentWidget())) continue;
        e->setReadOnly(!(on && open.contains(e)));
    }
    MonthMoneys->setReadOnly(true);
    Note->setReadOnly(!on);
    for (QComboBox* c : {FixCome, AddType}) c->setEnabled(false);
    for (QComboBox* c : {ShiyongType, ZheOldType}) c->setEnabled(on);
    DepartID->setEnabled(on);
    SPDepartID->setEnabled(on);
    // These dates are read-only in either mode; while changing they are also greyed out.
    BuyDate->setEnabled(!on);
    InputDate->setEnabled(!on);
}

// Fills the panel from the current row of the data set. loading_ is held throughout, as on a
// changeable panel the handlers would otherwise calculate with a mix of this asset's figures and
// the previous one's.
void AssetInfoPanel::load(const DataSet& a)
{
    loading_ = true;
    auto text = [&](const char* f) { return a.asString(QString::fromLatin1(f)); };
    auto number = [&](const char* f) { return assetNumberText(a.value(QString::fromLatin1(f))); };
    FixCode->setText(text("FixCode"));
    FixName->setText(text("FixName"));
    FixModel->setText(text("FixModel"));
    FixUnit->setText(text("FixUnit"));
    Canshu->setText(text("Canshu"));
    selectText(FixCome, text("FixCome"));
    // A null department is passed as -1 instead of being read as a number.
    DepartID->selectId(a.isNull(QStringLiteral("DepartID")) ? -1 : a.asInteger(QStringLiteral("DepartID")));
    Biaohao->setText(text("Biaohao"));
    Cangjia->setText(text("Cangjia"));
    Baocundifang->setText(text("Baocundifang"));
    selectText(AddType, text("AddType"));
    OutDate->setText(shownDate(a.value(QStringLiteral("OutDate")), false));
    // Purchase and registration dates fall back to today when unset; the other dates stay blank.
    BuyDate->setText(shownDate(a.value(QStringLiteral("BuyDate")), true));
    InputDate->setText(shownDate(a.value(QStringLiteral("InputDate")), true));
    BaoyangDate->setText(shownDate(a.value(QStringLiteral("BaoyangDate")), false));
    NextXunjianDate->setText(shownDate(a.value(QStringLiteral("NextXunjianDate")), false));
    selectText(ShiyongType, text("ShiyongType"));
    selectText(ZheOldType, text("ZheOldType"));
    SumMoneys->setText(number("SumMoneys"));
    YiZheMoneys->setText(number("YiZheMoneys"));
    // The stored net value is shown as it is. net() is not called here, so it changes only once
    // the cost is edited.
    SyuMoneys->setText(number("SyuMoneys"));
    SumMonth->setText(number("SumMonth"));
    YiMonth->setText(number("YiMonth"));
    WorkValue->setText(number("WorkValue"));
    YiWorkValue->setText(number("YiWorkValue"));
    WorkMonthValue->setText(number("WorkMonthValue"));
    CanzhiMoney->setText(number("CanzhiMoney"));
    CanzhiLV->setText(number("CanzhiLV"));
    Note->setPlainText(text("Note"));
    // as the card: the rate and the monthly amount follow the months and the residual rate
    rate();
    // ZheLv and MonthMoneys are the two figures not read from the row, so they need this
    // calculation even on a read-only panel.
    monthly();
    loading_ = false;
}

void AssetInfoPanel::clear()
{
    // Without this flag, emptying a box on a changeable panel could write a new result into one
    // already cleared.
    loading_ = true;
    for (QLineEdit* e : findChildren<QLineEdit*>()) {
        if (e->parentWidget() && qobject_cast<QComboBox*>(e->parentWidget())) continue;
        e->clear();
    }
    // ZheOldType lands on its empty item; the editable combos end up with an empty text.
    for (QComboBox* c : {FixCome, AddType, ShiyongType, ZheOldType}) selectText(c, QString());
    DepartID->setCurrentIndex(-1);
    Note->clear();
    loading_ = false;
}

// These three work on the texts in the boxes, so they follow unsaved input. No handler in this
// panel listens to the boxes they write, so an update cannot set off another round.
void AssetInfoPanel::net() { SyuMoneys->setText(AssetPreview::netValue(SumMoneys->text(), YiZheMoneys->text())); }
void AssetInfoPanel::rate() { ZheLv->setText(AssetPreview::monthRate(SumMonth->text())); }
void AssetInfoPanel::monthly()
{
    MonthMoneys->setText(AssetPreview::monthAmount(SumMoneys->text(), ZheLv->text(), CanzhiLV->text()));
}
