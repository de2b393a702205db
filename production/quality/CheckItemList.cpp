/*
 * Fits the shared folder item list to check items by turning a small setup into queries, dialogs
 * and item operations. The kind decides the table read, whether goods folders appear and which
 * editor opens. The constructor hands the result to the base class and then adds the columns.
 */
#include "CheckItemList.h"

#include "FolderItemsImport.h"
#include "FrmMadeMassClassEdit.h"
#include "FrmMadeSafeClassEdit.h"
#include "lists/CheckItemForms.h"

namespace {

// The callbacks run long after this function has returned, so they capture copies of kind and
// quality, not references to locals or to c.
TFolderItemsList::Setup listSetup(const TCheckItemList::Setup& c)
{
    using production::CheckKind;
    const CheckKind kind = c.kind;
    const bool quality = kind == CheckKind::Quality;
    TFolderItemsList::Setup s;
    s.caption = c.caption;
    s.gridKey = c.gridKey;
    s.exportTitle = c.exportTitle;
    s.idField = QStringLiteral("CheckID");
    s.nameFields = {QStringLiteral("TypeName"), QStringLiteral("MinTypeName")};
    s.folders = quality;
    s.folderDeleteRight = true;   // 删除数据 deletes items, as 删除 does: under the same right
    s.treeName = QStringLiteral("TreeView1");
    s.query = [quality](int folder) {
        // Safety items have no folders, so the folder number is ignored and the whole table is
        // read, sorted by class.
        if (!quality) return ListQuery(QStringLiteral("select a.* from MadeSafeClass a where 1 = 1")).orderBy(QStringLiteral("a.TypeName, a.CheckID"));
        ListQuery q(QStringLiteral("select a.* from MadeMassClass a where 1 = 1"));
        q.equals(QStringLiteral("a.MuluID"), folder);
        return q.orderBy(QStringLiteral("a.CheckID"));
    };
    s.edit = [quality](int folder, int id, DataSet* list, QWidget* parent) {
        return quality ? ShowQualityItemEdit(folder, id, list, parent) : ShowSafetyItemEdit(id, list, parent);
    };
    s.import = [kind](int folder, const QString& folderName, QWidget* parent) {
        return ShowCheckItemImport(kind, folder, folderName, parent);
    };
    // The callback passes back the refusal of the removal step, not its whole result.
    s.removeItems = [kind](const QList<int>& ids) { return production::removeItems(kind, ids, Workstation::program()).refusal(); };
    s.removeFolder = [](int folder) { return production::removeFolderItems(folder, Workstation::program()).refusal(); };
    s.paste = [](int source, int target, const QString& targetName) { return production::pasteQualityItems(source, target, targetName); };
    s.move = [](const QList<int>& ids, int target) { return production::moveQualityItems(ids, target); };
    return s;
}

} // namespace

TCheckItemList::TCheckItemList(const Setup& setup, QWidget* parent) : TFolderItemsList(listSetup(setup), parent)
{
    AddCheckItemColumns(DBGrid1, setup.classTitle, setup.subclassTitle, setup.kind == production::CheckKind::Quality);
}
