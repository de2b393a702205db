// "关于..": the product's name, its picture and the maker's contact lines.
#pragma once

#include "ui/BaseForm.h"

class QPushButton;

class TFrmABOUT : public BaseForm {
    Q_OBJECT
public:
    explicit TFrmABOUT(QWidget* parent = nullptr);

    QPushButton* BtnClose;   // 关闭
};

// Shows "关于.." modally.
void ShowAbout();
