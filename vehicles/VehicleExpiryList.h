// The expiry lists behind the home-page reminders 15, 13 and 19: the vehicles in service
// whose insurance or annual check expires, or whose maintenance falls due, within system
// parameter 13 days (those already past included). They list at once and again at "刷新".
#pragma once

#include "VehicleRegisterSteps.h"
#include "lists/ListFormBase.h"

class TVehicleExpiryList : public TListFormBase {
    Q_OBJECT
public:
    vehicles::ExpiryKind kind() const { return kind_; }
    QAction* BtnRefresh;   // 刷新

protected:
    TVehicleExpiryList(vehicles::ExpiryKind kind, const QString& dateTitle, QWidget* parent);
    ListQuery listQuery() override;
    void formShow() override;

private:
    vehicles::ExpiryKind kind_;
};
