/*
 * Binds the shared order approval form to the production plans.
 */
#include "FrmMadePlaneNoCheck.h"

TFrmMadePlaneNoCheck::TFrmMadePlaneNoCheck(QWidget* parent) : TOrderNoCheckForm(decision::OrderList::ProductionPlan, parent) {}
