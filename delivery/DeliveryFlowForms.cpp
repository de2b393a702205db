/*
 * Ties the class names of the delivery forms to factories, so registering builds no form; one is
 * constructed when its factory runs.
 */
#include "DeliveryFlowForms.h"

#include "DeliveryDispatchForm.h"
#include "DeliveryTripForm.h"
#include "DockUtils.h"
#include "FrmCarDeliveryCheck.h"
#include "FrmDeliveryQuXiao.h"
#include "FrmDeliveryQueRen.h"

// Each factory returns a newly allocated form and keeps no pointer to it, so the caller takes it
// over. The string is the key the form is registered under.
void RegisterDeliveryFlowForms()
{
    RegisterFormClass(QStringLiteral("TFrmCarDeliveryCheck"), [] { return new TFrmCarDeliveryCheck; });
    RegisterFormClass(QStringLiteral("TFrmDeliverySong"), [] { return new TFrmDeliverySong; });
    RegisterFormClass(QStringLiteral("TFrmDeliveryLahuo"), [] { return new TFrmDeliveryLahuo; });
    RegisterFormClass(QStringLiteral("TFrmSongHesuan"), [] { return new TFrmSongHesuan; });
    RegisterFormClass(QStringLiteral("TFrmLahuoHesuan"), [] { return new TFrmLahuoHesuan; });
    RegisterFormClass(QStringLiteral("TFrmDeliveryQueRen"), [] { return new TFrmDeliveryQueRen; });
    RegisterFormClass(QStringLiteral("TFrmDeliveryQuXiao"), [] { return new TFrmDeliveryQuXiao; });
    RegisterFormClass(QStringLiteral("TFrmDeliveryUpdate"), [] { return new TFrmDeliveryUpdate; });
}
