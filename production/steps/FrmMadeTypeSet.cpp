/*
 * Sets up the list of production process steps, kept in folders, by describing it to the generic
 * TFolderItemsList. stepListSetup() supplies the names, the key field and a callback for each
 * operation, and the constructor adds the grid columns. The callbacks pass the work on to the
 * production functions and to the edit and import dialogs.
 */
#include "FrmMadeTypeSet.h"

#include "FolderItemsImport.h"
#include "FrmMadeTypeSetEdit.h"
#include "steps/ProcessStepSteps.h"
#include "ui/DataGrid.h"

namespace {

// A free function, because the base constructor needs the finished setup before any member of
// TFrmMadeTypeSet may be used.
TFolderItemsList::Setup stepListSetup()
{
    TFolderItemsList::Setup s;
    s.objectName = QStringLiteral("FrmMadeTypeSet");
    s.caption = QStringLiteral("工序设置");
    s.gridKey = QStringLiteral("DBGrid1_MadeTypeSet");
    s.exportTitle = QStringLiteral("工序设置表");
    s.idField = QStringLiteral("SetID");
    s.nameFields = {QStringLiteral("MadeTypeCode"), QStringLiteral("MadeTypeName")};
    s.treeName = QStringLiteral("TreeViewBM");
    s.commaAfterSingle = false;
    s.folderDeleteRight = true;
    // This and the callbacks below capture nothing, so they stay valid after s has been returned
    // and copied.
    s.query = [](int folder) { return production::processStepsQuery(folder); };
    s.edit = [](int folder, int id, DataSet* list, QWidget* parent) { return ShowProcessStepEdit(folder, id, list, parent); };
    s.import = [](int folder, const QString& folderName, QWidget* parent) { return ShowProcessStepImport(folder, folderName, parent); };
    // Workstation::program() is evaluated when the removal runs, not when the setup is built.
    s.removeItems = [](const QList<int>& ids) { return production::removeProcessSteps(ids, Workstation::program()); };
    s.removeFolder = [](int folder) { return production::removeFolderSteps(folder, Workstation::program()); };
    s.paste = [](int source, int target, const QString& targetName) { return production::pasteProcessSteps(source, target, targetName); };
    s.move = [](const QList<int>& ids, int target) { return production::moveProcessSteps(ids, target); };
    return s;
}

} // namespace

TFrmMadeTypeSet::TFrmMadeTypeSet(QWidget* parent) : TFolderItemsList(stepListSetup(), parent)
{
    // The base is complete at this point, so DBGrid1 can take columns. The first two fields are
    // also named in nameFields, so a renamed field has to be changed in both places.
    DBGrid1->addColumn(QStringLiteral("MadeTypeCode"), QStringLiteral("工序编号"), 80);
    DBGrid1->addColumn(QStringLiteral("MadeTypeName"), QStringLiteral("工序名称"), 120);
    DBGrid1->addColumn(QStringLiteral("MadeTypeNote"), QStringLiteral("工序描述"), 160);
    DBGrid1->addColumn(QStringLiteral("SetPrice"), QStringLiteral("工序单价"), 70);
    DBGrid1->addColumn(QStringLiteral("SetMixOf"), QStringLiteral("进度占比(%)"), 80);
    DBGrid1->addColumn(QStringLiteral("DepartName"), QStringLiteral("负责部门"), 90);
    DBGrid1->addColumn(QStringLiteral("SellManName"), QStringLiteral("负责人"), 80);
    DBGrid1->addColumn(QStringLiteral("Notes"), QStringLiteral("说明"), 200);
}
