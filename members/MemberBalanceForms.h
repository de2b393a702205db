// The members' balances, history and vouchers: 充值提现, 积分兑换, 积分清理, 消费明细 and 代金券.
#pragma once

void RegisterMemberBalanceForms();
