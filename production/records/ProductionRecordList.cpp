/*
 * Gives the production record lists their common filter boxes, their query step and their command
 * states. A derived constructor calls buildSharedFilters(), and formShow() later fills the combos
 * and dates. QueryClick() first resolves the product box through filterProduct() and refreshes
 * only when that succeeds. Moving to another row and finishing a refresh both lead to
 * updateButtons(), which derived lists extend.
 */
#include "ProductionRecordList.h"

#include "docs/LifeCycle.h"

#include "Common.h"
#include "Guarded.h"
#include "LoginState.h"
#include "records/ProductionRecordSteps.h"
#include "SelectGoods.h"
#include "db/DataSet.h"
#include "lists/ComboFillers.h"
#include "ui/CodeLookupEdit.h"
#include "ui/DataGrid.h"
#include "ui/FormKit.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QPushButton>
#include <QToolButton>

// kind_ is a reference, so the kind passed in must outlive the list; a temporary would leave it
// dangling.
TProductionRecordList::TProductionRecordList(const lifecycle::DocKind& kind, const QString& keyField, QWidget* parent)
    : TRecordCommandList(keyField, parent), kind_(kind)
{
    setHintCaption(QStringLiteral("提示"));
    setDisplayDecimals(2);
    // The call is virtual, so once the derived list is built its own updateButtons() runs on each
    // row change.
    connect(ADOQuery1, &DataSet::afterScroll, this, [this] { updateButtons(); });
}

// p may be a local of the calling constructor, so the handlers connected here capture this and
// never p.
void TProductionRecordList::buildSharedFilters(DocumentFilterPanel& p, const QStringList& dateColumns, int defaultDate,
                                               std::pair<int, int> productCell, const QStringList& personRoles,
                                               std::pair<int, int> personCell, int buttonRow)
{
    dates = p.addDateRange(0, 0, 4, false, dateColumns, DocumentFilterPanel::DateLook::Document, QStringLiteral("制单日期"));
    dates.column->setCurrentIndex(defaultDate);
    CMBDepartID = p.addPickedCombo(0, 4, QStringLiteral("部    门"), QStringLiteral("CMBDepartID"));
    DocumentFilterPanel::pickDepartments(CMBDepartID);

    SelfCode = kit::named(new CodeLookupEdit, QStringLiteral("SelfCode"));
    SelfCode->setLookup(production::productLookupSql());
    SelfCode->pickAction()->setObjectName(QStringLiteral("SPSelfCode"));
    SelfCode->pickAction()->setToolTip(QStringLiteral("商品选择"));
    p.field(productCell.first, productCell.second, QStringLiteral("商品编号"), SelfCode);
    connect(SelfCode, &CodeLookupEdit::pickRequested, this, [this] { SelfCode->takeCode(SelectGoods(this)); });
    connect(SelfCode, &CodeLookupEdit::found, this, [this] {
        productCode_ = SelfCode->row().asInteger(QStringLiteral("GoodsCode"));
    });
    // productCode_ keeps its former value here; QueryClick() stops before refresh() when the
    // lookup fails.
    connect(SelfCode, &CodeLookupEdit::notFound, this,
            [this] { showHint(QStringLiteral("请重新输入，你输入的信息不存在..")); });

    CBpenson = p.addBare(personCell.first, personCell.second, DocumentFilterPanel::itemsBox(QStringLiteral("CBpenson"), personRoles),
                         QStringLiteral("人员类别"));
    SellMan = DocumentFilterPanel::editableCombo(QStringLiteral("SellMan"));
    QToolButton* person = searchPickerButton(QStringLiteral("SPSellMan"), QStringLiteral("选择人员"));
    p.addBarePicked(personCell.first, personCell.second + 1, SellMan, person, QStringLiteral("人员"));
    connect(person, &QToolButton::clicked, SellMan, [this] { masterpick::staff(SellMan, -1); });
    InstallStaffComboCheck(SellMan);

    BtnChaxun = p.queryButton([this] { QueryClick(); });
    BtnDaochu = p.button(QStringLiteral("BtnDaochu"), QStringLiteral("导出"));
    connect(BtnDaochu, &QPushButton::clicked, this, &TListFormBase::ExportClick);
    BtnGuanbi = p.closeButton(QStringLiteral("BtnGuanbi"));
    p.placeInStrip(buttonRow, 0, 4, {BtnChaxun, BtnDaochu, BtnGuanbi}, true);
    // Captioned fields start on even columns, so the odd ones hold the boxes and share the spare
    // width.
    for (int c : {1, 3, 5, 7}) p.grid()->setColumnStretch(c, 1);
}

void TProductionRecordList::fillSharedFilters()
{
    dates.setToday(GetServerDateTime().date());
    guarded(this, QStringLiteral("FormShow"), [&] {
        FillComboByKind(CMBDepartID.combo, ComboKind::Departments);
        FillStaffCombo(SellMan, StaffRole::Any);
    });
    // Qt makes the first item current when an empty combo is filled, so both are cleared
    // afterwards; otherwise the first query could be narrowed by a choice nobody made.
    CMBDepartID.combo->setCurrentIndex(-1);
    SellMan->setCurrentIndex(-1);
}

// Does not call refresh(), so showing the form does not itself start a query here.
void TProductionRecordList::formShow()
{
    fillSharedFilters();
    updateButtons();
}

std::optional<int> TProductionRecordList::filterProduct()
{
    if (SelfCode->text().trimmed().isEmpty()) return 0;
    // The text still matches the product found earlier, so no second lookup is needed.
    if (SelfCode->stillFound()) return productCode_;
    // Relies on the found signal having been handled by the time lookUp() returns: that handler
    // sets the productCode_ returned below.
    if (!SelfCode->lookUp()) return std::nullopt;   // its message is shown
    return productCode_;
}

void TProductionRecordList::QueryClick()
{
    const std::optional<int> product = filterProduct();
    if (!product) {
        SelfCode->setFocus();
        return;
    }
    // Needed for a blank box: if product 12 was found earlier and the box is then emptied,
    // filterProduct() returns 0 while productCode_ is still 12.
    productCode_ = *product;
    refresh();
}

void TProductionRecordList::updateButtons() { setCommands(kind_); }

void TProductionRecordList::afterRefresh() { updateButtons(); }

void TProductionRecordList::rowDoubleClicked(int) { EditClick(); }

bool TProductionRecordList::mayAdd() const { return HasRight(kind_.rights.add); }

// The result of openEditor() is not passed on: the caller gets true even when the operator saved
// nothing.
bool TProductionRecordList::openRecord(int id)
{
    openEditor(id);
    return true;
}
