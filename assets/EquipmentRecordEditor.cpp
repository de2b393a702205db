/*
 * Ties the code typed or picked in a box to one asset and stores that asset's id in the record.
 * asset_ is what counts and the boxes only show it: lookupAsset() and recordLoaded() set it,
 * showAsset() writes it to the boxes, and assetChanged() tells the derived editor. checkAsset()
 * compares box and asset, and writeRecord() stores the id. setRecord() has to be called before the
 * editor shows, since formShow() uses the code it keeps.
 */
#include "EquipmentRecordEditor.h"

#include "Guarded.h"
#include "Launchers.h"
#include "db/DataSet.h"
#include "ui/FieldBinder.h"
#include "ui/FormKit.h"
#include "ui/PickerField.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

const QString TEquipmentRecordEditor::AssetPicker = QStringLiteral("ShowAssetDropDown");

namespace {

// The width the callers give the asset drop-down.
constexpr int kAssetDropWidth = 450;

} // namespace

// The widgets are only made and wired here; the derived editor's call of placeAsset() puts them
// into the form.
TEquipmentRecordEditor::TEquipmentRecordEditor(equipment::RecordKind kind, QWidget* parent)
    : TAuxRecordEditor(equipment::auxKind(kind), kind == equipment::RecordKind::Accident, parent), ekind_(kind)
{
    FixCode = kit::named(new QLineEdit, QStringLiteral("FixCode"));
    SPFixCode = kit::pickerButton(QStringLiteral("SPFixCode"), QStringLiteral("选择设备"));
    FixName = kit::named(new QLineEdit, QStringLiteral("FixName"));
    FixName->setReadOnly(true);
    FixName->setFocusPolicy(Qt::NoFocus);
    FixCode->installEventFilter(this);
    connect(FixCode, &QLineEdit::editingFinished, this, &TEquipmentRecordEditor::lookupAsset);
    connect(SPFixCode, &QToolButton::clicked, this, &TEquipmentRecordEditor::pickAsset);
}

void TEquipmentRecordEditor::placeAsset(int row)
{
    kit::addField(fieldsLayout(), row, 0, QStringLiteral("设备编号"), kit::withPicker(FixCode, SPFixCode))->setBuddy(FixCode);
    FixCode->setAccessibleName(QStringLiteral("设备编号"));
    Fields->bind(FixCode, QString());
    // The button is locked together with the fields, and pickAsset() tests it, so a double click
    // into a locked box opens nothing.
    Fields->lockAlso(SPFixCode);
    kit::addField(fieldsLayout(), row, 2, QStringLiteral("设备名称"), FixName);
}

void TEquipmentRecordEditor::setRecord(int RecordID, const QString& AssetCode, EditMode mode, const QString& verb)
{
    setEntry(RecordID, mode, verb);
    initialCode_ = AssetCode.trimmed();
}

void TEquipmentRecordEditor::formShow()
{
    TAuxRecordEditor::formShow();
    // Only narrows what the base class decided: a button disabled there stays disabled even when
    // the drop-down is registered.
    SPFixCode->setEnabled(SPFixCode->isEnabled() && HasLauncher(AssetPicker));
    if (!initialCode_.isEmpty()) {
        // Comes after the base call because newRecord() empties the box. setText() does not emit
        // editingFinished, so the lookup is called directly.
        FixCode->setText(initialCode_);
        lookupAsset();
    }
}

void TEquipmentRecordEditor::newRecord()
{
    TAuxRecordEditor::newRecord();
    asset_.reset();
    FixCode->clear();
    FixName->clear();
    assetChanged();
}

void TEquipmentRecordEditor::recordLoaded()
{
    TAuxRecordEditor::recordLoaded();
    const int fixId = Record->asInteger(QStringLiteral("FixID"));
    // Cleared first, so that a failed load leaves no asset instead of the one held before. The
    // load goes by the stored id, not through the search among the assets in use.
    asset_.reset();
    guarded(this, QStringLiteral("LoadAsset"), [&] { asset_ = equipment::assetById(fixId); });
    showAsset();
    assetChanged();
}

void TEquipmentRecordEditor::showAsset()
{
    const QSignalBlocker quiet(FixCode);
    FixCode->setText(asset_ ? asset_->code : QString());
    FixName->setText(asset_ ? asset_->name : QString());
}

void TEquipmentRecordEditor::lookupAsset()
{
    if (FixCode->isReadOnly() || !FixCode->isEnabled()) return;
    const QString code = FixCode->text().trimmed();
    if (code.isEmpty()) return;
    // Leaving the box unchanged costs no query, and a loaded asset that is no longer in use is not
    // searched for and rejected.
    if (asset_ && asset_->code.compare(code, Qt::CaseInsensitive) == 0) return;
    std::optional<equipment::AssetRef> found;
    if (!guarded(this, QStringLiteral("FixCodeExit"), [&] { found = equipment::findAssetInUse(code, Workstation::program()); })) return;
    if (!found) {
        showHint(QStringLiteral("请重新输入，你输入的信息不存在.."));
        return;
    }
    asset_ = found;
    showAsset();
    assetChanged();
}

StepResult TEquipmentRecordEditor::checkAsset()
{
    const QString code = FixCode->text().trimmed();
    // With asset A001 held and the unknown code A002 left in the box, the codes differ and the
    // check refuses, so the id of A001 is not stored under a box that says A002.
    if (code.isEmpty() || !asset_ || asset_->code.compare(code, Qt::CaseInsensitive) != 0)
        return StepResult::refuse(QStringLiteral("请选择设备信息!"), FixCode->objectName());
    return StepResult::done();
}

void TEquipmentRecordEditor::writeRecord()
{
    Record->setValue(QStringLiteral("FixID"), asset_ ? QVariant(asset_->fixId) : QVariant());
    TAuxRecordEditor::writeRecord();
}

void TEquipmentRecordEditor::pickAsset()
{
    if (!SPFixCode->isEnabled() || !HasLauncher(AssetPicker)) return;
    CallLauncher(AssetPicker, {QVariant::fromValue<QObject*>(FixCode), kAssetDropWidth});
}

bool TEquipmentRecordEditor::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == FixCode && event->type() == QEvent::MouseButtonDblClick) {
        pickAsset();
        return true;
    }
    return TAuxRecordEditor::eventFilter(watched, event);
}
