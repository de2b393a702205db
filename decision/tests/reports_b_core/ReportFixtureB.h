// The report fixture with what the gross profit, commission, target, goods, shortage and
// production reports need beyond it, worked out by hand below.
//
// - Sales documents carry their out-direction bit and DJMoneys = Σ quantity × price (A 70,
//   B 80, C 100, D 30, E −10, F 10, G 10); commissions per unit on B (first 0.1, second 0.05)
//   and C (first 0.02, second 0.01); introducers: A and E "老王", B "小陈", C blanks only,
//   F "老赵".
// - Targets: T1 S01 03-27 … 03-31, 200 pieces, 100 yuan; T2 S02 03-30 … 04-01, no quantity
//   target, 200 yuan.
//     T1: A 110 / 70, B half 40 / 40, D (08:00 on its last day) 60 / 30 → 210 / 140 (105%, 140%)
//     T2: C (S02 named twice: whole) 200 / 100, F 10 / 10 → 210 / 110 (quantity rate empty, 55%)
// - Stock: G1 500 in W1 (average 0.3, value 150), 100 in W2 (0.32, 32); G3 40 in W1.
//   Minimum stock G1 1000, G2 50, G3 none.
// - Order SC001 (G1): begun 03-25, agreed end 04-01, price 0.45; hours S01 03-30 8 h,
//   S02 03-30 6 h, S01 03-31 4 h, and a piece-work entry that never counts; materials G3
//   issued 20 twice, returned 5, used 30 at 1.5; G2 prepared 10.
#pragma once

#include "ReportFixture.h"

class ReportTestB : public ReportTest {
protected:
    void seedReportsB();
};
