/*
 * Builds a record list whose search panel begins with an asset box. The constructor sets the
 * captions and keys of the kind and makes the box; addKindFilters() then fills the panel from the
 * kind's constants. In use, lookupAsset() turns the code into fixId_ and readFilter() turns fixId_
 * into a condition, so the records are filtered by the asset's id and not by the typed text.
 */
#include "EquipmentRecordList.h"

#include "EquipmentAssets.h"
#include "Guarded.h"
#include "Launchers.h"
#include "ui/FormKit.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

const QString TEquipmentRecordList::AssetPicker = QStringLiteral("ShowAssetDropDown");

namespace {

constexpr int kListAssetDropWidth = 450;
// ClientInfo.LeixingFlag of the garages.
constexpr int kGarages = 3;

// addKindFilters() asks for this caption only when the kind has a lookup list, that is, a
// lookupList above 0.
QString typeCaption(equipment::RecordKind kind)
{
    switch (kind) {
    case equipment::RecordKind::Repair: return QStringLiteral("维保类型");
    case equipment::RecordKind::Energy: return QStringLiteral("能耗类型");
    case equipment::RecordKind::Inspection: return QStringLiteral("巡检类型");
    default: return QString();
    }
}

} // namespace

TEquipmentRecordList::TEquipmentRecordList(equipment::RecordKind kind, QWidget* parent)
    : TAuxRecordList(equipment::auxKind(kind), parent), ekind_(kind)
{
    const equipment::KindInfo& k = equipment::kindInfo(kind);
    setCaption(k.listCaption);
    setLogName(k.logName);
    setGridKey(k.gridKey);
    setExportTitle(k.exportTitle);
    setHintCaption(QStringLiteral("系统提示"));

    FixCode = kit::named(new QLineEdit, QStringLiteral("FixCode"));
    FixCode->setAccessibleName(QStringLiteral("设备编号"));
    SPFixCode = searchPickerButton(QStringLiteral("SPFixCode"), QStringLiteral("选择设备"));
    FixCode->installEventFilter(this);
    connect(FixCode, &QLineEdit::editingFinished, this, &TEquipmentRecordList::lookupAsset);
    connect(SPFixCode, &QToolButton::clicked, this, &TEquipmentRecordList::pickAsset);
}

void TEquipmentRecordList::addKindFilters()
{
    const equipment::KindInfo& k = equipment::kindInfo(ekind_);
    auto* strip = new QWidget;
    auto* h = new QHBoxLayout(strip);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(1);
    h->addWidget(FixCode, 1);
    h->addWidget(SPFixCode);
    addFilterWidget(QStringLiteral("设备编号"), strip);
    if (k.lookupList > 0) addTypeFilter(typeCaption(ekind_), QStringLiteral("RanyouType"), k.lookupList);
    for (const auto& [caption, column] : k.textFilters) {
        // The column alone does not decide: another kind with the same column would get a plain
        // text filter.
        if (ekind_ == equipment::RecordKind::Repair && column == QLatin1String("DanLianxiName"))
            addPartnerFilter(caption, column, column, kGarages);   // the garages, or a name typed
        else
            addTextFilter(caption, column, column);
    }
    using records::RecordState;
    if (k.twoStateBoxes) {
        addCheckAndPrintStates();
    } else {
        addStateFilter(QStringLiteral("单据状态"), QStringLiteral("CBState"),
                       {{QStringLiteral("未打印"), RecordState::Unprinted},
                        {QStringLiteral("已打印"), RecordState::Printed},
                        {QStringLiteral("未审核"), RecordState::Unapproved},
                        {QStringLiteral("未审核已打印"), RecordState::PrintedUnapproved},
                        {QStringLiteral("已审核"), RecordState::Approved}});
    }
    // Comes after the last filter box, whichever branch added it; a new filter belongs above this
    // call.
    finishPanel();
    for (const auto& [caption, column] : k.sums) addSum(caption, column);
}

void TEquipmentRecordList::formShow()
{
    TAuxRecordList::formShow();
    // Tested when the form shows and not in the constructor, so a launcher registered in between
    // still counts.
    SPFixCode->setEnabled(HasLauncher(AssetPicker));
}

void TEquipmentRecordList::lookupAsset()
{
    const QString code = FixCode->text().trimmed();
    if (code.isEmpty()) return;
    std::optional<equipment::AssetRef> found;
    // On an error or an unknown code the function returns before fixId_ is assigned.
    if (!guarded(this, QStringLiteral("FixCodeExit"), [&] { found = equipment::findAssetInUse(code, Workstation::program()); })) return;
    if (!found) {
        showHint(QStringLiteral("请重新输入，你输入的信息不存在.."));
        return;
    }
    fixId_ = found->fixId;
}

bool TEquipmentRecordList::readFilter(records::RecordFilter& f) const
{
    // Both tests are needed: fixId_ keeps its value when the box is emptied, so the empty box has
    // to switch the condition off, and 0 means that no asset was found yet. With id 57 held and
    // the box empty, the list is not limited to asset 57.
    if (!FixCode->text().trimmed().isEmpty() && fixId_ > 0) f.equals.push_back({QStringLiteral("FixID"), fixId_});
    return true;
}

void TEquipmentRecordList::pickAsset()
{
    if (!HasLauncher(AssetPicker)) return;
    CallLauncher(AssetPicker, {QVariant::fromValue<QObject*>(FixCode), kListAssetDropWidth});
}

bool TEquipmentRecordList::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == FixCode && event->type() == QEvent::MouseButtonDblClick) {
        pickAsset();
        return true;
    }
    // Qt sends a press before a double click, so a double click in the accident list runs the
    // query first and then opens the drop-down. The press itself is passed on, so the box still
    // takes the cursor.
    if (watched == FixCode && event->type() == QEvent::MouseButtonPress && ekind_ == equipment::RecordKind::Accident)
        QueryClick();   // the accident list runs its query on a click into the asset box
    return TAuxRecordList::eventFilter(watched, event);
}
