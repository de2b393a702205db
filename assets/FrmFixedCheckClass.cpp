#include "FrmFixedCheckClass.h"

#include "EquipmentCheckItems.h"
#include "FrmFixedCheckClassEdit.h"
#include "bases/RowsImportDialog.h"
#include "ui/DataGrid.h"

namespace {

TFolderItemsList::Setup checkClassSetup()
{
    TFolderItemsList::Setup s;
    s.objectName = QStringLiteral("FrmFixedCheckClass");
    s.caption = QStringLiteral("设备巡检参数");
    s.gridKey = QStringLiteral("DBGrid1_FixedCheckClass");
    s.exportTitle = QStringLiteral("设备巡检参数表");
    s.idField = QStringLiteral("CheckID");
    s.nameFields = {QStringLiteral("TypeName"), QStringLiteral("MinTypeName")};
    s.treeName = QStringLiteral("TreeView1");
    s.tree = equipment::assetClassTree();
    s.treeTitle = QStringLiteral("设备目录");
    s.itemDeleteRight = false;
    s.gridMenuWord = QStringLiteral("参数");
    s.query = [](int classId) {
        ListQuery q(equipment::classItemsSql());
        q.equals(QStringLiteral("a.FixClassID"), classId);
        return q.orderBy(QStringLiteral("a.CheckID"));
    };
    s.edit = [](int classId, int id, DataSet* list, QWidget* parent) { return ShowCheckItemEditor(classId, id, list, parent); };
    s.import = [](int classId, QWidget* parent) { return ShowFixedCheckItemImport(classId, parent); };
    s.removeItems = [](const QList<int>& ids) {
        equipment::removeItems(ids);
        return StepResult::done();
    };
    s.removeFolder = [](int classId) {
        equipment::removeClassItems(classId);
        return StepResult::done();
    };
    s.paste = [](int source, int target) { return equipment::pasteItems(source, target); };
    s.move = [](const QList<int>& ids, int target) { return equipment::moveItems(ids, target); };
    return s;
}

} // namespace

TFrmFixedCheckClass::TFrmFixedCheckClass(QWidget* parent) : TFolderItemsList(checkClassSetup(), parent)
{
    DBGrid1->addColumn(QStringLiteral("TypeName"), QStringLiteral("巡检大类"), 120);
    DBGrid1->addColumn(QStringLiteral("MinTypeName"), QStringLiteral("巡检小类"), 120);
    DBGrid1->addColumn(QStringLiteral("BeginValue"), QStringLiteral("指标下限"), 70);
    DBGrid1->addColumn(QStringLiteral("EndValue"), QStringLiteral("指标上限"), 70);
    DBGrid1->addColumn(QStringLiteral("SuccessName"), QStringLiteral("通过标题"), 80);
    DBGrid1->addColumn(QStringLiteral("ErrorName"), QStringLiteral("未通过标题"), 80);
    DBGrid1->addColumn(QStringLiteral("Notes"), QStringLiteral("说明"), 200);
}

bool ShowFixedCheckItemImport(int FixClassID, QWidget* parent)
{
    ItemsImportSetup s;
    s.objectName = QStringLiteral("FrmFixedCheckClassImport");
    s.caption = QStringLiteral("设备巡检参数导入");
    s.settingsSection = QStringLiteral("FixedCheckClassInput");
    s.unit = QStringLiteral("项");
    s.fields = {{QStringLiteral("CMBTypeName"), QStringLiteral("巡检大类"), true},
                {QStringLiteral("CMBMinTypeName"), QStringLiteral("巡检小类"), false},
                {QStringLiteral("CMBBeginValue"), QStringLiteral("指标下限"), false},
                {QStringLiteral("CMBEndValue"), QStringLiteral("指标上限"), false},
                {QStringLiteral("CMBSuccessName"), QStringLiteral("通过标题"), true},
                {QStringLiteral("CMBErrorName"), QStringLiteral("未通过标题"), true},
                {QStringLiteral("CMBNotes"), QStringLiteral("说明"), false}};
    s.import = [FixClassID](const QVector<SheetItemRow>& rows) {
        QVector<equipment::CheckItemImportRow> items;
        for (const SheetItemRow& r : rows) {
            const auto v = [&](const char* key) { return r.values.value(QString::fromLatin1(key)); };
            items.append({r.sheetRow, v("CMBTypeName"), v("CMBMinTypeName"), v("CMBBeginValue"), v("CMBEndValue"),
                          v("CMBSuccessName"), v("CMBErrorName"), v("CMBNotes")});
        }
        const equipment::CheckItemImportResult done = equipment::importItems(FixClassID, items);
        return std::pair{done.added, done.problems};
    };
    return ShowRowsImport(std::move(s), parent);
}
