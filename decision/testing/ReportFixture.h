// A small business for the decision reports: goods with and without a folder, two customers,
// a supplier, two salesmen, two warehouses and departments, and a dozen documents between
// Friday 2026-03-27 and Monday 2026-04-06 (March into April, across the weeks of Monday 23,
// 30 March and 6 April). Every report must reproduce the figures below, worked out by hand.
//
// Goods: G1 标准砖 in folder 砖 (F1), G2 多孔砖 in 砖/多孔 (F2, below F1), G3 砌块 in no folder.
// Customers C1 城东工地, C2 城西工地 (categories K1, K2); supplier S1 砂石厂. Salesmen S01 小李,
// S02 小王; staff P01 老张 (purchasing, production). Warehouses W1, W2; departments D1, D2.
//
// Sales (type 16, a return 17); quantity × price, cost in brackets:
//   A  Fri 03-27 10:00  C1 W1 D1  S01          printed, approved  G1 100×0.5 (0.3); G3 10×2 (1.5)
//   B  Sun 03-29 09:00  C2 W1 D1  S01 + S02    printed, approved  G2 40×1 (0.6); G2 40×1 (0.6)
//                                                                  (two identical lines)
//   C  Mon 03-30 11:00  C1 W2 D2  S02 + S02    approved, followed up (bit 64)  G1 200×0.5 (0.3)
//   D  Tue 03-31 08:00  C2 W1 D1  S01          approved, split source (8+16)  G1 60×0.5 (0.3)
//   D-1, D-2 (split parts, bit 32)            G1 30×0.5 each: never counted
//   E  Wed 04-01 15:00  C1 W1 D1  S01          return (17), approved  G1 −20×0.5 (0.3)
//   F  Wed 04-01 10:00  C2 W2 D2  S02          a part split again (32+8+16)  G2 10×1 (0.6)
//   G  Mon 04-06 18:30  —  W2 D2  no salesman  not approved  G3 5×2 (no cost)
//
//   Counted: 9 lines; quantity 445; amount 290; profit 119.
//   By month (quantity): 2026年3月 450 (27日 110, 29日 80, 30日 200, 31日 60);
//                        2026年4月 −5 (1日 −10, 6日 5).
//   By Monday week of 2026 (quantity): week 13 190 (A, B: Sunday the 29th belongs to the week
//     of Monday the 23rd), week 14 250 (C, D, E, F), week 15 5 (G).
//   By customer (quantity): C1 290, C2 150, no customer 5.
//   By salesman (each of two salesmen half a line; S02 named twice on C takes half):
//     S01: 笔数 5, quantity 190, amount 130, profit 49 (week 13: 3 lines, week 14: 2)
//     S02: 笔数 2.5, quantity 150, amount 100, profit 40 (week 13: 1, week 14: 1.5)
//     total (the 8 lines with a salesman, G left out): 笔数 8, quantity 440, amount 280,
//     profit 109.
//   By goods (amount): G1 170, G2 90, G3 30.
//   Within folder F1 only (G3 out): quantity 430. Within warehouse W1 only: quantity 230.
//   Dates 03-27 … 04-05: quantity 440 (G falls on the 6th); 03-27 … 04-06: 445 (G at 18:30
//   belongs to its day).
//
// Purchases (S1, W1, D1, responsible P01):
//   P1 Fri 03-27 receipt (11), approved  G1 1000×0.25; G3 50×1.2
//   P2 Thu 04-02 return (12)             G1 −100×0.25
//   P3 Thu 04-02 price change (13)       G3 50×0.1
//   Counted: 4 lines; quantity 1000 (3月 1050, 4月 −50 on the 2nd); amount 290.
//
// Production orders:
//   M1 Mon 03-30 production (0), C1 W1 D1, P01, G1: 5000 ordered, 4000 in, 500 semi, 100
//      damaged, amount 2500, cost 1500, design SJ01, approved, completed 04-03
//   M2 Mon 04-06 17:00 outsourcing (1), S1 W2 D2, P01, G3: 300 ordered, amount 600, cost 450,
//      no design, not approved
//   Quantity 5300 (3月 5000, 4月 300; week 14 5000, week 15 300); cost 1950; by design:
//   SJ01 5000, no design 300.
#pragma once

#include "ShellFixture.h"

#include <QDate>

class ReportTest : public ShellTest {
protected:
    struct Ids {
        int f1 = 0, f2 = 0;            // goods folders
        int g1 = 0, g2 = 0, g3 = 0;    // goods
        int k1 = 0, k2 = 0;            // partner categories
        int c1 = 0, c2 = 0, s1 = 0;    // customers, supplier
        int w1 = 0, w2 = 0;            // warehouses
        int d1 = 0, d2 = 0;            // departments
    };
    Ids ids;

    // Writes the business above.
    void seedReports();

    static QDate firstDay() { return QDate(2026, 3, 27); }
    static QDate lastDay() { return QDate(2026, 4, 6); }
};
