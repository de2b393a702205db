/*
 * Describes the check items of asset classes to the generic tree-and-list form, and imports such
 * items from a workbook. checkClassSetup bundles names, texts and callbacks; the base form works
 * through these callbacks to query, edit, import, delete, paste and move. The writing ones end in
 * the equipment functions, which are told the workstation's program.
 */
#include "FrmFixedCheckClass.h"

#include "EquipmentCheckItems.h"
#include "FrmFixedCheckClassEdit.h"
#include "lists/CheckItemForms.h"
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
    // Builds a new query for the class it is given; ordering by CheckID keeps the rows in a fixed
    // order from one refresh to the next.
    s.query = [](int classId) {
        ListQuery q(equipment::classItemsSql());
        q.equals(QStringLiteral("a.FixClassID"), classId);
        return q.orderBy(QStringLiteral("a.CheckID"));
    };
    s.edit = [](int classId, int id, DataSet* list, QWidget* parent) { return ShowCheckItemEditor(classId, id, list, parent); };
    s.import = [](int classId, const QString& className, QWidget* parent) { return ShowFixedCheckItemImport(classId, className, parent); };
    // Both removals pass on just the refusal of their step, so the list learns why nothing was
    // deleted without knowing the step's result type.
    s.removeItems = [](const QList<int>& ids) { return equipment::removeItems(ids, Workstation::program()).refusal(); };
    s.removeFolder = [](int classId) { return equipment::removeClassItems(classId, Workstation::program()).refusal(); };
    s.paste = [](int source, int target, const QString& targetName) {
        return equipment::pasteItems(source, target, targetName, Workstation::program());
    };
    s.move = [](const QList<int>& ids, int target) { return equipment::moveItems(ids, target, Workstation::program()); };
    return s;
}

} // namespace

// The setup goes to the base constructor, so the grid exists by the time the body adds the
// columns.
TFrmFixedCheckClass::TFrmFixedCheckClass(QWidget* parent) : TFolderItemsList(checkClassSetup(), parent)
{
    AddCheckItemColumns(DBGrid1, QStringLiteral("巡检大类"), QStringLiteral("巡检小类"), true);
}

bool ShowFixedCheckItemImport(int FixClassID, const QString& className, QWidget* parent)
{
    ItemsImportSetup s;
    s.objectName = QStringLiteral("FrmFixedCheckClassImport");
    s.caption = QStringLiteral("设备巡检参数导入");
    s.settingsSection = QStringLiteral("FixedCheckClassInput");
    s.unit = QStringLiteral("项");
    s.fields = CheckItemImportFields(QStringLiteral("巡检大类"), QStringLiteral("巡检小类"), true);
    // The class id and name are captured by value, so the callback does not depend on this
    // function's arguments. It returns the number added and the problem texts: 3 items added with
    // 2 problems gives 3 and those two texts, while a failed import gives 0 and its message.
    s.import = [FixClassID, className](const QVector<SheetItemRow>& rows) {
        const Result<equipment::CheckItemImportResult> done =
            equipment::importItems(FixClassID, className, CheckItemRowsOf(rows), Workstation::program());
        // a class deleted meanwhile: nothing imported, and the result says why
        return done ? std::pair{done->added, done->problems} : std::pair<int, QStringList>{0, {done.message()}};
    };
    return ShowRowsImport(std::move(s), parent);
}
