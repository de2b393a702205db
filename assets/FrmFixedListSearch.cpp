/*
 * Builds a search form over the assets and runs it on demand. The constructor lays out the
 * condition fields and the result columns, and formShow fills the choice lists and presets the
 * dates. A click on BtnQuery goes through query to refresh, for which listQuery supplies the
 * statement. The widgets are the only store of the conditions: filter reads them afresh on each
 * call, so what is typed when the statement is built is what counts.
 */
#include "FrmFixedListSearch.h"

#include "AssetFormKit.h"
#include "DataModule.h"
#include "FixedTypeFM.h"
#include "Guarded.h"
#include "bases/TreeDropDown.h"
#include "lists/ComboFillers.h"
#include "lists/DocumentFilterPanel.h"
#include "ui/DataGrid.h"
#include "ui/DateEdit.h"
#include "ui/FormKit.h"
#include "ui/IdComboBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

TFrmFixedListSearch::TFrmFixedListSearch(QWidget* parent) : TListFormBase(parent)
{
    setObjectName(QStringLiteral("FrmFixedListSearch"));
    setCaption(QStringLiteral("资产查询"));
    // Columns chosen by the user are kept under this key, so renaming it drops the saved layout.
    setGridKey(QStringLiteral("DBGrid1_FixedListSearch"));
    setExportTitle(QStringLiteral("资产查询表"));

    // Fields sit at columns 0, 2, 4 and 6, which leaves the odd column after each for its editor.
    // Row 4 follows the same pairs by hand, with the check box where a label would stand.
    QGridLayout* s = searchLayout();
    SelfCode = kit::named(new QLineEdit, QStringLiteral("SelfCode"));
    GoodsName = kit::named(new QLineEdit, QStringLiteral("GoodsName"));
    Model = kit::named(new QLineEdit, QStringLiteral("Model"));
    kit::addField(s, 0, 0, QStringLiteral("资产编号"), SelfCode);
    kit::addField(s, 0, 2, QStringLiteral("资产名称"), GoodsName);
    kit::addField(s, 0, 4, QStringLiteral("资产型号"), Model);
    DepartID = kit::named(new IdComboBox, QStringLiteral("DepartID"));
    addSearchPickField(0, 6, QStringLiteral("所属部门"), DepartID,
                       searchPickerButton(QStringLiteral("SPDepartID"), QStringLiteral("部门选择")));
    FixFlag = assetkit::stateCombo("FixFlag");
    kit::addField(s, 1, 0, QStringLiteral("资产状态"), FixFlag);
    CBChange = kit::named(new QComboBox, QStringLiteral("CBChange"));
    // filter passes the position in this list, so the order carries the meaning: 0 is all, 1
    // unchanged, 2 changed.
    CBChange->addItems({QStringLiteral("全部"), QStringLiteral("未变更"), QStringLiteral("已变更")});
    kit::addField(s, 1, 2, QStringLiteral("变更情况"), CBChange);
    ShiyongType = kit::named(new QComboBox, QStringLiteral("ShiyongType"));
    kit::addField(s, 1, 4, QStringLiteral("使用情况"), ShiyongType);
    AddType = kit::named(new QComboBox, QStringLiteral("AddType"));
    kit::addField(s, 1, 6, QStringLiteral("增加方式"), AddType);
    FixCome = kit::named(new QComboBox, QStringLiteral("FixCome"));
    kit::addField(s, 2, 0, QStringLiteral("资产来源"), FixCome);
    ZheOldType = assetkit::methodCombo("ZheOldType");
    kit::addField(s, 2, 2, QStringLiteral("折旧方式"), ZheOldType);
    Note = kit::named(new QLineEdit, QStringLiteral("Note"));
    kit::addField(s, 2, 4, QStringLiteral("备    注"), Note);
    ChuliFlag = kit::named(new IdComboBox, QStringLiteral("ChuliFlag"));
    kit::addField(s, 2, 6, QStringLiteral("减少方式"), ChuliFlag);
    ChuliDepartID = kit::named(new IdComboBox, QStringLiteral("ChuliDepartID"));
    addSearchPickField(3, 0, QStringLiteral("处理部门"), ChuliDepartID,
                       searchPickerButton(QStringLiteral("SPChuliDepartID"), QStringLiteral("部门选择")));
    CBFixClassID = kit::named(new TreeComboBox, QStringLiteral("CBFixClassID"));
    // The class tree is shown only when the box drops down. The id of the class picked is kept as
    // the combo's tag, which filter reads with ComboTag.
    CBFixClassID->setDropDown([](QComboBox* c) { ShowAssetClassDropDown(c, 300); });
    kit::addField(s, 3, 2, QStringLiteral("资产类型"), CBFixClassID);
    CBZhidan = kit::named(new QCheckBox(QStringLiteral("制单日期")), QStringLiteral("CBZhidan"));
    CBDate = kit::named(new QComboBox, QStringLiteral("CBDate"));
    // The position here becomes dateKind, from 0 for 制单日期 to 5 for 需巡检日期. 购买日期, for example, is
    // sent as 2, so an entry inserted in the middle would shift the ones after it to another date
    // column.
    CBDate->addItems({QStringLiteral("制单日期"), QStringLiteral("出厂日期"), QStringLiteral("购买日期"), QStringLiteral("减少日期"),
                      QStringLiteral("需保养日期"), QStringLiteral("需巡检日期")});
    CBDate->setAccessibleName(QStringLiteral("日期类型"));
    InOutDate1 = kit::named(new DateEdit, QStringLiteral("InOutDate1"));
    InOutDate2 = kit::named(new DateEdit, QStringLiteral("InOutDate2"));
    s->addWidget(CBZhidan, 4, 0);
    s->addWidget(CBDate, 4, 1);
    kit::addField(s, 4, 2, QStringLiteral("从"), InOutDate1);
    kit::addField(s, 4, 4, QStringLiteral("到"), InOutDate2);
    BtnQuery = kit::button(QStringLiteral("BtnQuery"), QStringLiteral("查询"), RzPanelShow);
    BtnCloseForm = kit::button(QStringLiteral("BtnCloseForm"), QStringLiteral("关闭"), RzPanelShow);
    s->addWidget(BtnQuery, 4, 6);
    s->addWidget(BtnCloseForm, 4, 7);

    // Pairs of result field and heading. Each field name has to be one that the statement of
    // searchAssets returns.
    const std::pair<const char*, const char*> columns[] = {
        {"DepartName", "部门"},        {"FixClassName", "资产类型"},  {"FixCode", "资产编号"},     {"Biaohao", "国标编号"},
        {"FixName", "资产名称"},       {"FixModel", "型号"},          {"FixUnit", "单位"},         {"Canshu", "详细参数"},
        {"FixCome", "资产来源"},       {"Cangjia", "厂家"},           {"OutDate", "出厂日期"},     {"BuyDate", "购买日期"},
        {"BaoyangDate", "保养日期"},   {"NextXunjianDate", "下次巡检"}, {"Baocundifang", "存放地点"}, {"ShiyongType", "使用情况"},
        {"AddType", "增加方式"},       {"ZheOldType", "折旧方式"},    {"CanzhiMoney", "预计残值"}, {"CanzhiLV", "残值率(%)"},
        {"SumMoneys", "总金额"},       {"YiZheMoneys", "已折金额"},   {"SyuMoneys", "净值"},       {"SumMonth", "总月份"},
        {"YiMonth", "已折月份"},       {"ZheLv", "折旧率(%)"},        {"MonthDepMoneys", "月折旧额"}, {"WorkValue", "总工作量"},
        {"YiWorkValue", "已用量"},     {"WorkMonthValue", "工作量值"}, {"Note", "备注"},            {"InputManName", "操作员"},
        {"InputDate", "增加日期"}};
    // The field names are plain ASCII, the headings Chinese text in UTF-8, hence the two
    // conversions.
    for (const auto& [field, title] : columns) DBGrid1->addColumn(QString::fromLatin1(field), QString::fromUtf8(title), 80);

    connect(BtnQuery, &QPushButton::clicked, this, &TFrmFixedListSearch::query);
    connect(BtnCloseForm, &QPushButton::clicked, this, [this] { close(); });
    // The button was made by searchPickerButton and is found again by its object name. Both
    // spellings must agree, otherwise findChild returns null and the click stays unconnected.
    connect(findChild<QToolButton*>(QStringLiteral("SPDepartID")), &QToolButton::clicked, this,
            [this] { masterpick::department(DepartID); });
    connect(findChild<QToolButton*>(QStringLiteral("SPChuliDepartID")), &QToolButton::clicked, this,
            [this] { masterpick::department(ChuliDepartID); });
}

// Fills the lists from the database and then sets the dates. The dates stand outside the guarded
// block, so they are set even when reading a list fails.
void TFrmFixedListSearch::formShow()
{
    guarded(this, QStringLiteral("FormShow"), [&] {
        FillComboByKind(DepartID, ComboKind::Departments);
        FillComboByKind(ChuliDepartID, ComboKind::Departments);
        // The first three lists hold plain texts because filter compares them by currentText.
        // ChuliFlag is loaded with values since filter needs its id.
        FillComboFromDictionary(ShiyongType, 28, DictionaryMode::PlainTexts);
        FillComboFromDictionary(AddType, 26, DictionaryMode::PlainTexts);
        FillComboFromDictionary(FixCome, 27, DictionaryMode::PlainTexts);
        FillComboFromDictionary(ChuliFlag, 19, DictionaryMode::Values);
    });
    const QDate today = DateEdit::now().date();
    // Both ends start at today, a range of one day. It is handed over in any case, and f.dated
    // tells whether it is to apply.
    InOutDate1->setDate(today);
    InOutDate2->setDate(today);
}

// Copies the fields into a SearchFilter without changing the form. Texts go in as typed, with no
// trimming here.
AssetQueries::SearchFilter TFrmFixedListSearch::filter() const
{
    AssetQueries::SearchFilter f;
    f.code = SelfCode->text();
    f.name = GoodsName->text();
    f.model = Model->text();
    f.note = Note->text();
    f.use = ShiyongType->currentText();
    f.addType = AddType->currentText();
    f.source = FixCome->currentText();
    f.method = ZheOldType->currentText();
    f.department = GetComboObjectId(DepartID);
    f.disposalDepartment = GetComboObjectId(ChuliDepartID);
    // -1 stands for no condition, because 0 may be the id of an entry. No selection or a blank
    // entry gives -1, while a chosen entry with id 0 and a text gives 0.
    f.disposalMethod = ChuliFlag->currentIndex() >= 0 && !ChuliFlag->currentText().trimmed().isEmpty() ? ChuliFlag->currentId() : -1;
    // The text decides before the tag does: once the box is blank the class is 0, even if the tag
    // still holds the class picked earlier.
    f.classId = CBFixClassID->currentText().trimmed().isEmpty() ? 0 : ComboTag(CBFixClassID);
    // The position is cast straight to the enum, so the entries of stateCombo and the values of
    // AssetState must keep the same order.
    f.state = AssetQueries::AssetState(FixFlag->currentIndex());
    // With nothing selected the index is -1, which is sent as 0, the same as 全部.
    f.changed = CBChange->currentIndex() < 0 ? 0 : CBChange->currentIndex();
    f.dated = CBZhidan->isChecked();
    f.dateKind = CBDate->currentIndex();
    f.from = InOutDate1->date();
    f.to = InOutDate2->date();
    return f;
}

// The operator's scopes are added here and not in filter, so a caller of filter alone gets the
// conditions without them.
ListQuery TFrmFixedListSearch::listQuery() { return AssetQueries::searchAssets(OperatorScopes(), filter()); }

bool TFrmFixedListSearch::query() { return refresh(); }
