/*
 * Supplies the filter panel shared by the sales, purchase and production reports, and the report
 * that spreads a measure over the columns of a period. The domain decides which boxes exist and
 * what they offer; filter() reads them back into one PeriodReportFilter. The period form takes its
 * choices and columns from a PeriodReportKind, runs the query through runPeriodReport and adjusts
 * masks, titles and widths to the current choice. Because the boxes differ by domain, buildPanel()
 * and filter() must branch alike.
 */
#include "PeriodReportForm.h"

#include "DecisionReportKit.h"

#include "Workstation.h"
#include "db/DataSet.h"
#include "ui/DataGrid.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

using namespace decision;
using decisionkit::items;

// ---------------------------------------------------------------------------- the filter panel
TDomainReportForm::TDomainReportForm(ReportDomain domain, QWidget* parent) : TGroupedReportForm(parent), domain_(domain)
{
    buildPanel();
}

// Lays the panel out row by row; the number pairs are row and column. Both branches leave row 4
// free for the dates and put the remaining boxes in row 5.
void TDomainReportForm::buildPanel()
{
    DocumentFilterPanel& p = panel();
    const bool sales = domain_ == ReportDomain::Sales, production = domain_ == ReportDomain::Production;
    // Production asks for the folder alone, the others for folder and state. What comes back may
    // be null, which filter() checks before reading the state.
    CBGoodsState = p.addGoodsRow(production ? DocumentFilterPanel::GoodsRow::FolderOnly
                                            : DocumentFilterPanel::GoodsRow::FolderThenState,
                                 items("成品,半成品,样品"));

    // The condition on LeixingFlag and the pick kind go together: 1 for sales and 0 for purchase.
    // Production sets no condition but widens the list to suppliers and customers.
    PartySetup parties;
    parties.personRoles = personRoles(domain_);
    if (sales) {
        parties.partnerPickCaption = QStringLiteral("选择门店");
        parties.partnerCondition = QStringLiteral(" and LeixingFlag = 1");
        parties.partnerPickKind = 1;
    } else if (domain_ == ReportDomain::Purchase) {
        parties.partnerPickCaption = QStringLiteral("选择供应商");
        parties.partnerCondition = QStringLiteral(" and LeixingFlag = 0");
        parties.partnerPickKind = 0;
    } else {
        parties.partnerPickCaption = QStringLiteral("选择门店委托");
        parties.partners = ComboKind::SuppliersAndCustomers;
        parties.partnerPickKind = 10;
    }
    // The inner call creates the party boxes from the setup, and the outer one then places them in
    // row 1 under the caption of the domain.
    p.addPartyRow(1, p.addParties(parties),
                  sales ? QStringLiteral("门    店") : production ? QStringLiteral("门店委托") : QStringLiteral("供 应 商"));
    // the sales reports offer the active salesmen; the others every active member of staff
    if (sales) FillStaffCombo(SellMan, StaffRole::Salesman);

    if (production) {
        UserName = p.addText(2, 0, QStringLiteral("用户姓名"), QStringLiteral("UserName"));
        UserTele = p.addText(2, 2, QStringLiteral("联系电话"), QStringLiteral("UserTele"));
        UserAddress = p.addText(2, 4, QStringLiteral("联系地址"), QStringLiteral("UserAddress"));
        InOutNo = p.addText(2, 6, QStringLiteral("生产单号"), QStringLiteral("InOutNo"));
        MadeBaoCode = p.addText(2, 8, QStringLiteral("报价单号"), QStringLiteral("MadeBaoCode"));
        DesignCode = p.addText(3, 0, QStringLiteral("设计单号"), QStringLiteral("DesignCode"));
        OldInOutNo = p.addText(3, 2, QStringLiteral("计划单号"), QStringLiteral("OldInOutNo"));
        Note = p.addText(3, 4, QStringLiteral("备    注"), QStringLiteral("Note"));
        // This list has no blank entry, so index 0 already means 完工说明. The index says which kind
        // of remark the text in the next box is meant for.
        CBOnther = p.addBare(3, 6, DocumentFilterPanel::itemsBox(QStringLiteral("CBOnther"), items("完工说明,成本说明")),
                             QStringLiteral("说明类别"));
        OnthNotes = p.addBare(3, 7, DocumentFilterPanel::text(QStringLiteral("OnthNotes")), QStringLiteral("说明内容"));
        // In production the Notes box holds the remark on auxiliary materials, which filter()
        // moves to stuffNotes.
        Notes = p.addText(3, 8, QStringLiteral("辅料说明"), QStringLiteral("Notes"));
        // Production has two more states than the other domains. filter() passes on the index, so
        // the order of the entries is part of the query's input.
        COMcheck = p.addItems(5, 0, QStringLiteral("审核状态"), QStringLiteral("COMcheck"),
                              items(",未审核,已审核,未完工已审核,已完工"));
        cmbPrint = p.addItems(5, 2, QStringLiteral("打印状态"), QStringLiteral("cmbPrint"), items(",未打印,已打印"));
        InOutType = p.addItems(5, 4, QStringLiteral("单据类型"), QStringLiteral("CMBInOutType"), items(",生产单,委外单"));
    } else {
        UserName = p.addText(2, 0, QStringLiteral("联 系 人"), QStringLiteral("UserName"));
        UserTele = p.addText(2, 2, QStringLiteral("联系电话"), QStringLiteral("UserTele"));
        UserAddress = p.addText(2, 4, sales ? QStringLiteral("送货地址") : QStringLiteral("拉货地址"),
                                QStringLiteral("UserAddress"));
        OldInOutNo = p.addText(2, 6, sales ? QStringLiteral("订 单 号") : QStringLiteral("计划单号"),
                               QStringLiteral("OldInOutNo"));
        InOutNo = p.addText(2, 8, sales ? QStringLiteral("销售单号") : QStringLiteral("采购单号"), QStringLiteral("InOutNo"));
        Note = p.addText(3, 0, QStringLiteral("备    注"), QStringLiteral("Note"));
        Notes = p.addText(3, 2, QStringLiteral("说    明"), QStringLiteral("Notes"));
        // Built for sales and purchase but not for production, so filter() may read it in those
        // two domains only.
        YewuFlag = p.addItems(3, 4, sales ? QStringLiteral("送货情况") : QStringLiteral("拉货情况"),
                              QStringLiteral("YewuFlag"), sales ? items(",需送货,不需送货") : items(",需拉货,不需拉货"));
        COMcheck = p.addItems(3, 6, QStringLiteral("审核状态"), QStringLiteral("COMcheck"), items(",未审核,已审核"));
        cmbPrint = p.addItems(3, 8, QStringLiteral("打印状态"), QStringLiteral("cmbPrint"), items(",未打印,已打印"));
        InOutType = p.addItems(5, 0, QStringLiteral("单据类型"), QStringLiteral("InOutType"),
                               sales ? items(",销售单,退货单") : items(",采购入库单,采购退货单,采购调价单"));
    }
    p.addDateRows(4, dateCaptions(domain_), QString());
    CBZhidan->setChecked(true);
    // The index counts within dateCaptions(domain_), so a change in the order of those captions
    // would alter the kind of date preselected here.
    CBDate2->setCurrentIndex(production ? 3 : 2);
    p.placeInCells(5, 7, {addQueryButton(), addCloseButton()});
}

// Reads the boxes without changing them. Ids and list indexes below 0, as for no choice, become 0,
// so the queries see 0 as no restriction.
PeriodReportFilter TDomainReportForm::filter() const
{
    PeriodReportFilter f;
    // Filled by position: switch, kind of date, from, to. The dates are copied even when the
    // switch is off.
    f.range1 = {CBZhidan->isChecked(), CBDate->currentIndex(), InOutDate1->date(), InOutDate2->date()};
    f.range2 = {CBZhidan2->isChecked(), CBDate2->currentIndex(), InOutDate3->date(), InOutDate4->date()};
    f.storeId = std::max(0, GetComboObjectId(CMBStore));
    f.clientId = std::max(0, GetComboObjectId(CMBClientID));
    f.departId = std::max(0, GetComboObjectId(CMBDepartID));
    f.selfCode = SelfCode->text();
    f.goodsName = GoodsName->text();
    f.model = Model->text();
    if (CBGoodsState) f.goodsState = CBGoodsState->currentText();
    f.folderId = ComboTag(CBMGoodsType);
    f.userName = UserName->text();
    f.userTele = UserTele->text();
    f.userAddress = UserAddress->text();
    f.oldInOutNo = OldInOutNo->text();
    f.inOutNo = InOutNo->text();
    f.note = Note->text();
    f.notes = Notes->text();
    // Reads the boxes that exist in production alone. The Notes text was copied to notes just
    // above; here it goes to stuffNotes and notes is emptied, so that one entry does not act as
    // two conditions.
    if (domain_ == ReportDomain::Production) {
        f.madeBaoCode = MadeBaoCode->text();
        f.designCode = DesignCode->text();
        f.otherNotes = OnthNotes->text();
        f.otherNotesKind = CBOnther->currentIndex();
        f.stuffNotes = Notes->text();
        f.notes.clear();
    } else {
        f.delivery = std::max(0, YewuFlag->currentIndex());
    }
    // The index itself is the code: 0 is the blank entry, 1 未审核, 2 已审核, and in production also 3
    // 未完工已审核 and 4 已完工.
    f.checkState = std::max(0, COMcheck->currentIndex());
    f.printState = std::max(0, cmbPrint->currentIndex());
    f.docType = std::max(0, InOutType->currentIndex());
    f.person = GetComboCode(SellMan);
    f.personRole = std::max(0, CBpenson->currentIndex());
    return f;
}

// ---------------------------------------------------------------------------- the period reports
TPeriodReportForm::TPeriodReportForm(const PeriodReportKind& kind, QWidget* parent)
    : TDomainReportForm(kind.domain, parent), kind_(kind)
{
    setCaption(kind.caption);
    // The prefix ends in 按, ready for the name of the grouping to follow it.
    setExportPrefix(kind.caption + QStringLiteral("按"));
    setBlankZeros(true);
    Choices c;
    c.dimensions = kind.dimensionCaptions;
    // Captions and cost marks come from the same loop, so the indexes in costMeasures refer to the
    // positions in the measure box.
    for (int i = 0; i < kind.measures.size(); ++i) {
        c.measures << kind.measures[i].caption;
        if (kind.measures[i].cost) c.costMeasures << i;
    }
    c.fallbackMeasure = kind.fallbackMeasure;
    // The refusal names the first cost measure. If there is none, value(0) yields index 0 and the
    // text names the first measure instead, without reading past a list.
    c.costRefusal = QStringLiteral("没有成本查看权限，不能看") + kind.measures.value(c.costMeasures.value(0)).caption
        + QStringLiteral("！");
    c.measure = kind.startMeasure;
    setChoices(c);

    // The titles of hj and SumDay are starting values; choiceChanged() replaces them with the
    // chosen grouping and measure.
    DBGrid1->addColumn(QStringLiteral("hj"), kind.dimensionCaptions.value(0), 86);
    DBGrid1->addColumn(QStringLiteral("SumDay"), QStringLiteral("总") + kind.measures.value(kind.startMeasure).caption, 60);
    const int n = reports::periodCount(kind.unit);
    // The fields are numbered from 1, day1 up to the period count, and the result must use the
    // same names. afterLoad() and choiceChanged() rely on this numbering too.
    for (int i = 1; i <= n; ++i)
        DBGrid1->addColumn(QStringLiteral("day") + QString::number(i), reports::periodCaption(kind.unit, i),
                           kind.unit == reports::PeriodUnit::Month ? 60 : 58);
    resize(1100, 700);
}

// Hands over the current grouping and measure as indexes, together with a freshly read filter, so
// a change in the panel takes effect at the next load.
void TPeriodReportForm::load(DataSet& out)
{
    runPeriodReport(Workstation::program(), kind_, dimension(), measure(), filter(), out);
}

void TPeriodReportForm::afterLoad()
{
    // amounts with two decimals; counts and quantities as they are (a shared line shows 0.5)
    if (!kind_.measures.value(measure()).money) return;
    // Goes through the fields of the result rather than the grid's columns. SumDay and the names
    // beginning with day get the mask; hj, which holds the group, keeps its own.
    for (int i = 0; i < ADOQuery1->fieldCount(); ++i) {
        const QString name = ADOQuery1->field(i).name;
        if (name.compare(QLatin1String("SumDay"), Qt::CaseInsensitive) == 0 || name.startsWith(QLatin1String("day")))
            ADOQuery1->setDisplayFormat(name, QStringLiteral("#0.00"));
    }
}

// Brings the headings into line with the boxes: with 数量 chosen as the measure, the total column
// reads 总数量.
void TPeriodReportForm::choiceChanged()
{
    DBGrid1->setColumnTitleAt(DBGrid1->positionOfField(QStringLiteral("hj")), CBBoxType->currentText());
    DBGrid1->setColumnTitleAt(DBGrid1->positionOfField(QStringLiteral("SumDay")),
                              QStringLiteral("总") + RzCBPX->currentText());
    // Month columns keep the width of 60 from the constructor; the widths below apply to the other
    // units.
    if (kind_.unit == reports::PeriodUnit::Month) return;
    // Measure 0 gets narrow columns of 37 and the others 58, so switching back and forth restores
    // the width each time.
    const int width = measure() == 0 ? 37 : 58;
    for (int i = 1; i <= reports::periodCount(kind_.unit); ++i)
        DBGrid1->setColumnWidthAt(DBGrid1->positionOfField(QStringLiteral("day") + QString::number(i)), width);
}
