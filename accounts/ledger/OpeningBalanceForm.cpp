/*
 * Lets the clerk type the opening amount and remark of partners, one category at a time, for
 * customers or suppliers depending on side_. Showing the form creates the missing openings and
 * then loads the tree; choosing a node sets typeId_, and the refresh reads the list through
 * listQuery() and ends in afterRefresh(). Edits raise changed_, which makes a change of category
 * save first. save() compares each row with its ShownMoney and ShownNote and passes on only the
 * rows that differ.
 */
#include "OpeningBalanceForm.h"

#include "DataModule.h"
#include "LoginState.h"
#include "Guarded.h"
#include "ledger/PartnerOpenings.h"
#include "TreeStore.h"
#include "bases/PathTree.h"
#include "db/DataSet.h"
#include "ui/DataGrid.h"

#include <QAction>

using namespace accounts;

TOpeningBalanceForm::TOpeningBalanceForm(LedgerSide side, QWidget* parent) : TListFormBase(parent), side_(side)
{
    const bool r = side == LedgerSide::Receivable;
    setCaption(openingMenu(side));
    setGridKey(r ? QStringLiteral("DBGrid1_KehuInit") : QStringLiteral("DBGrid1_GysInit"));
    setExportTitle(caption() + QStringLiteral("表"));
    RzToolButton1 = addCommand(QStringLiteral("RzToolButton1"), QStringLiteral("保存"));
    TreeViewBM = new TPathTree(this);
    TreeViewBM->setObjectName(QStringLiteral("TreeViewBM"));
    TreeViewBM->setAccessibleName(QStringLiteral("往来单位类别"));
    setLeftPanel(TreeViewBM, 22);
    DBGrid1->addColumn(QStringLiteral("ClientCode"), r ? QStringLiteral("客户编号") : QStringLiteral("编号"), 90);
    DBGrid1->addColumn(QStringLiteral("ClientName"), r ? QStringLiteral("客户名称") : QStringLiteral("供应商名称"), 160);
    DBGrid1->addColumn(QStringLiteral("Connector"), QStringLiteral("联系人"), 80);
    DBGrid1->addColumn(QStringLiteral("TelePhone"), QStringLiteral("联系电话"), 100);
    DBGrid1->addColumn(QStringLiteral("MobilePhone"), QStringLiteral("手机"), 100);
    DBGrid1->addColumn(QStringLiteral("Address"), QStringLiteral("联系地址"), 180);
    DBGrid1->addColumn(QStringLiteral("OpenMoney"), QStringLiteral("期初金额"), 100);
    DBGrid1->addColumn(QStringLiteral("Note"), QStringLiteral("说明"), 200);
    // the amount is what is owed at the start, on this side's reading of the ledger
    DBGrid1->setToolTip(r ? QStringLiteral("期初金额：客户欠款为正") : QStringLiteral("期初金额：欠供应商款为正"));
    ADOQuery1->setEditable(true);
    // The signal does not say who changed the data, so afterRefresh() and save() lower the flag as
    // their last step on the rows.
    connect(ADOQuery1, &QAbstractItemModel::dataChanged, this, [this] { changed_ = true; });
    connect(RzToolButton1, &QAction::triggered, this, [this] { save(); });
    connect(TreeViewBM, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* item) { if (item) listCategory(TPathTree::idOf(item)); });
    resize(900, 600);
}

void TOpeningBalanceForm::formShow()
{
    guarded(this, QStringLiteral("FormShow"), [&] {
        // Runs ahead of the tree load, so the openings exist before a category can be listed. A
        // refusal is shown, but the tree is still loaded.
        if (const Result<int> made = CreateMissingOpenings(Workstation::program(), side_); !made) showStep(made.refusal());
        TreeViewBM->load(TreeStore(TreeTable::partnerCategories()));
    });
}

ListQuery TOpeningBalanceForm::listQuery() { return openingQuery(side_, typeId_); }

void TOpeningBalanceForm::afterRefresh()
{
    // Every field but the amount and the remark is locked, including ShownMoney and ShownNote,
    // which save() relies on as the values first read.
    for (int i = 0; i < ADOQuery1->fieldCount(); ++i) {
        const QString n = ADOQuery1->field(i).name;
        ADOQuery1->field(i).readOnly = n.compare(QStringLiteral("OpenMoney"), Qt::CaseInsensitive) != 0
                                       && n.compare(QStringLiteral("Note"), Qt::CaseInsensitive) != 0;
    }
    changed_ = false;
}

// When save() returns false, typeId_ and the rows stay as they were, so the typed values are not
// lost to the refresh.
void TOpeningBalanceForm::listCategory(int typeId)
{
    // what was typed for the category left is kept before another is read
    if (ADOQuery1->isActive() && changed_ && !save()) return;
    typeId_ = typeId;
    refresh();
}

bool TOpeningBalanceForm::save()
{
    if (!HasRight(side_ == LedgerSide::Receivable ? Right::ReceivableOpening : Right::PayableOpening)) return false;
    if (!entriesTaken()) return false;   // a cell holding what it cannot take is named
    // The open cell editor is committed first and the pending row posted next; the loop below
    // reads the data set and would otherwise miss the last entry.
    DBGrid1->commitEdit();
    if (!ADOQuery1->isActive()) return false;
    if (ADOQuery1->state() != DataSet::State::Browse) ADOQuery1->post();
    // only the rows the clerk changed, each with what the list showed for it: a row another
    // workstation saved meanwhile is then refused by name, not set back
    QVector<OpeningEdit> edits;
    // Runs parallel to edits: edits[i] was built from row rows[i], which the write-back after
    // saving depends on.
    QVector<int> rows;
    for (int row = 0; row < ADOQuery1->recordCount(); ++row) {
        OpeningEdit e{ADOQuery1->value(row, QStringLiteral("ClientID")).toInt(),
                      ADOQuery1->value(row, QStringLiteral("ClientName")).toString().trimmed(),
                      Currency::fromVariant(ADOQuery1->value(row, QStringLiteral("OpenMoney"))),
                      ADOQuery1->value(row, QStringLiteral("Note")).toString().trimmed(),
                      Currency::fromVariant(ADOQuery1->value(row, QStringLiteral("ShownMoney"))),
                      ADOQuery1->value(row, QStringLiteral("ShownNote")).toString().trimmed()};
        // An amount changed from 100.00 to 120.00 is sent; one typed over and set back to 100.00
        // is skipped, although changed_ is up. Both remarks are trimmed, so added outer blanks are
        // no change.
        if (e.amount == e.shownAmount && e.note == e.shownNote) continue;
        edits.push_back(e);
        rows.push_back(row);
    }
    const auto done = guardedStep(this, QStringLiteral("RzToolButton1Click"), QStringLiteral("保存出错！"),
                                  [&] { return SaveOpenings(Workstation::program(), side_, edits); });
    // Either failure leaves changed_ and the shown values alone, so the same rows are sent again
    // at the next attempt.
    if (!done || !showStep(*done)) return false;
    // what is stored now is what the list shows for those rows
    for (int i = 0; i < rows.size(); ++i) {
        // After 100.00 was saved as 120.00, the shown amount becomes 120.00. Left at 100.00, the
        // row would count as changed at the next save and be compared with an outdated amount.
        ADOQuery1->setValue(rows[i], QStringLiteral("ShownMoney"), edits[i].amount.toVariant());
        ADOQuery1->setValue(rows[i], QStringLiteral("ShownNote"), edits[i].note);
    }
    changed_ = false;
    showHint(QStringLiteral("保存成功！"));
    return true;
}
