/*
 * Edits one quality or safety check record together with the results of its check items. kind_
 * decides which fields exist, which texts are shown and how items are found: quality items come
 * from the folder of the chosen goods, safety items need no goods. setEntry() must come before the
 * form is shown; newRecord() or recordLoaded() then fills goods_, order_, folder_ and the item
 * rows. On saving, validate() checks the input, beforeWrite() locks the rows involved, and
 * writeRecord() stores the record, its number and its results. PrintCheckRecord() prints by
 * document number.
 */
#include "QualitySafetyRecordEditor.h"

#include "KeptRows.h"

#include "Common.h"
#include "DataModule.h"
#include "Guarded.h"
#include "Launchers.h"
#include "LoginState.h"
#include "MasterPickers.h"
#include "SelectGoods.h"
#include "db/DataSet.h"
#include "lists/ComboFillers.h"
#include "print/DocumentPrint.h"
#include "print/Report.h"
#include "ui/CodeLookupEdit.h"
#include "ui/DataGrid.h"
#include "ui/DateEdit.h"
#include "ui/FieldBinder.h"
#include "ui/FormKit.h"
#include "ui/MoneyEdit.h"
#include "ui/IdComboBox.h"
#include "ui/PickerField.h"
#include "ui/MemoEdit.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QToolButton>

using production::CheckKind;

const QString TQualitySafetyRecordEditor::OrderPicker = QStringLiteral("SelectProductionOrder");

namespace {

// The order picker's mode: approved orders, production and outsourcing alike.
constexpr int kApprovedOrders = 2;
// Lookup list of the inspection types.
constexpr int kInspectionTypes = 33;

// 选择通过 / 选择未通过: pale yellow, with the mark 8 pixels from the left edge when set.
class ResultMarkDelegate : public QStyledItemDelegate {
public:
    ResultMarkDelegate(QObject* parent, bool pass) : QStyledItemDelegate(parent), pass_(pass) {}
    // Paints the whole cell itself and does not call the base class, so neither the cell's number
    // nor the selection colour appears. Any value other than 0 counts as set. The painter is saved
    // and restored because the changed pen would otherwise carry over to the cells painted next.
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        p->save();
        p->fillRect(option.rect, QColor(255, 255, 230));
        if (index.data(Qt::EditRole).toInt() != 0) {
            p->setPen(pass_ ? QColor(0, 128, 0) : QColor(192, 0, 0));
            p->drawText(option.rect.adjusted(8, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                        pass_ ? QStringLiteral("\u2714") : QStringLiteral("\u2718"));
        }
        p->restore();
    }

private:
    // True draws the green tick, false the red cross.
    bool pass_;
};

// Quantity box for the sampled and the passed number; neither can be negative.
MoneyEdit* figureBox(const QString& name)
{
    auto* e = kit::named(new MoneyEdit(MoneyEdit::Quantity), name);
    e->setAllowNegative(false);
    return e;
}

} // namespace

TQualitySafetyRecordEditor::TQualitySafetyRecordEditor(CheckKind kind, QWidget* parent) : TRecordEditorBase(parent), kind_(kind)
{
    const bool quality = kind == CheckKind::Quality;
    const production::CheckRecordInfo& k = production::checkRecord(kind);
    setCaption(k.caption);
    setHintCaption(QStringLiteral("提示"));
    setTable(QStringLiteral("Made_FuzhuInfo"), QStringLiteral("FuRecNum"));
    // beforeWrite hands the version read to production::lockRecordForChange, which compares it in the kind's words
    setVersionCheck(VersionCheck::ByStep);
    setSaveMessages(QStringLiteral("保存成功!"), QStringLiteral("保存失败,请重新操作!"));
    setModifyRight(k.edit);

    const QString verb = quality ? QStringLiteral("检查") : QStringLiteral("巡检");
    QGridLayout* g = fieldsLayout();
    Danhao = kit::named(new QLineEdit, QStringLiteral("Danhao"));
    showOnly(Danhao);   // given by the first save, never typed
    Danhao->setFocusPolicy(Qt::NoFocus);
    Fields->add(g, 0, 0, QStringLiteral("单据编号"), Danhao, QStringLiteral("Danhao"));
    DanDate = Fields->add(g, 0, 2, QStringLiteral("制单日期"), kit::named(new DateTimeEdit, QStringLiteral("DanDate")), QStringLiteral("DanDate"));

    GoodsCode = kit::named(new CodeLookupEdit, QStringLiteral("GoodsCode"));
    // Both sides are lowered, so a goods number typed as ab12 finds AB12. The query must return
    // GoodsCode, because the found handler reads it from the row.
    GoodsCode->setLookup(QStringLiteral("SELECT GoodsCode, SelfCode FROM GoodsInfoList WHERE lower(SelfCode) = lower(:code)"));
    GoodsCode->pickAction()->setObjectName(QStringLiteral("BtnSelectGoods"));
    GoodsCode->pickAction()->setToolTip(QStringLiteral("商品选择"));
    // The empty field name leaves this box out of the record's fields: it shows the goods number,
    // while writeRecord() stores the internal code held in goods_.
    Fields->add(g, 1, 0, QStringLiteral("商品编号"), GoodsCode, QString());
    GoodsName = kit::named(new QLineEdit, QStringLiteral("GoodsName"));
    showOnly(GoodsName);   // the name of the goods the number finds
    GoodsName->setFocusPolicy(Qt::NoFocus);
    Fields->add(g, 1, 2, QStringLiteral("商品名称"), GoodsName, QString());

    BeginDate = Fields->add(g, 2, 0, verb + QStringLiteral("日期"), kit::named(new DateTimeEdit, QStringLiteral("BeginDate")),
                            QStringLiteral("BeginDate"));
    EndDate = Fields->add(g, 2, 2, QStringLiteral("结束日期"), kit::named(new DateEdit, QStringLiteral("EndDate")), QStringLiteral("EndDate"));
    DanLianxiName = Fields->add(g, 3, 0, verb + QStringLiteral("人员"), kit::named(new QLineEdit, QStringLiteral("DanLianxiName")),
                                QStringLiteral("DanLianxiName"));
    ChuliMan = Fields->add(g, 3, 2, QStringLiteral("负 责 人"), kit::named(new QLineEdit, QStringLiteral("ChuliMan")), QStringLiteral("ChuliMan"));

    InfoCode = kit::named(new QLineEdit, QStringLiteral("InfoCode"));
    SPInfoCode = kit::pickerButton(QStringLiteral("SPInfoCode"), QStringLiteral("选择生产单"));
    kit::addField(g, 4, 0, QStringLiteral("生产单号"), kit::withPicker(InfoCode, SPInfoCode))->setBuddy(InfoCode);
    InfoCode->setAccessibleName(QStringLiteral("生产单号"));
    Fields->bind(InfoCode, QStringLiteral("InfoCode"));
    Fields->lockAlso(SPInfoCode);
    // One of the two groups of boxes is created, depending on the kind. Shared code therefore
    // tests RanyouType for null before it uses the combo; new shared code that touches a box of
    // either group needs the same kind of test.
    if (quality) {
        CheckNumber = Fields->add(g, 4, 2, QStringLiteral("抽检数量"), figureBox(QStringLiteral("CheckNumber")), QStringLiteral("CheckNumber"));
        HegeNumber = Fields->add(g, 5, 0, QStringLiteral("合格数量"), figureBox(QStringLiteral("HegeNumber")), QStringLiteral("HegeNumber"));
    } else {
        RanyouType = kit::named(new IdComboBox, QStringLiteral("RanyouType"));   // only the list's entries
        Fields->addCombo(g, 4, 2, QStringLiteral("巡检类型"), RanyouType, QStringLiteral("RanyouType"), ComboValue::Id);
        NextDate = Fields->add(g, 5, 0, QStringLiteral("下次巡检"), kit::named(new DateEdit, QStringLiteral("NextDate")), QStringLiteral("NextDate"));
    }
    ChuliResult = Fields->add(g, 5, 2, verb + QStringLiteral("结果"), kit::named(new QLineEdit, QStringLiteral("ChuliResult")),
                              QStringLiteral("ChuliResult"));
    FuNotes = Fields->add(g, 6, 0, verb + QStringLiteral("说明"), kit::named(new QLineEdit, QStringLiteral("FuNotes")), QStringLiteral("FuNotes"), 3);

    DepartID = kit::typedCombo(QStringLiteral("DepartID"));
    SPDepartID = kit::pickerButton(QStringLiteral("SPDepartID"), QStringLiteral("选择部门"));
    kit::addField(g, 7, 0, QStringLiteral("部    门"), kit::withPicker(DepartID, SPDepartID))->setBuddy(DepartID);
    DepartID->setAccessibleName(QStringLiteral("部门"));
    Fields->bindCombo(DepartID, QStringLiteral("DepartID"), ComboValue::Id);
    Fields->lockAlso(SPDepartID);
    JsMan = kit::typedCombo(QStringLiteral("JsMan"));
    SPJsMan = kit::pickerButton(QStringLiteral("SPJsMan"), QStringLiteral("选择经办人"));
    kit::addField(g, 7, 2, QStringLiteral("经 办 人"), kit::withPicker(JsMan, SPJsMan))->setBuddy(JsMan);
    JsMan->setAccessibleName(QStringLiteral("经办人"));
    // The handler has no bound field. writeRecord() takes the code from the combo and falls back
    // to the operator, so the box and its picker are handed over for locking by themselves.
    Fields->lockAlso(JsMan);
    Fields->lockAlso(SPJsMan);
    Notes = kit::named(new MemoEdit, QStringLiteral("Notes"));
    Notes->setFixedHeight(50);
    Fields->add(g, 8, 0, QStringLiteral("备    注"), Notes, QStringLiteral("Notes"), 3);

    // ---- the check items
    Items = new DataSet(this);
    Items->setObjectName(QStringLiteral("Items"));
    DBGridItems = kit::named(new DataGrid, QStringLiteral("DBGridItems"));
    DBGridItems->setAccessibleName(verb + QStringLiteral("项目"));
    // Clicks on the marks use the grid's row number as the dataset's row number, so the two orders
    // must stay the same.
    DBGridItems->setTitleClickSorts(false);
    DBGridItems->setDataSet(Items);
    const QString itemWord = quality ? QStringLiteral("质检") : QStringLiteral("巡检");
    DBGridItems->addColumn(QStringLiteral("TypeName"), itemWord + QStringLiteral("大类"), 100);
    DBGridItems->addColumn(QStringLiteral("MinTypeName"), itemWord + QStringLiteral("小类"), 100);
    if (quality) {
        DBGridItems->addColumn(QStringLiteral("BeginValue"), QStringLiteral("指标下限"), 60);
        DBGridItems->addColumn(QStringLiteral("EndValue"), QStringLiteral("指标上限"), 60);
        DBGridItems->addColumn(QStringLiteral("CheckValue"), QStringLiteral("检查值"), 60);
    }
    DBGridItems->addColumn(QStringLiteral("Notes"), QStringLiteral("参数说明"), 120);
    DBGridItems->addColumn(QStringLiteral("SuccessName"), QStringLiteral("通过标题"), 60);
    DBGridItems->addColumn(QStringLiteral("PassMark"), QStringLiteral("选择通过"), 60);
    DBGridItems->addColumn(QStringLiteral("ErrorName"), QStringLiteral("未通过标题"), 60);
    DBGridItems->addColumn(QStringLiteral("FailMark"), QStringLiteral("选择未通过"), 60);
    DBGridItems->addColumn(QStringLiteral("ResultNote"), quality ? QStringLiteral("检查意见") : QStringLiteral("检验意见"), 150);
    g->addWidget(DBGridItems, 9, 0, 1, 4);
    g->setRowStretch(9, 1);
    // The grid shows Items directly, so a column index is also a field index and can be compared
    // with fieldIndex(). A click on a mark column changes the result; clicks elsewhere do nothing
    // here, and a read-only form ignores them all.
    connect(DBGridItems, &QAbstractItemView::clicked, this, [this](const QModelIndex& i) {
        if (!i.isValid() || isReadOnly()) return;
        if (i.column() == Items->fieldIndex(QStringLiteral("PassMark"))) toggleResult(i.row(), 1);
        if (i.column() == Items->fieldIndex(QStringLiteral("FailMark"))) toggleResult(i.row(), 2);
    });
    // Raised by typing in a cell and also by code that sets values, which is why loadItems()
    // clears the flag once more after it has filled the marks.
    connect(Items, &QAbstractItemModel::dataChanged, this, [this] { itemsTouched_ = true; });

    btnSave = addSaveButton(QStringLiteral("btnSave"), QStringLiteral("保存"), AfterSave::Close);
    btnSavePrint = kit::button(QStringLiteral("btnSavePrint"), QStringLiteral("保存打印"), this);
    buttonBar()->addWidget(btnSavePrint);
    Fields->lockAlso(btnSavePrint);
    btnClose = addCloseButton(QStringLiteral("btnClose"), QStringLiteral("关闭"));

    connect(GoodsCode, &CodeLookupEdit::pickRequested, this, &TQualitySafetyRecordEditor::pickGoods);
    kit::onDoubleClick(GoodsCode, this, [this] {
        if (!GoodsCode->isReadOnly()) pickGoods();
    });
    // setGoods() with true reloads the items and so discards the results entered on screen. That
    // is wanted when the goods differ; looking up the same number again merely refreshes the
    // boxes.
    connect(GoodsCode, &CodeLookupEdit::found, this, [this] {
        const int code = GoodsCode->row().asInteger(QStringLiteral("GoodsCode"));
        if (code != goods_) setGoods(code, true);
        else setGoods(code, false);   // the same goods: what is marked stays
    });
    connect(GoodsCode, &CodeLookupEdit::notFound, this, [this] {
        showHint(QStringLiteral("请重新输入，你输入的信息不存在.."));
        setGoods(goods_, false);   // the goods chosen before stays
    });
    connect(SPInfoCode, &QToolButton::clicked, this, &TQualitySafetyRecordEditor::pickOrder);
    kit::onDoubleClick(InfoCode, this, [this] {
        if (!InfoCode->isReadOnly() && SPInfoCode->isEnabled()) pickOrder();
    });
    // QLineEdit emits this on Enter and when focus leaves, so findOrder() can run several times
    // for one number and has to cope with that.
    connect(InfoCode, &QLineEdit::editingFinished, this, &TQualitySafetyRecordEditor::findOrder);
    connect(SPDepartID, &QToolButton::clicked, this, [this] { SelectDepartment(DepartID); });
    connect(SPJsMan, &QToolButton::clicked, this, [this] { SelectStaff(JsMan, -1, -1); });
    connect(btnSavePrint, &QPushButton::clicked, this, &TQualitySafetyRecordEditor::savePrint);
    resize(760, 620);
}

// A key of 0 or less opens a new record and ignores the mode. Otherwise the mode picks the rights
// to edit: (7, 1) views record 7, while (7, 0) or (7, 2) modifies it. The caption is the kind's
// own caption with the matching word added.
void TQualitySafetyRecordEditor::setEntry(int fuRecNum, int mode)
{
    const QString caption = production::checkRecord(kind_).caption;
    if (fuRecNum <= 0) {
        setMode(EditMode::New);
        setCaption(caption + QStringLiteral("添加"));
        return;
    }
    setRecordKey(fuRecNum);
    setMode(mode == 1 ? EditMode::View : EditMode::Modify);
    setCaption(caption + (mode == 1 ? QStringLiteral("查看") : QStringLiteral("修改")));
}

// The combos are filled and emptied before the base call, because newRecord() and recordLoaded()
// select entries in them and would find nothing in an empty list. The button states come after the
// base call, so that they have the last word: printing needs an editable form and the kind's print
// right.
void TQualitySafetyRecordEditor::formShow()
{
    guarded(this, QStringLiteral("FormShow"), [&] {
        FillComboByKind(DepartID, ComboKind::Departments);
        FillStaffCombo(JsMan, StaffRole::Any);
    });
    if (RanyouType) FillComboFromDictionary(RanyouType, kInspectionTypes, DictionaryMode::Values);
    DepartID->setCurrentIndex(-1);
    JsMan->setCurrentIndex(-1);
    if (RanyouType) RanyouType->setCurrentIndex(-1);
    TRecordEditorBase::formShow();
    const bool ro = isReadOnly();
    Items->setEditable(!ro);
    btnSavePrint->setEnabled(!ro && HasRight(production::checkRecord(kind_).printRight));
    // the order is picked only through the order list; without it the number is typed
    SPInfoCode->setEnabled(!ro && HasLauncher(OrderPicker));
}

// Reads the item rows for the current record and folder, adds the two mark columns and derives
// them from ResultFlag. It replaces what the grid held, including results not yet saved. For
// quality without a folder Items stays closed, and judged() then returns an empty list.
void TQualitySafetyRecordEditor::loadItems()
{
    itemsTouched_ = false;
    Items->close();
    if (kind_ == CheckKind::Quality && folder_ <= 0) return;   // no items apply: saved without results
    guarded(this, QStringLiteral("loadItems"), [&] {
        Items->open(production::recordItemsSql(kind_), production::recordItemsParams(kind_, recordId(), folder_));
        Items->addCalculatedField(QStringLiteral("PassMark"), FieldType::Integer);
        Items->addCalculatedField(QStringLiteral("FailMark"), FieldType::Integer);
        // Typing is open for the measured value and the remark alone. The marks are read-only as
        // well, so a result can change only through toggleResult(), which keeps ResultFlag and
        // both marks in step.
        for (int i = 0; i < Items->fieldCount(); ++i) {
            const QString name = Items->field(i).name;
            Items->field(i).readOnly = name.compare(QLatin1String("CheckValue"), Qt::CaseInsensitive) != 0
                && name.compare(QLatin1String("ResultNote"), Qt::CaseInsensitive) != 0;
        }
        for (int r = 0; r < Items->recordCount(); ++r) {
            // ResultFlag 1 means passed, 2 means failed, and an empty field reads as 0, not
            // judged. A stored 2 thus gives PassMark 0 and FailMark 1.
            const int flag = Items->value(r, QStringLiteral("ResultFlag")).toInt();
            Items->setValue(r, QStringLiteral("PassMark"), flag == 1 ? 1 : 0);
            Items->setValue(r, QStringLiteral("FailMark"), flag == 2 ? 1 : 0);
        }
        Items->setEditable(!isReadOnly());
        // The delegates are set after the query is open and the calculated fields are added, since
        // the field indexes are not known earlier. A view does not take ownership of a delegate,
        // so the grid is passed as the parent that deletes them.
        DBGridItems->setItemDelegateForColumn(Items->fieldIndex(QStringLiteral("PassMark")), new ResultMarkDelegate(DBGridItems, true));
        DBGridItems->setItemDelegateForColumn(Items->fieldIndex(QStringLiteral("FailMark")), new ResultMarkDelegate(DBGridItems, false));
    });
    // Filling the marks above raised dataChanged and set the flag; loading does not count as a
    // change by the user.
    itemsTouched_ = false;
}

// Clicking the mark already set takes it back, clicking the other one switches over, so both can
// never be set at once. With ResultFlag 1, flag 1 gives 0, stored as an empty value, and clears
// both marks; flag 2 gives 2, clears the pass mark and sets the fail mark.
void TQualitySafetyRecordEditor::toggleResult(int row, int flag)
{
    if (!Items->isActive() || row < 0 || row >= Items->recordCount()) return;
    const int now = Items->value(row, QStringLiteral("ResultFlag")).toInt();
    const int next = now == flag ? 0 : flag;
    Items->setValue(row, QStringLiteral("ResultFlag"), next == 0 ? QVariant() : QVariant(next));
    Items->setValue(row, QStringLiteral("PassMark"), next == 1 ? 1 : 0);
    Items->setValue(row, QStringLiteral("FailMark"), next == 2 ? 1 : 0);
    itemsTouched_ = true;
}

// Makes goodsCode the chosen goods, shows its number and name, and for quality finds the folder
// whose items apply. A code of 0 empties the boxes and the quality folder. With reloadItems false
// the caller either keeps the rows on screen or calls loadItems() itself. For safety the items do
// not depend on the goods and are never reloaded here.
void TQualitySafetyRecordEditor::setGoods(int goodsCode, bool reloadItems)
{
    goods_ = goodsCode;
    GoodsCode->clear();
    GoodsName->clear();
    if (goodsCode > 0) {
        guarded(this, QStringLiteral("setGoods"), [&] {
            DataSet g(Connection::main());
            g.open(QStringLiteral("SELECT SelfCode, GoodsName, Model, Style FROM GoodsInfoList WHERE GoodsCode = :g"),
                   {{QStringLiteral(":g"), goodsCode}});
            // This return leaves just the lambda: goods_ keeps the code, the boxes stay empty, and
            // the reload below still runs when asked for.
            if (g.isEmpty()) return;
            GoodsCode->showFound(g.asString(QStringLiteral("SelfCode")));
            GoodsName->setText(g.asString(QStringLiteral("GoodsName")) + g.asString(QStringLiteral("Model")) + g.asString(QStringLiteral("Style")));
            if (kind_ == CheckKind::Quality) folder_ = production::qualityFolderOf(goodsCode);
        });
    } else if (kind_ == CheckKind::Quality) {
        folder_ = 0;
    }
    if (reloadItems && kind_ == CheckKind::Quality) loadItems();
}

// The picked number goes through the same lookup as a typed one, so the found and notFound
// handlers above decide what happens to the goods and the items.
void TQualitySafetyRecordEditor::pickGoods()
{
    const QString code = SelectGoods(this);
    if (code.isEmpty()) return;
    GoodsCode->setText(code);
    GoodsCode->lookUp();
}

// An empty answer leaves the order as it was. The launcher is tested here again because
// CallLauncher must not be reached without a registered picker.
void TQualitySafetyRecordEditor::pickOrder()
{
    if (isReadOnly() || !HasLauncher(OrderPicker)) return;
    const QString number = CallLauncher(OrderPicker, {kApprovedOrders}).toString().trimmed();
    if (number.isEmpty()) return;
    takeOrderNumber(number);
}

// QLineEdit::setText does not emit editingFinished, so the lookup has to be started by hand.
void TQualitySafetyRecordEditor::takeOrderNumber(const QString& number)
{
    InfoCode->setText(number.trimmed());
    findOrder();
}

// Resolves the typed number to an approved order and remembers both its key and the number it
// belongs to. After a failed or unsuccessful lookup the earlier pair stays, but it no longer
// matches the text in the box, so validate() and writeRecord() do not take it for the new number.
void TQualitySafetyRecordEditor::findOrder()
{
    const QString number = InfoCode->text().trimmed();
    if (number.isEmpty()) {
        order_ = 0;   // emptying the box drops the order
        orderNumber_.clear();
        return;
    }
    // The number is already resolved. Without this stop each loss of focus would query again, and
    // for quality would reload the items and drop the results entered.
    if (order_ > 0 && number == orderNumber_) return;
    // Two levels of optional: the outer one is empty when the guarded step failed, the inner one
    // when the step ran but found no approved order. The message below belongs to the second case
    // alone.
    const std::optional<std::optional<production::ApprovedOrder>> found =
        guarded(this, QStringLiteral("findOrder"), [&] { return production::findApprovedOrder(number, Workstation::program()); });
    if (!found) return;
    if (!*found) {
        ShowMessage(QStringLiteral("该单号不存在或未审核！"), QStringLiteral("系统提示"), MsgIcon::Information, MsgButtons::Ok, this);
        return;
    }
    order_ = (*found)->scRecNum;
    orderNumber_ = number;
    // a quality record checks the order's product
    if (kind_ == CheckKind::Quality && (*found)->goodsCode > 0) setGoods((*found)->goodsCode, true);
}

// Starts a blank record with the server's time in both date boxes and the operator and his
// department preselected. folder_ is cleared here because setGoods(0) clears it for quality only.
// Passing false there avoids loading the items twice, since loadItems() follows for both kinds.
void TQualitySafetyRecordEditor::newRecord()
{
    const QDateTime now = GetServerDateTime();
    DanDate->setDateTime(now);
    BeginDate->setDateTime(now);
    order_ = 0;
    orderNumber_.clear();
    loadedHandler_.clear();
    loadedHandlerText_.clear();
    SelectComboByCode(JsMan, DM_data ? DM_data->OperatorID : QString());
    DepartID->selectId(DM_data ? DM_data->OperatorDepartID : -1);
    if (RanyouType) RanyouType->setCurrentIndex(-1);
    folder_ = 0;
    setGoods(0, false);
    loadItems();   // safety: every item; quality: none until the goods is known
}

// Rebuilds the state kept beside the bound fields from the record just read. orderNumber_ is taken
// over even when ScRecNum is empty, because validate() needs it to recognise an unchanged old
// number. setGoods() must run before loadItems(), as it supplies the quality folder; it is told
// not to reload, since it would do so for quality alone.
void TQualitySafetyRecordEditor::recordLoaded()
{
    order_ = Record->isNull(QStringLiteral("ScRecNum")) ? 0 : Record->asInteger(QStringLiteral("ScRecNum"));
    orderNumber_ = Record->asString(QStringLiteral("InfoCode"));
    if (Record->asInteger(QStringLiteral("DepartID")) == 0) DepartID->setCurrentIndex(-1);
    if (RanyouType && Record->isNull(QStringLiteral("RanyouType"))) RanyouType->setCurrentIndex(-1);
    loadedHandler_ = Record->asString(QStringLiteral("JsMan"));
    // a handler the combo does not list is shown by name, and kept while the box shows him
    ShowStoredStaff(JsMan, loadedHandler_);
    loadedHandlerText_ = JsMan->currentText();
    setGoods(Record->asInteger(QStringLiteral("GoodsCode")), false);
    loadItems();
}

// Gathers the input and leaves the decision to checkRecordInput(). The order counts as found when
// the text still equals the number that was resolved. A record loaded with number A1 and no order
// key passes as long as the box says A1; changed to A2, it needs a successful lookup. Quality has
// no inspection type and passes -1.
StepResult TQualitySafetyRecordEditor::validate()
{
    production::CheckRecordInput in;
    in.orderText = InfoCode->text();
    in.orderFound = order_ > 0 && orderNumber_ == InfoCode->text().trimmed();
    // a record saved before with a number of no order keeps it as it was
    if (!in.orderFound && mode() != EditMode::New && !orderNumber_.isEmpty() && orderNumber_ == InfoCode->text().trimmed())
        in.orderFound = true;
    in.inspectionType = RanyouType ? RanyouType->currentId() : -1;
    in.inspector = DanLianxiName->text();
    in.handlerText = JsMan->currentText();
    in.departText = DepartID->currentText();
    return production::checkRecordInput(kind_, in);
}

// Each step runs only if the one before succeeded, and the first refusal is returned to stop the
// save. The record itself comes first, with key 0 for a new one, then the goods, the handler and
// the judged items.
StepResult TQualitySafetyRecordEditor::beforeWrite()
{
    // the list's rights, checked again by the step, whoever opened the editor
    if (StepResult r = production::lockRecordForChange(kind_, mode() == EditMode::New ? 0 : recordId(), Workstation::program(), shownState(),
                                                        HeaderValues::ofRecord(*Record));
        !r)
        return r;
    // the goods, the handler and the items judged stay while the record and its results name them
    if (StepResult r = keepRow(Connection::main(), KeptRow::goods(), goods_, QStringLiteral("商品"), GoodsCode->text(), QStringLiteral("GoodsCode"));
        !r)
        return r;
    if (StepResult r = keepRowByCode(Connection::main(), KeptRow::staff(), GetComboCode(JsMan), QStringLiteral("经办人"),
                                     JsMan->currentText().trimmed(), QStringLiteral("JsMan"));
        !r)
        return r;
    return production::keepJudgedItems(kind_, judged());
}

// Values without a bound box are set before the base writes the record. The number and the results
// come after it, because both need the FuRecNum of the written row, which a new record does not
// have earlier.
void TQualitySafetyRecordEditor::writeRecord()
{
    const QString operatorId = DM_data ? DM_data->OperatorID : QString();
    Record->setValue(QStringLiteral("DanjuType"), production::checkRecord(kind_).danjuType);
    Record->setValue(QStringLiteral("GoodsCode"), goods_ > 0 ? QVariant(goods_) : QVariant());
    const QString number = InfoCode->text().trimmed();
    // The order key is stored only while the box still shows the number it was found for;
    // otherwise the field is emptied, so that text and key cannot name different orders.
    Record->setValue(QStringLiteral("ScRecNum"), !number.isEmpty() && order_ > 0 && number == orderNumber_ ? QVariant(order_) : QVariant());
    QString handler = GetComboCode(JsMan);   // the chosen handler, or the stored one the box still shows
    if (handler.isEmpty()) handler = operatorId;
    Record->setValue(QStringLiteral("JsMan"), handler);
    Record->setValue(QStringLiteral("InputMan"), operatorId);
    TRecordEditorBase::writeRecord();
    const int id = Record->asInteger(QStringLiteral("FuRecNum"));
    // A number is assigned once, on the first save, and later saves keep it. It is put into the
    // box as well as the record, because savePrint() prints by the text in the box.
    if (Record->asString(QStringLiteral("Danhao")).isEmpty()) {
        const QString assigned = production::assignRecordNumber(kind_, id);
        Record->setValue(Record->currentRow(), QStringLiteral("Danhao"), assigned);
        Danhao->setText(assigned);
    }
    production::writeRecordResults(kind_, id, judged());
}

// Collects one result for each item row, including rows not judged, which carry flag 0.
// beforeWrite() and writeRecord() both call it, so the items kept and the results written come
// from the same rows.
QVector<production::CheckResult> TQualitySafetyRecordEditor::judged() const
{
    QVector<production::CheckResult> results;
    if (Items->isActive()) {
        for (int r = 0; r < Items->recordCount(); ++r) {
            production::CheckResult c;
            c.checkId = Items->value(r, QStringLiteral("CheckID")).toInt();
            c.flag = Items->value(r, QStringLiteral("ResultFlag")).toInt();
            c.note = Items->value(r, QStringLiteral("ResultNote")).toString();
            const QString sub = Items->value(r, QStringLiteral("MinTypeName")).toString().trimmed();
            // The name joins both category levels: A with sub-category B gives A/B, and A without
            // one gives just A.
            c.itemName = Items->value(r, QStringLiteral("TypeName")).toString().trimmed() + (sub.isEmpty() ? QString() : QLatin1Char('/') + sub);
            const QVariant v = Items->value(r, QStringLiteral("CheckValue"));
            // The cell may hold text or a number. Text is trimmed and parsed; other types are
            // converted directly, and an empty or invalid value leaves c.value untouched.
            if (v.metaType() == QMetaType::fromType<QString>())
                c.value = Currency::parse(v.toString().trimmed());   // empty or no number: no value
            else if (v.isValid() && !v.isNull())
                c.value = Currency::fromVariant(v);
            results << c;
        }
    }
    return results;
}

// After a save that leaves the form open, the stored handler may be the operator put in by
// writeRecord() for an empty box. With no entry selected the combo is therefore set again from the
// record.
void TQualitySafetyRecordEditor::recordSaved(AfterSave)
{
    loadedHandler_ = Record->asString(QStringLiteral("JsMan"));
    if (JsMan->currentIndex() < 0) ShowStoredStaff(JsMan, loadedHandler_);
    loadedHandlerText_ = JsMan->currentText();
    itemsTouched_ = false;
}

// Saves with the form kept open, because the document number is read from its box afterwards. Once
// saved, the form closes whether or not printing worked; the result tells about the printing
// alone.
bool TQualitySafetyRecordEditor::savePrint()
{
    const production::CheckRecordInfo& k = production::checkRecord(kind_);
    if (isReadOnly() || !HasRight(k.printRight)) return false;
    if (!save(AfterSave::Stay)) return false;   // a save that failed or was refused prints nothing
    const bool printed = PrintCheckRecord(kind_, Danhao->text(), this);
    close();
    return printed;
}

// Prints the document with the given number in the layout of its kind. An empty number returns
// false without a message; database and report errors are shown on the form and also give false.
// form must not be null, since both error paths use it.
bool PrintCheckRecord(CheckKind kind, const QString& number, BaseForm* form)
{
    if (number.trimmed().isEmpty()) return false;
    try {
        return PrintDocument(number.trimmed(), production::checkRecord(kind).print, 0, QString(), form);
    } catch (const DbError& e) {
        ReportStepFailure(e, form->formClassName(), QStringLiteral("Print"), QStringLiteral("打印出错！"), form->hintCaption());
    } catch (const report::ReportError& e) {
        form->showHint(e.message());
    }
    return false;
}
