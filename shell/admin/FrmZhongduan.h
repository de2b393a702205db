// "在线终端": the database server's connections to this catalog, with the workstation and the
// time each one logged in; "删除" ends the chosen connection (never the program's own).
#pragma once

#include "lists/ListFormBase.h"

class TFrmZhongduan : public TListFormBase {
    Q_OBJECT
public:
    explicit TFrmZhongduan(QWidget* parent = nullptr);

    QAction* BtnRefresh;   // 刷新
    QAction* BtnDelete;    // 删除

    void DeleteClick();

protected:
    ListQuery listQuery() override;
    void formShow() override;
};

// Opens "在线终端" modally (right 101050).
void ShowConnections();
