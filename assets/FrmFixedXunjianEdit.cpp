/*
 * Edits one inspection together with the grid of check items for the chosen asset. A change of
 * asset runs assetChanged, which takes the asset's check class and has loadItems read the items
 * with this record's results. Clicks go to toggleResult, which keeps three fields of a row in
 * step: ResultFlag is the mark that gets stored, PassMark and FailMark feed the two painted
 * columns. After the header is written, afterWrite collects the rows and passes them on for
 * storing. itemsTouched_ reports unsaved grid changes to the base class through extraModified.
 */
#include "FrmFixedXunjianEdit.h"

#include "Guarded.h"
#include "db/DataSet.h"
#include "ui/DataGrid.h"
#include "ui/DateEdit.h"
#include "ui/FormKit.h"
#include "ui/IdComboBox.h"
#include "ui/Modal.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QPainter>
#include <QStyledItemDelegate>

namespace {

// 选择通过 / 选择未通过: the light yellow of the tick cells, with the mark 8 pixels right of
// the cell's left edge when the item carries it.
class InspectionMarkDelegate : public QStyledItemDelegate {
public:
    // One delegate serves one column: pass selects both the sign and its colour, a green tick or a
    // red cross.
    InspectionMarkDelegate(QObject* parent, bool pass) : QStyledItemDelegate(parent), pass_(pass) {}
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The painter is shared with the other cells, so the pen set here has to be undone by
        // restore. The base paint is not called, which means a selected cell keeps the yellow fill
        // and shows no highlight.
        p->save();
        p->fillRect(option.rect, QColor(0xFF, 0xFF, 0xE6));
        if (index.data(Qt::EditRole).toInt() != 0) {
            p->setPen(pass_ ? QColor(0, 128, 0) : QColor(192, 0, 0));
            p->drawText(option.rect.adjusted(8, 0, 0, 0), Qt::AlignLeft | Qt::AlignTop,
                        pass_ ? QStringLiteral("\u2714") : QStringLiteral("\u2718"));
        }
        p->restore();
    }

private:
    bool pass_;
};

} // namespace

TFrmFixedXunjianEdit::TFrmFixedXunjianEdit(QWidget* parent) : TEquipmentRecordEditor(equipment::RecordKind::Inspection, parent)
{
    setObjectName(QStringLiteral("FrmFixedXunjianEdit"));
    placeShared(7, 8);
    placeAsset(1);
    BeginDate = addDateTime(2, 0, QStringLiteral("巡检日期"), QStringLiteral("BeginDate"));
    RanyouType = addLookup(2, 2, QStringLiteral("巡检类型"), QStringLiteral("RanyouType"), 31);
    InfoCode = addText(3, 0, QStringLiteral("巡检单号"), QStringLiteral("InfoCode"));
    DanLianxiName = addText(3, 2, QStringLiteral("巡检人员"), QStringLiteral("DanLianxiName"));
    ChuliMan = addText(4, 0, QStringLiteral("负 责 人"), QStringLiteral("ChuliMan"));
    ChuliResult = addText(4, 2, QStringLiteral("巡检结果"), QStringLiteral("ChuliResult"));
    EndDate = addDate(5, 0, QStringLiteral("结束日期"), QStringLiteral("EndDate"));
    NextDate = addDate(5, 2, QStringLiteral("下次巡检"), QStringLiteral("NextDate"));
    FixNote = addText(6, 0, QStringLiteral("巡检说明"), QStringLiteral("FixNote"), 3);

    Items = new DataSet(this);
    Items->setObjectName(QStringLiteral("Items"));
    DBGridItems = kit::named(new DataGrid, QStringLiteral("DBGridItems"));
    DBGridItems->setAccessibleName(QStringLiteral("巡检项目"));
    DBGridItems->setTitleClickSorts(false);
    DBGridItems->setDataSet(Items);
    DBGridItems->addColumn(QStringLiteral("TypeName"), QStringLiteral("巡检大类"), 100);
    DBGridItems->addColumn(QStringLiteral("MinTypeName"), QStringLiteral("巡检小类"), 100);
    DBGridItems->addColumn(QStringLiteral("BeginValue"), QStringLiteral("指标下限"), 60);
    DBGridItems->addColumn(QStringLiteral("EndValue"), QStringLiteral("指标上限"), 60);
    DBGridItems->addColumn(QStringLiteral("CheckValue"), QStringLiteral("检查值"), 60);
    DBGridItems->addColumn(QStringLiteral("Notes"), QStringLiteral("参数说明"), 120);
    DBGridItems->addColumn(QStringLiteral("SuccessName"), QStringLiteral("通过标题"), 60);
    DBGridItems->addColumn(QStringLiteral("PassMark"), QStringLiteral("选择通过"), 60);
    DBGridItems->addColumn(QStringLiteral("ErrorName"), QStringLiteral("未通过标题"), 60);
    DBGridItems->addColumn(QStringLiteral("FailMark"), QStringLiteral("选择未通过"), 60);
    DBGridItems->addColumn(QStringLiteral("ResultNote"), QStringLiteral("检验意见"), 150);
    QGridLayout* g = fieldsLayout();
    // The grid spans all four columns in row 9, below the fields, and the stretch gives it the
    // extra height when the window grows.
    g->addWidget(DBGridItems, 9, 0, 1, 4);
    g->setRowStretch(9, 1);
    // The clicked column is compared with the field's index in the data set, so the two mark
    // fields are found wherever they stand.
    connect(DBGridItems, &QAbstractItemView::clicked, this, [this](const QModelIndex& i) {
        if (!i.isValid() || isReadOnly()) return;
        if (i.column() == Items->fieldIndex(QStringLiteral("PassMark"))) toggleResult(i.row(), equipment::CheckMark::Passed);
        if (i.column() == Items->fieldIndex(QStringLiteral("FailMark"))) toggleResult(i.row(), equipment::CheckMark::Failed);
    });
    // This catches typed values and remarks too. Filling the marks in loadItems also changes data,
    // which is why that method resets the flag at its end.
    connect(Items, &QAbstractItemModel::dataChanged, this, [this] { itemsTouched_ = true; });
    resize(820, 600);
}

void TFrmFixedXunjianEdit::setInspection(int RecordID, const QString& AssetCode, int Mode)
{
    // Only 1 opens the record for viewing; any other Mode is treated as editing.
    setRecord(RecordID, AssetCode, Mode == 1 ? EditMode::View : EditMode::Modify);
}

void TFrmFixedXunjianEdit::formShow()
{
    TEquipmentRecordEditor::formShow();
    // Set again after the base class has run, so the grid follows the read-only state as it stands
    // then.
    Items->setEditable(!isReadOnly());
}

void TFrmFixedXunjianEdit::newDefaults() { BeginDate->setDateTime(DanDate->dateTime()); }

void TFrmFixedXunjianEdit::assetChanged()
{
    // Without an asset the class is 0, and loadItems then leaves the grid closed.
    class_ = asset() ? asset()->checkClass : 0;
    loadItems();
}

void TFrmFixedXunjianEdit::loadItems()
{
    // Closing comes first so that the previous asset's items are gone even when the new one has no
    // class or the reading fails.
    Items->close();
    itemsTouched_ = false;
    if (class_ <= 0) return;   // no items apply: the record is saved without results
    guarded(this, QStringLiteral("loadItems"), [&] {
        // A new record has no stored results yet, so 0 is passed in place of its id.
        Items->open(equipment::inspectionItemsSql(), equipment::inspectionItemsParams(mode() == EditMode::New ? 0 : recordId(), class_));
        // The two mark fields are added before the loop below so that it locks them as well. Only
        // CheckValue and ResultNote stay open to typing; marks change through toggleResult.
        Items->addCalculatedField(QStringLiteral("PassMark"), FieldType::Integer);
        Items->addCalculatedField(QStringLiteral("FailMark"), FieldType::Integer);
        for (int i = 0; i < Items->fieldCount(); ++i) {
            const QString name = Items->field(i).name;
            Items->field(i).readOnly = name.compare(QLatin1String("CheckValue"), Qt::CaseInsensitive) != 0
                && name.compare(QLatin1String("ResultNote"), Qt::CaseInsensitive) != 0;
        }
        for (int r = 0; r < Items->recordCount(); ++r) {
            // A flag of 1 gives marks 1 and 0, a flag of 2 gives 0 and 1, and an empty flag reads
            // as 0 and leaves both at 0.
            const int flag = Items->value(r, QStringLiteral("ResultFlag")).toInt();
            Items->setValue(r, QStringLiteral("PassMark"), flag == 1 ? 1 : 0);
            Items->setValue(r, QStringLiteral("FailMark"), flag == 2 ? 1 : 0);
        }
        Items->setEditable(!isReadOnly());
        // The delegates are attached here because the column numbers of the mark fields are known
        // only once those fields have been added.
        DBGridItems->setItemDelegateForColumn(Items->fieldIndex(QStringLiteral("PassMark")), new InspectionMarkDelegate(DBGridItems, true));
        DBGridItems->setItemDelegateForColumn(Items->fieldIndex(QStringLiteral("FailMark")), new InspectionMarkDelegate(DBGridItems, false));
    });
    itemsTouched_ = false;
}

void TFrmFixedXunjianEdit::toggleResult(int row, equipment::CheckMark clicked)
{
    if (!Items->isActive() || row < 0 || row >= Items->recordCount()) return;
    const auto now = equipment::CheckMark(Items->value(row, QStringLiteral("ResultFlag")).toInt());
    // Clicking pass on an item already passed gives None: the flag is emptied and both marks go to
    // 0. A failed item is held as flag 2 with marks 0 and 1.
    const equipment::CheckMark next = equipment::toggledMark(now, clicked);
    // No mark is kept as an empty value, the same state as an item never marked.
    Items->setValue(row, QStringLiteral("ResultFlag"), next == equipment::CheckMark::None ? QVariant() : QVariant(int(next)));
    Items->setValue(row, QStringLiteral("PassMark"), next == equipment::CheckMark::Passed ? 1 : 0);
    Items->setValue(row, QStringLiteral("FailMark"), next == equipment::CheckMark::Failed ? 1 : 0);
    itemsTouched_ = true;
}

StepResult TFrmFixedXunjianEdit::validate()
{
    // The check items are not examined here, so unmarked ones do not hold up the save.
    return firstRefusal({checkAsset(), requireLookup(RanyouType, QStringLiteral("巡检类型不能为空!")),
                         requireText(DanLianxiName, QStringLiteral("巡检人员不能为空!")), checkHandler(), checkDepartment()});
}

StepResult TFrmFixedXunjianEdit::afterWrite()
{
    // the results after the record, which may still be refused: an item deleted meanwhile
    QVector<equipment::CheckResult> results;
    // With no check class the data set is closed and the list stays empty. The call below is still
    // made, so results left from an earlier asset are replaced by none.
    if (Items->isActive()) {
        for (int r = 0; r < Items->recordCount(); ++r) {
            equipment::CheckResult c;
            c.checkId = Items->value(r, QStringLiteral("CheckID")).toInt();
            const QString sub = Items->value(r, QStringLiteral("MinTypeName")).toString().trimmed();
            // The label joins both levels: "Motor" with "Oil" gives "Motor/Oil", and an empty
            // second level gives just "Motor".
            c.item = Items->value(r, QStringLiteral("TypeName")).toString().trimmed() + (sub.isEmpty() ? QString() : QLatin1Char('/') + sub);
            c.mark = equipment::CheckMark(Items->value(r, QStringLiteral("ResultFlag")).toInt());
            c.note = Items->value(r, QStringLiteral("ResultNote")).toString().trimmed();
            const QVariant v = Items->value(r, QStringLiteral("CheckValue"));
            // A text value is parsed and any other value is converted; an empty one leaves c.value
            // as it was created.
            if (v.metaType() == QMetaType::fromType<QString>()) c.value = Currency::parse(v.toString().trimmed());
            else if (v.isValid() && !v.isNull()) c.value = Currency::fromVariant(v);
            results << c;
        }
    }
    // The results hang on Recnum, so the header must have been written first.
    return equipment::writeInspectionResults(Record->asInteger(QStringLiteral("Recnum")), results);
}

void TFrmFixedXunjianEdit::recordSaved(AfterSave after)
{
    // The flag is cleared after the base class is done, so nothing it does to the grid while
    // saving counts as an edit.
    TEquipmentRecordEditor::recordSaved(after);
    itemsTouched_ = false;
}

void ShowAssetInspectionEditor(int RecordID, const QString& AssetCode, int Mode, QWidget* parent)
{
    auto* f = new TFrmFixedXunjianEdit;
    f->setInspection(RecordID, AssetCode, Mode);
    ShowFormModal(f, parent);
}
