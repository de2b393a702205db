// "选择类别": a confirmed choice of a goods folder (kind 3, "商品目录") or a partner
// category (kind 2, "客户范围") through the drop-down tree of its combo, for callers that
// need one (the scope lists of the staff editor).
#pragma once

#include "ui/BaseForm.h"

class QLabel;
class QPushButton;
class TreeComboBox;

// The kinds of the category picker.
enum class CategoryKind { PartnerCategories = 2, GoodsFolders = 3 };

class TFrmSelectType : public BaseForm {
    Q_OBJECT
public:
    explicit TFrmSelectType(CategoryKind kind, QWidget* parent = nullptr);

    CategoryKind kind() const { return kind_; }
    // Presets the combo (an id and a name).
    void preset(int id, const QString& name);
    // "确认": the choice, when there is one, ends the dialog.
    bool confirm();
    int chosenId() const { return chosenId_; }
    QString chosenName() const { return chosenName_; }

    QLabel* Label5;
    TreeComboBox* CBMGoodsType;
    QPushButton* BtnOK;       // 确认
    QPushButton* BtnCancel;   // 取消

private:
    CategoryKind kind_;
    int chosenId_ = 0;
    QString chosenName_;
};

// The modal picker. Kind 2 partner categories, 3 goods folders. A non-zero Id with a
// non-empty Name presets the choice; "确认" puts the chosen id and name into them and gives
// true, "取消" leaves them as they were and gives false.
bool ShowCategoryPicker(int& Id, QString& Name, int Kind, QWidget* parent = nullptr);
