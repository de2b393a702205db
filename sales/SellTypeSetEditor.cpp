/*
 * Edits one SellTypeSet row, with boxes that depend on the class handed to the constructor.
 * Loading a row or starting a new one fills the boxes and ends in markLoaded(), whose snapshot
 * extraModified() later compares with the boxes. For a save, validate(), beforeWrite() and
 * writeRecord() take a fresh entry() from the boxes and pass it to settings_. The goods id lives
 * in goods_, apart from the text of the goods box, and is therefore read through goodsCode(). The
 * owner has to be set before a save, since entry() copies it.
 */
#include "SellTypeSetEditor.h"
#include "core/SiteClock.h"

#include "SelectGoods.h"

#include "Common.h"
#include "DataModule.h"
#include "GoodsTypeFM.h"
#include "Guarded.h"
#include "bases/TreeDropDown.h"
#include "core/Currency.h"
#include "db/Connection.h"
#include "db/DataSet.h"
#include "ui/CodeLookupEdit.h"
#include "ui/DateEdit.h"
#include "ui/FieldBinder.h"
#include "ui/FormKit.h"
#include "ui/Messages.h"
#include "ui/MoneyEdit.h"

#include <QAction>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>

using namespace sales;

namespace {

DateEdit* periodPicker(const QString& name)
{
    // shows the day; the value keeps the time of day it was given (DateEdit::moment)
    return kit::named(new DateEdit, name);
}

// The moment a new row starts at: the site's clock, to the second.
QDateTime now()
{
    // Takes off the milliseconds: 10:15:30.456 becomes 10:15:30.000.
    const QDateTime t = site::now();
    return t.addMSecs(-t.time().msec());
}

} // namespace

// A box the class does not have is never created and its pointer stays null, so the other methods
// test the pointer and not the class. The goods, folder and period boxes are placed without a
// column name, unlike those given to Fields->add; their values reach the record through entry(),
// and their changes are noticed by extraModified().
TSellTypeSetEditor::TSellTypeSetEditor(SellTypeClass cls, QWidget* parent)
    : TRecordEditorBase(parent), cls_(cls), settings_(cls, Workstation::program())
{
    const SellTypeClassInfo& info = SellTypeInfo(cls);
    setCaption(info.caption);
    setTable(QStringLiteral("SellTypeSet"), QStringLiteral("SetID"));
    // the editor's boxes carry the caption "提示", as the shared information box does
    setHintCaption(QStringLiteral("提示"));
    setSaveMessages(selltext::Saved, selltext::SaveFailed);

    QGridLayout* grid = fieldsLayout();
    // Advances only when a box is added, so a class without goods or folder gets no empty rows.
    int row = 0;
    if (info.goods) {
        EDSelfCode = kit::named(new CodeLookupEdit, QStringLiteral("EDSelfCode"));
        // The column list must keep the fields goodsFound() reads from the found row. The bit test
        // leaves out goods whose GoodsFlag is odd: 2 & 1 is 0 and passes, 3 & 1 is 1 and does not.
        EDSelfCode->setLookup(QStringLiteral("SELECT GoodsCode, SelfCode, GoodsName, Model, SalePrice FROM GoodsInfoList"
                                             " WHERE GoodsFlag & 1 = 0 AND lower(SelfCode) = lower(:code)"));
        // Suggestions match the pattern in five columns, while the lookup above accepts the whole
        // SelfCode alone, in either case of letters. The bit test has to stay the same in both, or
        // the box would suggest goods that the lookup then rejects.
        EDSelfCode->setSuggestions(QStringLiteral("SELECT SelfCode, GoodsName, Model, SalePrice FROM GoodsInfoList"
                                                  " WHERE GoodsFlag & 1 = 0 AND (SelfCode ILIKE :pattern OR GoodsName ILIKE :pattern"
                                                  " OR Model ILIKE :pattern OR ChucangCode ILIKE :pattern OR Style ILIKE :pattern)"
                                                  " ORDER BY SelfCode LIMIT 100"),
                                   {{QStringLiteral("SelfCode"), QStringLiteral("商品编号"), 90},
                                    {QStringLiteral("GoodsName"), QStringLiteral("商品名称"), 140},
                                    {QStringLiteral("Model"), QStringLiteral("型号"), 90},
                                    {QStringLiteral("SalePrice"), QStringLiteral("销售价"), 70}},
                                   QStringLiteral("SelfCode"));
        connect(EDSelfCode, &CodeLookupEdit::pickRequested, this, [this] { EDSelfCode->takeCode(SelectGoods(this)); });
        kit::addField(grid, row++, 0, QStringLiteral("商品编号"), EDSelfCode);
        Fields->lockAlso(EDSelfCode);
        connect(EDSelfCode, &CodeLookupEdit::found, this, &TSellTypeSetEditor::goodsFound);
        connect(EDSelfCode, &CodeLookupEdit::notFound, this, &TSellTypeSetEditor::goodsNotFound);
    }
    if (info.folder) {
        auto* folder = kit::named(new TreeComboBox, QStringLiteral("CBMGoodsType"));
        folder->setDropDown([](QComboBox* c) { ShowGoodsFolderDropDown(c, c->width()); });
        CBMGoodsType = folder;
        kit::addField(grid, row++, 0, QStringLiteral("商品类型"), CBMGoodsType);
        Fields->lockAlso(CBMGoodsType);
    }
    EDSetValue = Fields->add(grid, row++, 0, info.valueCaption, kit::named(new MoneyEdit(MoneyEdit::Money), QStringLiteral("EDSetValue")),
                             QStringLiteral("SetValue"));
    if (info.number)
        EDSetNumber = Fields->add(grid, row++, 0, info.numberCaption,
                                  kit::named(new MoneyEdit(MoneyEdit::Money), QStringLiteral("EDSetNumber")), QStringLiteral("SetNumber"));
    if (info.period) {
        DTPBegin = periodPicker(QStringLiteral("DTPBegin"));
        DTPEnd = periodPicker(QStringLiteral("DTPEnd"));
        kit::addField(grid, row++, 0, QStringLiteral("开始日期"), DTPBegin);
        kit::addField(grid, row++, 0, QStringLiteral("结束日期"), DTPEnd);
        Fields->lockAlso(DTPBegin);
        Fields->lockAlso(DTPEnd);
    }
    EDNotes = Fields->add(grid, row++, 0, QStringLiteral("说明"), kit::named(new QLineEdit, QStringLiteral("EDNotes")), QStringLiteral("Notes"));

    BtnSave = addSaveButton(QStringLiteral("BtnSave"), QStringLiteral("保存"), AfterSave::Close);
    BtnClose = addCloseButton(QStringLiteral("BtnClose"), QStringLiteral("关闭"));
}

// goods_ can outlive the text it was found for, because typing in the box does not reset it.
// Asking stillFound() first makes an edited but not yet looked-up code count as 0, not as the
// previous goods.
int TSellTypeSetEditor::goodsCode() const { return EDSelfCode && EDSelfCode->stillFound() ? goods_ : 0; }

// Takes the id from the row the lookup delivered and replaces the typed code with code, name and
// model joined by commas. From then on the text is no longer a bare code, so the id has to come
// from goods_.
void TSellTypeSetEditor::goodsFound()
{
    const DataSet& g = EDSelfCode->row();
    goods_ = g.value(QStringLiteral("GoodsCode")).toInt();
    EDSelfCode->showFound(g.asString(QStringLiteral("SelfCode")) + QLatin1Char(',') + g.asString(QStringLiteral("GoodsName"))
                          + QLatin1Char(',') + g.asString(QStringLiteral("Model")));
    // a price starts from the goods' list price, also when a row is changed
    if (cls_ == SellTypeClass::PriceList) EDSetValue->setText(g.asCurrency(QStringLiteral("SalePrice")).toString(2));
}

void TSellTypeSetEditor::goodsNotFound()
{
    // Dropped before the message appears, so the earlier goods cannot be taken for the rejected
    // code. Afterwards the text is selected, and typing replaces it.
    goods_ = 0;
    ShowMessage(selltext::WrongGoods, QStringLiteral("系统提示"), MsgIcon::Warning, MsgButtons::Ok, this);
    EDSelfCode->setFocus();
    EDSelfCode->selectAll();
}

// Empties the boxes that Fields does not bind and takes the snapshot last, so the starting values
// do not count as changes by the operator.
void TSellTypeSetEditor::newRecord()
{
    goods_ = 0;
    if (EDSelfCode) EDSelfCode->clear();
    if (CBMGoodsType) SetComboChoice(CBMGoodsType, 0, QString());
    if (DTPBegin) {
        // One reading serves both boxes; two readings could fall on either side of a second and
        // give different moments.
        const QDateTime t = now();
        DTPBegin->setMoment(t);
        DTPEnd->setMoment(t);
    }
    markLoaded();
}

// Fills the boxes that Fields does not bind from the loaded record. goods_ is reset first, so a
// row without goods cannot inherit the id of the row shown before it. An empty MuluID or GoodsCode
// reads as 0, which means none.
void TSellTypeSetEditor::recordLoaded()
{
    goods_ = 0;
    const int folder = Record->value(QStringLiteral("MuluID")).toInt();
    const int goods = Record->value(QStringLiteral("GoodsCode")).toInt();
    guarded(this, QStringLiteral("recordLoaded"), [&] {
        // The folder is tested first: in a class with a folder box, a row with MuluID 7 and
        // GoodsCode 12 shows as a folder row and goods_ stays 0. Without a folder box the goods
        // are shown whatever MuluID holds.
        if (CBMGoodsType && folder > 0) {
            // a folder row: its folder in the folder box, the goods box as it was
            const QString name = Connection::main()
                                     .scalar(QStringLiteral("SELECT MuluName FROM GoodsMulu WHERE MuluID = :m"), {{QStringLiteral(":m"), folder}})
                                     .toString();
            SetComboChoice(CBMGoodsType, folder, name);
        } else if (EDSelfCode && goods > 0) {
            if (CBMGoodsType) SetComboChoice(CBMGoodsType, 0, QString());
            SqlResult g = Connection::main().run(QStringLiteral("SELECT SelfCode, GoodsName, Model FROM GoodsInfoList WHERE GoodsCode = :g"),
                                                   {{QStringLiteral(":g"), goods}});
            // Kept even when the goods query returns no row; the box then shows the bare id in
            // place of code, name and model.
            goods_ = goods;
            if (g.next())
                EDSelfCode->showFound(g.value(0).toString() + QLatin1Char(',') + g.value(1).toString() + QLatin1Char(',')
                                      + g.value(2).toString());
            else
                EDSelfCode->showFound(QString::number(goods));
        }
    });
    if (DTPBegin) {
        const QDateTime begin = Record->value(QStringLiteral("BeginDate")).toDateTime();
        const QDateTime end = Record->value(QStringLiteral("EndDate")).toDateTime();
        // A row without a date gets the current moment in its box. markLoaded() follows, so this
        // filled-in moment does not count as a change.
        DTPBegin->setMoment(begin.isValid() ? begin : now());
        DTPEnd->setMoment(end.isValid() ? end : now());
    }
    markLoaded();
}

// Reads the boxes the same way extraModified() does, so an untouched editor compares equal. It has
// to run after the boxes are filled; a box the class lacks is recorded as 0 or as an invalid
// moment.
void TSellTypeSetEditor::markLoaded()
{
    loadedGoods_ = goodsCode();
    loadedFolder_ = CBMGoodsType ? ComboTag(CBMGoodsType) : 0;
    loadedBegin_ = DTPBegin ? DTPBegin->moment() : QDateTime();
    loadedEnd_ = DTPEnd ? DTPEnd->moment() : QDateTime();
}

void TSellTypeSetEditor::recordSaved(AfterSave after)
{
    Q_UNUSED(after);
    // what was saved is what the editor now holds: closing it asks nothing more
    markLoaded();
}

// Goods need no pointer test, as goodsCode() gives 0 on both sides without a goods box. DTPEnd is
// used on the strength of DTPBegin, because the constructor creates the two together. Moments are
// compared whole, so another time on the same day is a change too.
bool TSellTypeSetEditor::extraModified() const
{
    return goodsCode() != loadedGoods_ || (CBMGoodsType && ComboTag(CBMGoodsType) != loadedFolder_)
        || (DTPBegin && (DTPBegin->moment() != loadedBegin_ || DTPEnd->moment() != loadedEnd_));
}

// Collects the boxes into one plain value. The goods and folder texts travel beside their ids, so
// a typed text with id 0 can be told from an empty box. Value and number stay text here, and a
// class without a number box gives an empty string.
SellTypeEntry TSellTypeSetEditor::entry() const
{
    SellTypeEntry e;
    e.adding = mode() == EditMode::New;
    e.setId = recordKey().toInt();
    e.owner = owner_;
    e.goodsCode = goodsCode();
    e.muluId = CBMGoodsType ? ComboTag(CBMGoodsType) : 0;
    e.value = EDSetValue->text();
    e.number = EDSetNumber ? EDSetNumber->text() : QString();
    if (DTPBegin) {
        e.begin = DTPBegin->moment();
        e.end = DTPEnd->moment();
    }
    e.notes = EDNotes->text();
    e.inputMan = DM_data ? DM_data->OperatorID : QString();
    e.goodsText = EDSelfCode ? EDSelfCode->text().trimmed() : QString();
    e.folderText = CBMGoodsType ? CBMGoodsType->currentText().trimmed() : QString();
    return e;
}

StepResult TSellTypeSetEditor::beforeWrite()
{
    // the goods by the id the goods box found, the folder and the salesman: each kept until the
    // save commits, or refused by its box when another workstation deleted it meanwhile
    return settings_.keepNamed(entry());
}

// Works in an order that matters: a pending code is looked up first, because entry() would
// otherwise carry goods 0 for it, then the dates are tested for being empty, and settings_.check()
// comes last with complete input.
StepResult TSellTypeSetEditor::validate()
{
    // a code typed but not looked up yet (the save button taken straight from the box)
    if (EDSelfCode && !EDSelfCode->text().trimmed().isEmpty() && !EDSelfCode->stillFound() && !EDSelfCode->lookUp())
        return StepResult::refuse(QString(), QStringLiteral("EDSelfCode"));
    // a period runs between two days: an emptied box is refused, never stored as no day
    for (DateEdit* d : {DTPBegin, DTPEnd})
        if (d && d->isEmpty()) return StepResult::refuse(kit::captionOf(d) + QStringLiteral("不能为空！"), d->objectName());
    StepResult r = settings_.check(entry());
    // The reversed period is recognised by its message text, so check() must return that very
    // constant. The hint is shown here, and the refusal that follows carries no text, just the box
    // to go to.
    if (r.refused() && r.message() == selltext::PeriodReversed) {
        ShowSysHint(r.message(), this);
        return StepResult::refuse(QString(), QStringLiteral("DTPBegin"));
    }
    return r;
}

void TSellTypeSetEditor::writeRecord()
{
    settings_.store(entry(), *Record);
    Record->post();
}

// Translates a database error into a refusal the operator can understand. done() means no
// translation: other errors, and unique violations in the other classes, remain errors.
StepResult TSellTypeSetEditor::failureAsRefusal(const DbError& error) const
{
    // another workstation added the same customer's price for the goods meanwhile
    if (cls_ == SellTypeClass::PriceList && error.isUniqueViolation()) return StepResult::refuse(selltext::PriceExists);
    return StepResult::done();
}
