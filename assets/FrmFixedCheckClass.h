// "设备巡检参数": the asset-class tree beside the inspection check items of the class clicked
// (TFolderItemsList over the FixedClass tree). 新增 / 修改 (and a double click) open the item
// editor ShowCheckItemEditor; the tree's menu copies a class's items into others without
// repeating what the target holds, deletes a class's items, imports items from a workbook
// and moves picked items under another class; "删除" removes the selected items after asking.
// Deleting and importing need no right: the items are the inspection set-up's own.
#pragma once

#include "lists/FolderItemsList.h"

class TFrmFixedCheckClass : public TFolderItemsList {
    Q_OBJECT
public:
    explicit TFrmFixedCheckClass(QWidget* parent = nullptr);
};

// Imports check items from a workbook into the class (className as the tree shows it); true
// when any was added.
bool ShowFixedCheckItemImport(int FixClassID, const QString& className, QWidget* parent = nullptr);
