/*
 * Opens a drop-down tree of partner categories under a combo box, built from the categories
 * granted to the login, or from an empty grant list while DM_data is null.
 */
#include "ClientIDTypeFM.h"

#include "DataModule.h"

namespace {
// every partner scope of the login holds the same granted categories
QList<int> grantedCategories() { return DM_data ? DM_data->Scopes.anyClients.granted() : QList<int>{}; }
} // namespace

TClientIDTypeFM::TClientIDTypeFM(QWidget* parent)
    : TTreeDropDown(TreeBrowse(TreeTable::partnerCategories(), grantedCategories()), parent)
{
    setObjectName(QStringLiteral("ClientIDTypeFM"));
    setWindowTitle(QStringLiteral("选择客户类型"));
}

void ShowClientTypeDropDown(QComboBox* Combo, int Width, const QString& NameFilter)
{
    if (!Combo) return;
    auto* f = new TClientIDTypeFM(Combo);
    f->open(Combo, Width, NameFilter);
}
