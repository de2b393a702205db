// The goods catalogue, its drop-downs and the warehouses register their commands here at
// start-up: the catalogue tab "商品资料" (TFrmGoodsInfo) and the launcher "ShowWarehouses".
#pragma once

void RegisterGoodsForms();
