// bench_gen: writes several years of a brick factory's business as PostgreSQL COPY text
// files, for loading into a freshly installed database (bench/make-bench-db does that).
//
//   bench_gen [--out DIR] [--years N] [--end YYYY-MM-DD] [--seed S] [--scale F]
//             [--goods N] [--customers N] [--suppliers N] [--sales-per-day N]
//             [--purchases-per-day N] [--jobs N]
//
// The same options, seed and end date included, give byte-identical files. Besides one
// <table>.copy file per table the tool writes check.sql (refuses an installation whose
// numbering prefixes differ from the ones used here), load-<n>.sql (the \copy commands in
// groups of about equal size that can run side by side), post.sql (what the database
// derives after loading: stock balances, numbering counters, rights, sequences) and
// summary.txt (rows per table).
//
// The story follows the program's rules: documents are saved, printed, then approved;
// printing posts the goods amount to the partner ledger; receipts and payments raise the
// document's received and settled amounts; stock moves only with approved documents, and
// no document takes more than the store can give (approved stock in, less every outbound
// document whatever its state). Numbers are the series' prefixes with eight-digit counters
// and follow the dates within each series.
#include "bench_gen_util.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <ctime>
#include <iostream>
#include <map>
#include <memory>
#include <set>
#include <sys/stat.h>

using namespace bench;

namespace {

// ---------------------------------------------------------------------------------------
// Options
// ---------------------------------------------------------------------------------------

struct Options {
    // The folder that receives the .copy files, the SQL scripts and the summary. Generator::run
    // makes the last folder of the path when it is missing, with a single mkdir call, so the
    // folders above it have to exist already.
    std::string out = "bench/out/data";
    int years = 5;
    // Day number as daysFromCivil counts. The 0 is not used as a date: parseOptions puts today's
    // local date here before it reads the arguments, and --end replaces that.
    int endDay = 0;
    uint64_t seed = 20200306;
    double scale = 1.0;
    // A negative number means "not given". parseOptions then puts in the default times the scale,
    // or raises a given number to its minimum, so the generator itself sees only the settled
    // figures.
    int goods = -1, customers = -1, suppliers = -1;
    // Negative means "not given" here too, with defaults of 150 and 10 times the scale. Numbers
    // given on the command line are not multiplied by the scale.
    double salesPerDay = -1, purchasesPerDay = -1;
    // How many load-<n>.sql files the \copy commands are spread over, held between 1 and 8. It has
    // no influence on the generated rows.
    int jobs = 2;
};

// Ends the process with code 2, for "--help" as well as for a wrong option, whereas a failure
// while generating gives code 1 from main. Because it does not return, parseDate and parseOptions
// need no path for going on after it.
[[noreturn]] void usage(const std::string& msg)
{
    std::cerr << "bench_gen: " << msg << "\n"
              << "usage: bench_gen [--out DIR] [--years N] [--end YYYY-MM-DD] [--seed S] [--scale F]\n"
                 "                 [--goods N] [--customers N] [--suppliers N] [--sales-per-day N]\n"
                 "                 [--purchases-per-day N] [--jobs N]\n";
    std::exit(2);
}

// Turns a date into the day number that the whole generator computes with, so that spans and ages
// are plain subtractions. All three numbers have to be read; otherwise usage ends the program.
int parseDate(const std::string& s)
{
    int y = 0, m = 0, d = 0;
    if (std::sscanf(s.c_str(), "%d-%d-%d", &y, &m, &d) != 3 || m < 1 || m > 12 || d < 1 || d > 31)
        usage("bad date " + s);
    return daysFromCivil(y, m, d);
}

// Today's date in the machine's own time zone. struct tm counts years from 1900 and months from 0,
// hence the two additions. Without --end the period generated therefore depends on the day of the
// run.
int localToday()
{
    const std::time_t now = std::time(nullptr);
    std::tm tm {};
    localtime_r(&now, &tm);
    return daysFromCivil(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
}

// Works in two passes: the loop only records what was given, then the checks and defaults follow.
// The defaults have to wait because they depend on --scale, which may stand anywhere on the
// command line.
Options parseOptions(int argc, char** argv)
{
    Options o;
    o.endDay = localToday();
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Takes the argument after the option and moves the loop's own index, captured by
        // reference, so that the loop does not read the value as the next option. An option
        // standing last without its value ends in usage.
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) usage(a + " needs a value");
            return argv[++i];
        };
        try {
            if (a == "--out") o.out = value();
            else if (a == "--years") o.years = std::stoi(value());
            else if (a == "--end") o.endDay = parseDate(value());
            else if (a == "--seed") o.seed = std::stoull(value());
            else if (a == "--scale") o.scale = std::stod(value());
            else if (a == "--goods") o.goods = std::stoi(value());
            else if (a == "--customers") o.customers = std::stoi(value());
            else if (a == "--suppliers") o.suppliers = std::stoi(value());
            else if (a == "--sales-per-day") o.salesPerDay = std::stod(value());
            else if (a == "--purchases-per-day") o.purchasesPerDay = std::stod(value());
            else if (a == "--jobs") o.jobs = std::stoi(value());
            else if (a == "-h" || a == "--help") usage("help");
            else usage("unknown option " + a);
        } catch (const std::logic_error&) {
            // std::stoi, std::stod and std::stoull report text without a number as
            // invalid_argument and a number too large as out_of_range. Both derive from
            // std::logic_error, so this one handler covers them.
            usage("bad value for " + a);
        }
    }
    if (o.years < 1 || o.years > 30) usage("--years must be 1 to 30");
    if (o.scale <= 0) usage("--scale must be positive");
    // A given number is taken as it is, apart from the lower limit; a missing one is the default
    // times the scale. With --scale 0.1 the goods come to 30 and are raised to 60, the customers
    // to 200, and the suppliers to 10, raised to 20. With --scale 2 --customers 500 there are
    // still 500 customers.
    auto scaled = [&](int v, int dflt, int lo) { return v >= 0 ? std::max(lo, v) : std::max(lo, int(std::lround(dflt * o.scale))); };
    // The minimum of 60 matters to makeCatalogue, which takes 16 materials and 6 semi-finished
    // goods out of this number. That leaves at least 38 products, so that all seven categories
    // have some and planProduction can pick its three best sellers.
    o.goods = scaled(o.goods, 300, 60);
    // makePartners makes the first four customers large contractors and the last one the walk-in
    // customer, so the list has to be longer than that. The minimum also leaves room for the other
    // kinds.
    o.customers = scaled(o.customers, 2000, 40);
    // The first 16 suppliers each take on one material. A minimum of 20 therefore makes sure that
    // no material is left without a supplier, which purchases and purchasePlans rely on.
    o.suppliers = scaled(o.suppliers, 100, 20);
    if (o.salesPerDay < 0) o.salesPerDay = 150 * o.scale;
    if (o.purchasesPerDay < 0) o.purchasesPerDay = 10 * o.scale;
    if (o.salesPerDay < 1 || o.purchasesPerDay < 0.5) usage("too few documents a day");
    o.jobs = std::clamp(o.jobs, 1, 8);
    return o;
}

// ---------------------------------------------------------------------------------------
// What the factory makes, buys and who it sells to
// ---------------------------------------------------------------------------------------

enum Cls { Big, Builder, Developer, Dealer, Muni, Person, WalkIn, ClsCount };

// Goods folders: 1 成品 with one folder per product category (2…8), 9 半成品, 10 砖坯,
// 11 原材料 with 12 页岩, 13 煤矸石, 14 粉煤灰, 15 黏土, 16 燃料, 17 辅料.
struct Category {
    // The name of the category's folder. The folder's id is the category's position plus 2,
    // because folder 1 is the parent of them all.
    const char* folder;
    const char* prefix;
    std::vector<const char*> names;
    // The first size is the reference for basePrice. makeCatalogue scales the price of the other
    // sizes by their volume against it, so putting another size first changes the prices of the
    // whole category.
    std::vector<std::array<int, 3>> sizes;   // millimetres
    std::vector<const char*> styles;
    double basePrice;                        // list price of the first kind, yuan a piece
    double share;                            // share of the sales lines
};

// Built once, at the first call. The position in this list is the category number held in
// Goods::cat, and the rows of recipes(), the columns of the lean table and the folder ids follow
// it. A category moved or added here has to be moved or added there as well.
const std::vector<Category>& categories()
{
    static const std::vector<Category> c = {
        {"红砖", "HZ", {"标准红砖", "页岩实心砖", "煤矸石烧结砖", "清水墙砖", "烧结普通砖", "黏土实心砖"},
         {{240, 115, 53}}, {"MU10", "MU15", "MU20", "MU25", "MU30"}, 0.45, 0.30},
        {"空心砖", "KX", {"页岩空心砖", "保温空心砖", "粉煤灰空心砖", "烧结空心砖"},
         {{240, 240, 115}, {240, 190, 115}, {190, 190, 90}, {240, 115, 90}, {290, 240, 190}, {240, 240, 190}},
         {"MU3.5", "MU5.0", "MU7.5"}, 1.80, 0.20},
        {"多孔砖", "DK", {"烧结多孔砖", "页岩多孔砖", "煤矸石多孔砖"},
         {{240, 115, 90}, {190, 190, 90}, {240, 180, 115}, {240, 240, 90}}, {"KP1 MU10", "M型 MU10", "MU15", "MU20"},
         0.75, 0.20},
        {"砌块", "QK", {"加气混凝土砌块", "混凝土空心砌块", "页岩烧结砌块", "轻集料砌块"},
         {{600, 200, 200}, {600, 240, 200}, {390, 190, 190}, {365, 240, 240}, {600, 100, 200}},
         {"B06 A3.5", "B06 A5.0", "MU5.0", "MU7.5", "MU10"}, 3.20, 0.10},
        {"透水砖", "TS", {"陶瓷透水砖", "透水砖", "生态透水砖", "仿石透水砖"},
         {{200, 100, 55}, {300, 300, 55}, {200, 200, 60}, {300, 150, 60}}, {"红色", "灰色", "黄色", "黑色", "咖啡色"},
         2.20, 0.10},
        {"装饰砖", "ZS", {"仿古青砖", "劈开砖", "文化砖", "清水砖"},
         {{240, 115, 53}, {240, 60, 12}, {200, 50, 12}}, {"青灰色", "赭红色", "米黄色", "砖红色"}, 1.60, 0.05},
        {"路面砖", "LM", {"植草砖", "路沿石", "护坡砖", "广场砖"},
         {{400, 200, 80}, {500, 300, 120}, {250, 250, 60}}, {"C30", "C40", "灰色", "红色"}, 4.50, 0.05},
    };
    return c;
}

// Raw materials and supplies: the usual load of one truck and the store they are kept in
// (3 raw materials, 4 fuel); supplierKind 0 raw material, 1 fuel, 2 supplies.
struct MaterialDef {
    // The folder id as makeCatalogue writes it to GoodsMulu, 12 to 17 for the materials.
    int folder;
    const char* self;
    const char* name;
    const char* model;
    const char* unit;
    // Yuan for one unit as named in unit, at the level of the last day; earlier days are cheaper
    // through level(). The truck load is counted in the same unit, so it is 35 tonnes of shale but
    // 2000 kilograms of iron oxide.
    double price;
    double truck;
    int store;
    int supplierKind;
};

// The position in this list is the material number that recipes(), Goods::material and
// suppliersOf_ use. Inserting an entry in the middle would shift the recipes onto other materials;
// an entry at the end leaves them as they are but takes one product out of the total of goods.
const std::vector<MaterialDef>& materialDefs()
{
    static const std::vector<MaterialDef> m = {
        {12, "YL001", "页岩", "粒径≤50mm", "吨", 38, 35, 3, 0},
        {12, "YL002", "优质页岩", "粒径≤50mm", "吨", 45, 35, 3, 0},
        {13, "YL003", "煤矸石", "粒径≤30mm", "吨", 25, 35, 3, 0},
        {14, "YL004", "粉煤灰", "II级干灰", "吨", 60, 30, 3, 0},
        {15, "YL005", "黏土", "塑性指数≥12", "吨", 30, 30, 3, 0},
        {15, "YL006", "石粉", "0-5mm", "吨", 28, 32, 3, 0},
        {16, "RL001", "燃料煤", "5500大卡", "吨", 820, 32, 4, 1},
        {16, "RL002", "内燃煤粉", "4500大卡", "吨", 650, 30, 4, 1},
        {17, "FL001", "水泥", "P.O42.5", "吨", 420, 32, 3, 2},
        {17, "FL002", "河砂", "中砂", "立方", 95, 20, 3, 2},
        {17, "FL003", "石灰", "生石灰粉", "吨", 380, 30, 3, 2},
        {17, "FL004", "氧化铁红", "S130", "公斤", 4.2, 2000, 3, 2},
        {17, "FL005", "氧化铁黄", "S313", "公斤", 5.5, 2000, 3, 2},
        {17, "FL006", "铝粉膏", "GLS-65", "公斤", 18, 1000, 3, 2},
        {17, "FL007", "打包带", "PP 16mm", "卷", 45, 200, 3, 2},
        {17, "FL008", "木托盘", "1100×1100", "个", 35, 400, 3, 2},
    };
    return m;
}

// Materials (index into materialDefs) used per 1000 pieces, or per 10 m³ of goods sold
// by volume, per product category.
const std::vector<std::vector<std::pair<int, double>>>& recipes()
{
    // The outer position is the category, the pairs are material number and quantity. An order of
    // 6000 solid red bricks, the first row, takes 6 × 2.6 = 15.6 tonnes of material 0. No material
    // stands twice in a row, and planProduction counts on that when it looks up the row a material
    // was planned on.
    static const std::vector<std::vector<std::pair<int, double>>> r = {
        {{0, 2.6}, {2, 0.6}, {7, 0.15}, {6, 0.08}, {14, 0.05}},
        {{1, 3.5}, {3, 0.8}, {6, 0.15}, {14, 0.10}, {15, 0.3}},
        {{0, 2.2}, {2, 0.8}, {6, 0.10}, {14, 0.06}},
        {{3, 6.0}, {8, 1.2}, {10, 1.0}, {13, 3.0}, {15, 0.5}},
        {{8, 0.6}, {9, 1.2}, {11, 15}, {12, 5}, {15, 0.8}},
        {{4, 3.0}, {6, 0.20}, {14, 0.05}},
        {{8, 1.5}, {9, 3.0}, {5, 2.0}, {15, 1.0}},
    };
    return r;
}

// Sales by month (winter and the Spring Festival are quiet, spring and autumn busy).
constexpr std::array<double, 12> kMonthFactor = {0.55, 0.40, 1.00, 1.35, 1.35, 1.10, 0.85, 0.85, 1.25, 1.35, 1.10, 0.70};

const std::vector<const char*> kSurnames = {
    "王", "李", "张", "刘", "陈", "杨", "赵", "黄", "周", "吴", "徐", "孙", "胡", "朱", "高", "林", "何", "郭",
    "马", "罗", "梁", "宋", "郑", "谢", "韩", "唐", "冯", "于", "董", "萧", "程", "曹", "袁", "邓", "许", "傅",
    "沈", "曾", "彭", "吕", "苏", "卢", "蒋", "蔡", "贾", "丁", "魏", "薛", "叶", "阎", "余", "潘", "杜", "戴",
    "夏", "钟", "汪", "田", "任", "姜", "范", "方", "石", "姚", "谭", "廖", "邹", "熊", "金", "陆", "郝", "孔",
    "白", "崔", "康", "毛", "邱", "秦", "江", "史", "顾", "侯", "邵", "孟", "龙", "万", "段", "亓", "毕", "焦"};
const std::vector<const char*> kGiven = {
    "建国", "秀英", "伟", "芳", "娜", "敏", "静", "丽", "强", "磊", "军", "洋", "勇", "艳", "杰", "娟", "涛",
    "明", "超", "秀兰", "霞", "平", "刚", "桂英", "德胜", "庆华", "桂兰", "长海", "立新", "志刚", "海燕",
    "建华", "红梅", "玉兰", "新民", "宝山", "春生", "振华", "国强", "文华", "学军", "永刚", "建军", "秀珍",
    "凤英", "玉珍", "德明", "淑珍", "保国", "兴旺", "福生", "长江", "树林", "金山", "玉梅", "红霞", "志强",
    "海波", "晓东", "丽娟", "宏伟", "春燕", "建平", "卫东", "向阳", "家豪", "子涵", "浩然", "梓轩", "一鸣"};
const std::vector<const char*> kPlaces = {
    "济南", "历城", "历下", "槐荫", "天桥", "长清", "章丘", "济阳", "莱芜", "平阴", "商河", "钢城", "淄博",
    "张店", "泰安", "肥城", "德州", "齐河", "聊城", "滨州", "邹平", "临沂", "潍坊", "青州", "东营"};
const std::vector<const char*> kKeywords = {
    "鲁建", "宏达", "金盾", "鑫泰", "中汇", "华通", "恒信", "永安", "泰和", "建邦", "广厦", "盛世", "天成", "中兴",
    "东方", "新城", "润丰", "兴业", "华夏", "鼎盛", "金鼎", "通达", "瑞祥", "富源", "长城", "安泰", "同力", "德润",
    "众诚", "弘毅", "海川", "信达", "嘉禾", "明远", "鸿运", "聚力", "立信", "博远", "宏图", "力源", "顺发", "利民",
    "永兴", "鑫源", "恒通", "宏伟", "鑫盛", "华强", "金泰", "汇丰"};
const std::vector<const char*> kDistricts = {
    "历下区", "市中区", "槐荫区", "天桥区", "历城区", "长清区", "章丘区", "济阳区", "莱芜区", "钢城区", "平阴县", "商河县"};
const std::vector<const char*> kRoads = {
    "工业北路", "经十路", "二环东路", "花园路", "北园大街", "解放路", "文化东路", "英雄山路", "经十西路", "旅游路",
    "凤鸣路", "春博路", "明水大街", "汇泉路", "济齐路", "建设路", "和平路", "山大路", "泉城路", "舜耕路"};

// The operators' password "brixel123", an argon2id hash as the program checks it.
const char* kOperatorHash =
    "$argon2id$v=19$m=65536,t=2,p=1$bPy6H83gluzJ4UdUU+HrhA$1oX0JAqOBi2xLNtsTdOZUOOQYOMUECUnW1O7Anq4ybE";

// Department ids run from 1 in the order of creation, so department n stands at index n - 1 of
// depts_.
struct Dept {
    int id;
    std::string code, name, tel;
    int flag;
    int parent;     // -1 top
    // The ids from the top department down to this one, with a comma on both sides of each, such
    // as ",2,3,". The outer commas let a search for ",3," find department 3 without also finding
    // 13.
    std::string paths;
};

// Other structures refer to people in two ways: salesmen_, drivers_, porters_ and
// Partner::salesman hold indexes into staff_, while documents hold the code. Mixing them up
// compiles only where a string is expected, so look at which one a field wants.
struct Staff {
    std::string code;
    int dept;
    std::string name, sex;
    // A bit mask. makeOrganisation gives 1 to drivers, 2 to salesmen, 4 to the finance staff, 8 to
    // storekeepers, 16 to people in charge, 32 to porters and 64 to workers. Sums combine them:
    // the head of production has 80 = 64 + 16, the buyers 24 = 16 + 8.
    int userClass;
    int post;       // lookup list 2
    // Set for salesmen only, 1.5 for the key account people and 1 for the others. makeSale
    // multiplies with it without asking whether it is set, so a customer's salesman has to come
    // from salesmen_.
    Money ywtc;     // commission percent
    int birthDay, onWork;
    bool onDuty = true;
    bool oper = false;
};

struct Goods {
    // Equals the position in goods_. Position 0 is an empty filler, so loops over the goods start
    // at 1.
    int code = 0;
    int folder = 0;
    int spType = 1;
    int cat = -1;          // product category; -1 for materials and semi-finished goods
    int material = -1;     // index into materialDefs()
    std::string self, name, model, style, unit;
    // tiji is the volume of one unit in cubic metres, which planDelivery needs to count trucks.
    // step is the smallest quantity traded, and the quantities of sales and returns are kept to
    // multiples of it.
    Money buy = 0, sale = 0, tiji = kNone, step = units(1);
    // Bit 1 marks a stopped product: it gets no opening stock, stands in no customer's choice and
    // is not produced. Semi-finished goods carry 2.
    int flags = 0;
    int store = 1;
    const char* state = "成品";
    double popularity = 0;
    double estimate = 0;   // expected quantity a day (products sold, materials used)
    // Starts at the estimate and is moved by day() one thirtieth of the way towards each day's
    // figure. Production and purchases follow it, so they react to a change in sales within weeks,
    // not from one day to the next.
    double ema = 0;        // running average of the same
    // Set to 0 at the start of a day, raised by sales for products and by issues to production for
    // materials, and worked into ema at the end of the day.
    double today = 0;
    // True from the production order until its last lot is in. Without it a product that is still
    // short would get a new order each day while the first is under way.
    bool producing = false;
    Money pending = 0;     // received on documents not approved (never counts as stock)
};

// One record type for customers, suppliers and the few other parties. Its id is its position in
// partners_, where 0 stays empty, so that an id above 0 means a real partner.
struct Partner {
    int id = 0;
    std::string code, name;
    // leixing is 0 for suppliers, 1 for customers and 2 to 5 for insurer, repair shop, filling
    // station and vehicle office. type is a TYClient id.
    int leixing = 1, type = 0;
    Cls cls = Dealer;
    std::string contact, tel, mobile, address;
    int salesman = -1;     // index into staff_
    int member = -1;       // index into members_
    // Relative share in the random choice of customers. Only the proportion counts: one with
    // weight 12 is drawn twice as often as one with 6.
    double weight = 0;
    // Used for the agreed payment date of a document that has an open amount and no planned
    // payment left; planPayments takes at least seven days.
    int creditDays = 30;
    Money credit = kNone;
    std::vector<int> supplies;    // goods codes a supplier delivers
};

// The id is the position in members_ plus 1. Partner::member holds the position, documents and
// money events hold the id.
struct Member {
    int id;
    std::string code, name, sex, tel, address;
    int type, dept, birth, inputDay;
    std::string salesman;
    // Kept as a floating-point sum over all sales and rounded only when writeMembersAndFleet
    // writes the row; stored, being money, stays in Money throughout.
    double points = 0;
    Money stored = 0;
    int flags = 0;
};

struct Car {
    int id;
    std::string plate, name;
    int type;              // lookup list 4
    std::string colour;
    int fuel, dept;
    std::string driver;
    int buyDay;
    Money price;
    // Days of the last record of each kind, 0 while none fell within the generated years.
    // writeMembersAndFleet works out the next due dates from them and leaves a date open for 0.
    int lastMaint = 0, lastCheck = 0, lastInsure = 0;
    int64_t km = 0;
};

// ---------------------------------------------------------------------------------------
// Documents in the making
// ---------------------------------------------------------------------------------------

inline Stamp minutes(Stamp s, int64_t m) { return s + m * 60; }

// A line of a stock document. Quantities are negative on sales returns. kNone stands for "no
// value" and is not the same as a price or commission of zero.
struct Line {
    int goods;
    const char* state;
    Money qty, price;
    // Cost price, list price, and the commission on one piece for the first and the second
    // salesman. writeDoc works out the discount from price and list price when there is one.
    Money cb = kNone, listp = kNone, tc = kNone, tc2 = kNone;
};

// Everything that goes into one StoreGoodsInOut row. Since a row is written once and not changed
// afterwards, payments, deliveries and follow-up visits have to be settled in this record before
// writeDoc. A Stamp of 0 means that the event has not happened.
struct Head {
    // The callers that plan payments or deliveries set it to nextRec_ + 1 beforehand, because
    // events and trips store it. writeDoc then assigns the same number.
    int rec = 0;
    std::string no;
    // Types used here: 0 opening stock, 11 purchase, 16 sale, 17 sales return, 19 issue of
    // materials, 20 production intake. Flags are bits: 1 outbound, 2 printed, 4 approved, 64
    // followed up. An approved sale is 7, an approved purchase 6.
    int type = 0, flags = 0;
    Stamp date = 0;
    int store = 1, client = -1, dept = -1;
    std::string sell, sell2, zd, user, tele, addr, note, yewuCode;
    // 1 when the goods travel by the factory's trucks, as a delivery for sales or a pick-up for
    // purchases; planDelivery does nothing for 0.
    int yewuFlag = 0;
    Money dj = 0;
    std::string printMan;
    Stamp printDate = 0;
    std::string checkMan;
    Stamp checkDate = 0;
    std::string oldNo, tuiNo;
    Money rece = kNone;
    int customId = -1;
    std::string customCode;
    Stamp songhuo = 0;
    // The amount settled so far; sk below is the amount received or paid. planPayments raises both
    // by the same sums.
    Money sy = 0;
    Stamp syDate = 0, nextSk = 0;
    Money sk = 0;
    Stamp skDate = 0;
    Stamp shCheck = 0, shPd = 0, songDao = 0, queRen = 0;
    std::string shCheckMan, shPdMan, queRenMan;
    Stamp hfDate = 0;
    std::string hfMan, hfResult, hfEnd;
};

// A money movement, booked after all documents so that the numbers follow the dates.
struct MoneyEvent {
    // The moment decides the order of booking. Events are collected in the order in which
    // documents are made, and a payment may lie weeks after its document, so bookMoney sorts them
    // before it gives out numbers.
    Stamp at;
    // Taken from a counter shared with the trips. It settles the order of events at the same
    // moment, so that sorting gives one result only.
    int64_t seq;
    int kind;              // 0 sales receipt, 1 purchase payment, 2 other income or expense, 3 transfer, 4 recharge
    int inout;             // 0 receipt, 1 payment
    int syType;
    // The id of the record the money belongs to: the stock document, the row in qtsk or the
    // member's top-up, depending on kind. A transfer has none and carries -1.
    int fixNum;
    std::string docNo;
    int client, dept;
    std::string man, input, userName, customCode, comeNote;
    int customId = -1;     // the member by record (-1: none)
    Money amount;
    int account;           // CanshuInit.KemuID
    int account2 = -1;     // a transfer's receiving account
};

// One truck on the road for one document; a large document has up to four. bookTrips sorts and
// numbers them at the end, as bookMoney does with money.
struct Trip {
    Stamp at;
    int64_t seq;
    int cls;               // 0 delivery, 1 pick-up
    int rec;
    std::string docNo;
    int car;
    // Arrival, or 0 while the truck is still under way on the last day. Fees, result and the
    // person who closed the trip are filled in only when this is set.
    Stamp done;
    Money km;
    std::string user, tele, addr, goodsInfo;
    Money goodsNumber;
    // Positions in porters_, not in staff_, so two look-ups lead to the code.
    std::array<int, 2> porters;
};

// Its position in orders_ is rec - 1. The rows are written only at the end, because shipments and
// receipts raise the shipped quantities until the last day.
struct Order {             // sales orders, purchase plans, production plans
    int rec;
    std::string no;
    // Type 0 is a purchase plan, 1 a sales order, 2 a production plan. The flags are those of the
    // stock documents, with 128 for a rejected order.
    int type, flags;
    Stamp date;
    int store, client, dept;
    std::string sell, zd, user, tele, addr, note;
    Stamp daohuo = 0, printDate = 0, checkDate = 0, rejectDate = 0;
    std::string rejectNote;
    int planGoods = -1;
    Money planNumber = kNone, succNumber = 0;
    // shipped counts what printed documents have delivered or received against this line.
    // writeOrders caps it at the ordered quantity when writing.
    struct L { int goods; Money qty, price, shipped; };
    std::vector<L> lines;
};

// A production order. Its position in made_ is rec - 1, and the tasks for its lots carry that
// position.
struct MadeOrder {
    int rec;
    std::string no, planNo;
    Stamp date;
    int goods;
    Money qty, price;
    int begin, end;
    Money succ = 0;
    // The output arrives in this many lots; lotsDone counts the ones taken in, and the one that
    // makes both equal closes the order.
    int lots = 4, lotsDone = 0;
    Stamp finished = 0;
};

// Work put off to a later day. It is filed under that day in tasks_, and day() hands it to the
// right method by kind.
struct Task {
    int kind;              // 0 production intake, 1 order shipment, 2 sales return
    // What they hold depends on the kind. For 0, a is the position in made_ and b the lot; for 1,
    // a is the position in orders_ and b the number of shipments left, this one included; for 2, a
    // is the position in returns_.
    int a, b;
};

// A sales return agreed at the time of the sale and carried out days later. The line is a copy of
// the sold line with a negative quantity, so it keeps the price, cost and commission of that sale.
struct ReturnPlan {
    int client;
    std::string no;
    Line line;
};

// ---------------------------------------------------------------------------------------
// The generator
// ---------------------------------------------------------------------------------------

class Generator {
public:
    // Keeps a reference to the options, so they have to live as long as the generator; main
    // declares them first.
    explicit Generator(const Options& o) : o_(o), rng_(o.seed)
    {
        // The length is that of as many calendar years from 2000 on, leap days included. Five
        // years run from 2000-01-01 to 2005-01-01 and make 1827 days; the period then starts 1826
        // days before the end day and counts both its first and its last day.
        startDay_ = o.endDay - (daysFromCivil(2000 + o.years, 1, 1) - daysFromCivil(2000, 1, 1)) + 1;
        nDays_ = o.endDay - startDay_ + 1;
        // One list of tasks per day, plus 400 spare days. Lots and shipments planned near the end
        // fall into the spare part, where day() does not reach, so they simply stay undone.
        tasks_.resize(size_t(nDays_) + 400);
        for (auto& a : avail_) a.clear();
    }

    // The order of the steps is fixed by what each needs: people before customers, goods before
    // suppliers and prices, demand before the opening stock. The days then run one after the
    // other, and whatever depends on all of them is written last.
    void run();

private:
    // Set-up
    void openTables();
    // Departments first, then people, since each person belongs to one. Some code relies on the
    // ids given here: department 1 is the management, and the three workshops follow the
    // production department directly.
    void makeOrganisation();
    void makeCatalogue();
    void makePartners();
    void makeFleetAndAssets();
    void estimateDemand();
    // Writes one approved inbound document per store on the day before the first, so that sales
    // have something to take from. It needs the estimates of estimateDemand.
    void openingStock();

    // A day of business
    void day(int d);
    // Makes the monthly plans, then looks through all products for low stock. A new order writes
    // its materials and their issue at once and leaves its four intakes as tasks for the coming
    // days.
    void planProduction(int d);
    void intake(int d, int order);
    void purchasePlans(int d);
    void purchases(int d, double season);
    void salesOrders(int d, double season);
    // Takes the number of shipments still to come, this one included, divides the open quantities
    // by it and hands the result to makeSale as an ordinary sale that names the order.
    void shipment(int d, int order, int left);
    void sales(int d, double season);
    // The one way for goods to be sold, from the counter (order -1) or from a sales order (its
    // position in orders_). It fixes the state, plans money and trucks, writes the document and
    // then updates the order, the member's points and a possible return.
    void makeSale(Stamp at, int client, std::vector<Line>& lines, int order);
    void saleReturn(int d, const ReturnPlan& p);
    void fleetRecords(int d);
    void otherMoney(int d, double season);

    // Helpers
    std::vector<Line> pickLines(Rng& r, int client, int count, int d, bool capToStock);
    Money lineQty(Rng& r, Cls cls, const Goods& g);
    Money priceFor(Rng& r, int client, const Goods& g, int d);
    // Price level, falling in a straight line by three hundredths for each year before the end
    // day: 0.97 one year back, 0.85 five years back. At the longest period allowed, 30 years,
    // about a tenth is left, so prices stay above zero.
    double level(int d) const { return 1.0 - 0.03 * double(o_.endDay - d) / 365.0; }
    // A price at the level of day d, rounded to the step and never below one step, so that cheap
    // goods do not end up free in early years.
    Money levelled(Money v, int d, Money step) const { return std::max(step, fromDouble(double(v) / kUnit * level(d), step)); }
    // What a store can still give of one good. Stores run from 1 to 4; row 0 of the array is not
    // used.
    Money& avail(int store, int goods) { return avail_[size_t(store)][size_t(goods)]; }
    void applyStock(const Head& h, const std::vector<Line>& lines);
    void writeDoc(Head& h, const std::vector<Line>& lines);
    static Money total(const std::vector<Line>& lines);
    void postGoods(const Head& h, const char* dataType, Stamp at);
    void planPayments(Head& h, Cls cls, int d);
    void planDelivery(Head& h, const std::vector<Line>& lines);
    // Draws the state a document is in on the last day. Documents are written once, in that final
    // state, and do not pass through the earlier ones.
    int status(int d, int base);
    void stamp(Head& h, Stamp at, const std::string& printMan, const std::string& checkMan);
    // Raises the counter first, so the first sale is XSD00000001. Numbers follow the dates only if
    // this is called in date order, which is why the days sort their times and money and trips are
    // numbered at the end. The counters also tell writeScripts which series were used and how far.
    std::string number(int kind) { char b[40]; std::snprintf(b, sizeof b, "%s%08d", prefix(kind), ++counters_[kind]); return b; }
    static const char* prefix(int kind);
    std::string operatorOf(int dept) const;
    std::string goodsInfo(const std::vector<Line>& lines) const;
    // Midnight after the last day. Anything at or past it has not happened yet, so comparisons
    // with it use >= for "too late".
    Stamp endStamp() const { return at(o_.endDay + 1, 0); }
    // Days before the last one; 0 on the last day itself. The older a document, the more of its
    // steps are taken as done.
    int age(int d) const { return o_.endDay - d; }
    // A normally distributed number by the Box–Muller method from two uniform ones. The lower
    // limit keeps the logarithm away from zero, where it would be infinite. Each call takes two
    // numbers from the main sequence.
    double normal() { const double u = std::max(1e-12, rng_.real()), v = rng_.real(); return std::sqrt(-2 * std::log(u)) * std::cos(6.283185307179586 * v); }

    // Afterwards
    void bookMoney();
    void bookTrips();
    void writeOrders();
    void writeMadeOrders();
    void writeMembersAndFleet();
    void writeScripts(double seconds);

    const Options& o_;
    // A single sequence for nearly everything, so one draw more or less shifts all that is drawn
    // after it. The same options still repeat exactly, but a change in code changes the data for a
    // given seed.
    Rng rng_;
    int startDay_ = 0, nDays_ = 0;
    int64_t seq_ = 0;

    std::map<std::string, std::unique_ptr<CopyTable>> t_;
    // A name that openTables has not defined throws std::out_of_range, which main reports as an
    // error. The references returned stay valid, since tables are only added in openTables.
    CopyTable& T(const char* name) { return *t_.at(name); }

    std::vector<Dept> depts_;
    int salesDept_ = 0, prodDept_ = 0, finDept_ = 0, storeDept_ = 0, transDept_ = 0, buyDept_ = 0;
    std::vector<int> outlets_;
    std::vector<Staff> staff_;
    std::vector<int> salesmen_, keyAccount_, drivers_, porters_, workers_;
    // These codes are fixed here and have to agree with the ones makeOrganisation gives out: 1001
    // for the first manager, 4001 and 4002 for finance, and so on. Only the clerk is looked up
    // there.
    std::string manager_ = "1001", cashier_ = "4002", accountant_ = "4001", storekeeper_ = "5001",
                dispatcher_ = "6001", buyer_ = "7001", prodHead_ = "3001", clerk_;
    std::vector<Goods> goods_;                       // index = GoodsCode
    std::vector<int> products_, semis_, materialCodes_;
    // Running totals of the weights, one list per kind of customer, matched position by position
    // by prodIdx_ below. A weighted draw gives a position here, and prodIdx_ turns it into a goods
    // code.
    std::array<std::vector<double>, ClsCount> prodCum_;
    std::array<std::vector<int>, ClsCount> prodIdx_;
    std::vector<Partner> partners_;                  // index = ClientID
    std::vector<int> customers_, suppliers_;
    // customerCum_ runs alongside customers_, orderCum_ alongside orderCustomers_. The second pair
    // holds only the kinds of customers that place orders.
    std::vector<double> customerCum_, orderCum_;
    std::vector<int> orderCustomers_;
    std::vector<std::vector<int>> suppliersOf_;       // per material index
    // The agreed price by customer id and goods code, at the level of the last day; priceFor
    // brings it to the day of the sale.
    std::map<std::pair<int, int>, Money> customerPrice_;
    std::vector<Member> members_;
    std::vector<Car> cars_;
    std::vector<int> trucks_;

    // The quantity a store can still give: approved receipts less everything that outbound
    // documents take, whatever their state. applyStock is the only place that changes it after the
    // lists are sized.
    std::array<std::vector<Money>, 5> avail_;
    std::vector<MoneyEvent> money_;
    std::vector<Trip> trips_;
    std::vector<Order> orders_;
    std::vector<MadeOrder> made_;
    std::vector<std::vector<Task>> tasks_;
    std::vector<ReturnPlan> returns_;
    std::map<int, int> openPlan_;        // material goods code → purchase plan (index into orders_)
    std::map<int, int> prodPlan_;        // product goods code → this month's production plan
    std::map<int, int> counters_;

    // The last id given out for each table, raised before use, so ids start at 1 without gaps.
    int nextRec_ = 0, nextLine_ = 0, nextYewu_ = 0, nextHf_ = 0, nextStuff_ = 0, nextChange_ = 0,
        nextCarFz_ = 0, nextQtsk_ = 0, nextXf_ = 0, nextMadeLog_ = 0, nextOrderLine_ = 0;
};

// The series used here with their prefixes. An unknown kind throws instead of making a number
// without a prefix. check.sql compares these texts with the installation, so both sides have to
// change together.
const char* Generator::prefix(int kind)
{
    static const std::map<int, const char*> p = {
        {1, "CGJH"}, {2, "CGRK"}, {4, "SCJH"}, {5, "SCD"}, {6, "XSDD"}, {7, "XSD"}, {8, "XSTH"}, {9, "QTRK"},
        {15, "SHPG"}, {16, "LHPG"}, {18, "CLNJ"}, {19, "CLBX"}, {20, "CLWB"}, {21, "JYJL"}, {24, "QTSR"},
        {25, "QTFY"}, {26, "SKD"}, {27, "FKD"}, {29, "CZTX"}, {35, "ZWZY"}, {46, "CLCK"}};
    return p.at(kind);
}

// Defines the tables and their columns; no rows yet.
void Generator::openTables()
{
    // The column list is the agreement with the code that writes rows: its chained calls fill the
    // columns from left to right, with no names to check them. The same text goes into the \copy
    // command. A column added here needs a value at the same place in each statement that writes
    // the table.
    const std::vector<std::pair<const char*, const char*>> defs = {
        {"Department", "DepartID, DepartCode, DepartName, PersonFZR, Telephone, DepartFlag, ParentID, Paths"},
        {"DepartPeson", "C_code, DepartID, C_name, C_sex, Minzu, DT_birthday, C_addtel, C_adder, C_duty, C_dutyS, "
                        "OnWorkDate, BasicSalary, ywtc, I_signed, UserClass, FlagInt"},
        {"z_sys_user", "C_userid, C_username, pwd, C_deptid"},
        {"DataGuanxia", "RecNum, C_code, DepartID, Typeflag"},
        {"YansecimaKf", "StoreID, TypeCode, TypeName, ZTFlags, TypeFlags, Zuflag"},
        {"Diqu", "AddID, AddCode, AddName, ParentID, Paths"},
        {"GoodsMulu", "MuluID, MuluName, ParentID, Paths"},
        {"GoodsInfoList", "GoodsCode, MuluID, InsertDate, SPType, SelfCode, GoodsName, Model, Style, Unit, Tiji, "
                          "MaxNumber, MinNumber, BuyPrice, SalePrice, GoodsJifen, GoodsFlag"},
        {"TYClient", "TypeID, TypeName, ParentID, Paths"},
        {"ClientInfo", "ClientID, ClientCode, ClientName, LeixingFlag, TypeID, Connector, TelePhone, MobilePhone, "
                       "Address, XyMoneys, Chaoqi"},
        {"SellTypeSet", "SetID, SetClassID, ClientID, SellMan, GoodsCode, SetNumber, SetValue, BeginDate, EndDate, "
                        "Notes, InputMan"},
        {"CanshuMulu", "TypeID, ParentID, TypeName, Paths, TypeFlag"},
        {"CanshuInit", "KemuID, KemuCode, KemuName, InitMoney, Notes, KemuFlag, TypeID"},
        {"CustomInfo_Type", "CustomType, TypeName, TypeDis, TypeJifen, TypeNote, TypeFlag"},
        {"CustomInfo", "CustomID, CustomCode, CustomName, CustomType, CustomSex, CustomTel, CustomAdder, DepartID, "
                       "BirthDate, JszCode, DisCount, InitJifen, DanJifen, InitMoneys, DanMoneys, CustomFlag, "
                       "InputMan, InPutDate"},
        {"CustomInfo_Xf", "XFRecnum, XFCode, XFtype, CustomID, XFDate, OldJifen, Jifen, OldCzMoneys, CzMoneys, "
                          "DepartID, JsrMan, Notes, InputMan, Inputdate"},
        {"CustomInfo_Hf", "HfRecnum, ZhuRecNum, HuifangFlag, CustomID, HuifangMan, HuifangDate, YewuHuifangResult, "
                          "HuifangEnd, HuifangNote1, Dancode"},
        {"CarListInfo", "Recnum, CarCPH, CarName, CarType, CarYanse, RanyouType, DepartID, Lichen, BuyPrice, BuyDate, "
                        "InPutDate, NextBaoyangDate, YearCheckDaoqiDate, BaoxianDaoqiDate, JsyMan, InputMan, CarFlag"},
        {"CarFuzhuInfo", "Recnum, DanjuType, Danhao, CarCPH, DanDate, BeginDate, NextDate, DepartID, JsMan, InputMan, "
                         "InPutDate, DanjuFlag, InfoCode, DanLianxiName, RanyouType, DanPrice, DanNumber, DanMoney, "
                         "PrintNum, PrintMan, PrintDate, CheckMan, CheckDate"},
        {"FixedClass", "FixClassID, FixClassName, ParentID, Paths"},
        {"FixedListInfo", "FixID, FixClassID, FixCode, FixName, FixModel, FixUnit, DepartID, BuyDate, InputDate, "
                          "InputMan, ShiyongType, ZheOldType, SumMoneys, YiZheMoneys, SyuMoneys, SumMonth, YiMonth, "
                          "MonthDepMoneys, CanzhiMoney, CanzhiLV, FixFlag"},
        {"Fixed_DepValue", "FixID, LYear, LMonth, DepValue, InputMan, InputDate"},
        {"StoreGoodsInOut",
         "InOutRecnum, InOutNo, InOutType, InOutFlags, InOutDate, StoreID, ClientID, DepartID, SellMan, SellMan2, "
         "ZDMan, UserName, UserTele, UserAddress, Note, YewuCode, YewuFlag, DJMoneys, PrintMan, PrintNum, PrintDate, "
         "CheckMan, CheckDate, OldInOutNo, TuiInOutNo, ReceMoneys, CustomID, CustomCode, SonghuoDate, SYmoneys, "
         "SYDate, NextSkDate, SKMoneys, SKDate, SongHuoCheckDate, SongHuoCheckMan, SongHuoPdDate, SongHuoPdMan, "
         "SongDaoDate, QueRenDate, QueRenMan, EndHuifangDate, EndHuifangMan, YewuHuifangResult, HuifangEnd"},
        {"StoreGoodsInOutDetail", "MXRecNum, InOutRecnum, GoodsCode, GoodsState, Amount, SalePrice, CBPrice, "
                                  "OldSalePrice, Discount, TcMoney, TcMoney2"},
        {"OrderInOut", "OrderRecnum, InOutNo, InOutType, InOutFlags, InOutDate, StoreID, ClientID, DepartID, SellMan, "
                       "ZDMan, UserName, UserTele, UserAddress, DaohuoDate, Note, DJMoneys, PrintMan, PrintNum, "
                       "PrintDate, CheckMan, CheckDate, ReslutMan, ReslutDate, ReslutNote, PlanGoodscode, PlanNumber, "
                       "SuccNumber"},
        {"OrderInOutDetail", "MXRecNum, OrderRecnum, GoodsCode, GoodsState, Amount, SalePrice, FHAmount"},
        {"MadeInfoMaster", "ScRecNum, InOutNo, InOutType, InOutFlags, InOutDate, PrintMan, PrintNum, PrintDate, "
                           "CheckMan, CheckDate, StoreID, DepartID, SellMan, InputMan, MadeGoodscode, MadeNumber, "
                           "MadePrice, DJMoneys, BeginDate, EndDate, Notes, OldInOutNo, SuccNumber, SuccEndDate, "
                           "SuccEndMan, SuccEndNote"},
        {"MadeInfo_Stuff", "RecNum, ScRecNum, GoodsCode, GoodsState, Amount, SalePrice, LYAmount, LYMan, LYDate"},
        {"MadeChangeStuff", "ChangeID, ScRecNum, RecNum, GoodsCode, GoodsState, Amount, SalePrice, Notes, InputMan, "
                            "ChangeFlag, InputDate"},
        {"MadeInfo_Log", "RecNum, ScRecNum, LogNote, InputMan, PcName, SFlag, InputDate"},
        {"CarDelivery", "DelID, DelCode, DelClassID, DelDate, CarCPH, SongLaMan, InOutNo, InOutRecnum, UserName, "
                        "UserTele, UserAddress, GoodsInfo, InputMan, GoodsNumber, TangNum, AreFee, TruckageFee, "
                        "GongliNum, DelFlag, ResultDate, ResultMan, PrintNum, PrintMan, PrintDate"},
        {"CarDelivery_Detail", "RecNum, DelID, TruckMan, TruckFee"},
        {"FinSyInfo", "SyRecnum, DanJucode, SyInout, SyType, FixNum, CarCode, CustomCode, CustomID, UserName, ClientID, "
                      "DepartID, SyMan, InputMan, SyDate, SumMoneys, CashID, CashMoney, BankID, BankMoney, ComeNote, "
                      "PrintNum, PrintMan, PrintDate, InputDate"},
        {"ClientYewu", "YwRecnum, DanCode, ClientID, YwDate, YwMoney, SkMoney, InOutRecnum, InputDate, DataType, "
                       "ZDMan, SFType, SFcode, SellMan"},
        {"qtsk", "SkRecnum, Skcode, InOutType, InOutDate, SKtite, SkNote, SKMoneys, Danjutype, SKtype, DepartID, "
                 "SellMan, ZDMan, InOutFlags, PrintMan, PrintNum, PrintDate, CheckMan, CheckDate"},
    };
    for (const auto& [name, cols] : defs) t_[name] = std::make_unique<CopyTable>(name, cols, o_.out);
}

// ---------------------------------------------------------------------------------------
// Master data
// ---------------------------------------------------------------------------------------

void Generator::makeOrganisation()
{
    // Gives the next id and extends the parent's path by it. With parent 2 and path ",2,", the
    // next department, number 3, gets ",2,3,". The parent has to be added first, as its path is
    // read from depts_.
    auto addDept = [&](const std::string& code, const std::string& name, int flag, int parent) {
        Dept d;
        d.id = int(depts_.size()) + 1;
        d.code = code;
        d.name = name;
        d.flag = flag;
        d.parent = parent;
        d.paths = (parent > 0 ? depts_[size_t(parent - 1)].paths : std::string(",")) + std::to_string(d.id) + ",";
        d.tel = "0531-8876" + std::to_string(5400 + d.id);
        depts_.push_back(d);
        return d.id;
    };
    addDept("01", "总经办", 1, -1);
    salesDept_ = addDept("02", "销售部", 1, -1);
    // One salesman for every 50 customers, at least eight: 2000 customers give 40. Outlets,
    // workers and members of the fleet office grow from this figure or from the sales per day.
    const int nSalesmen = std::max(8, o_.customers / 50);
    static const std::vector<const char*> outletNames = {
        "城东门市", "城西门市", "章丘门市", "长清门市", "济阳门市", "平阴门市", "商河门市", "莱芜门市", "历城门市",
        "天桥门市", "槐荫门市", "高新门市", "钢城门市", "淄博门市", "泰安门市", "德州门市", "聊城门市", "滨州门市",
        "临沂门市", "潍坊门市"};
    // One outlet for five salesmen, at least three and at most as many as there are names; 40
    // salesmen give eight.
    const int nOutlets = std::clamp(nSalesmen / 5, 3, int(outletNames.size()));
    for (int i = 0; i < nOutlets; ++i) {
        char code[16];
        std::snprintf(code, sizeof code, "02%02d", i + 1);
        outlets_.push_back(addDept(code, outletNames[size_t(i)], 0, salesDept_));
    }
    // The three workshops have to come right after this department: makeFleetAndAssets reaches
    // them as prodDept_ + 1 to prodDept_ + 3.
    prodDept_ = addDept("03", "生产部", 1, -1);
    const int w1 = addDept("0301", "制坯车间", 2, prodDept_);
    const int w2 = addDept("0302", "焙烧车间", 2, prodDept_);
    const int w3 = addDept("0303", "成品车间", 2, prodDept_);
    finDept_ = addDept("04", "财务部", 1, -1);
    storeDept_ = addDept("05", "仓储部", 1, -1);
    transDept_ = addDept("06", "运输队", 1, -1);
    buyDept_ = addDept("07", "采购部", 1, -1);

    // Returns the position in staff_, not the code. Days of the month are drawn from 1 to 28, so
    // any month gives a real date.
    auto addPerson = [&](int code, int dept, int userClass, int post, Money ywtc) {
        Staff p;
        p.code = std::to_string(code);
        p.dept = dept;
        p.name = std::string(rng_.pick(kSurnames)) + rng_.pick(kGiven);
        p.sex = rng_.chance((userClass & 6) ? 0.45 : 0.08) ? "女" : "男";
        p.userClass = userClass;
        p.post = post;
        p.ywtc = ywtc;
        p.birthDay = daysFromCivil(1962 + int(rng_.range(0, 38)), int(rng_.range(1, 12)), int(rng_.range(1, 28)));
        p.onWork = startDay_ - int(rng_.range(30, 3650));
        staff_.push_back(p);
        return int(staff_.size()) - 1;
    };
    addPerson(1001, 1, 16, 1, kNone);
    addPerson(1002, 1, 16, 1, kNone);
    for (int i = 0; i < nSalesmen; ++i) {
        // The first sixth of the salesmen, at least two, look after key accounts from the sales
        // department; the others are spread over the outlets in turn. Because the key people come
        // first, the ordinary ones are those from position keyAccount_.size() on, and makePartners
        // draws from that range.
        const bool key = i < std::max(2, nSalesmen / 6);
        const int dept = key ? salesDept_ : outlets_[size_t(i) % outlets_.size()];
        const int idx = addPerson(2001 + i, dept, 2, 2, key ? units(3) / 2 : units(1));
        salesmen_.push_back(idx);
        if (key) keyAccount_.push_back(idx);
    }
    const int nWorkers = std::max(12, nSalesmen * 3 / 2);
    workers_.push_back(addPerson(3001, prodDept_, 80, 1, kNone));
    for (int i = 1; i < nWorkers; ++i) workers_.push_back(addPerson(3001 + i, i % 3 == 0 ? w1 : i % 3 == 1 ? w2 : w3, 64, 7, kNone));
    for (int i = 0; i < 5; ++i) addPerson(4001 + i, finDept_, 4, 3, kNone);
    for (int i = 0; i < 6; ++i) addPerson(5001 + i, storeDept_, 8, 4, kNone);
    // The fleet grows with the square root of the sales: 150 sales a day give 12 trucks, 600 give
    // 24. There are at least six.
    const int nTrucks = std::max(6, int(std::lround(12 * std::sqrt(o_.salesPerDay / 150.0))));
    // One person more than there are trucks. The first, 6001, is the dispatcher with the extra bit
    // 16, and truck i is driven by the person at position i + 1.
    for (int i = 0; i < nTrucks + 1; ++i) drivers_.push_back(addPerson(6001 + i, transDept_, i == 0 ? 17 : 1, 5, kNone));
    for (int i = 0; i < nTrucks * 2; ++i) porters_.push_back(addPerson(6101 + i, transDept_, 32, 6, kNone));
    for (int i = 0; i < 3; ++i) addPerson(7001 + i, buyDept_, 24, 4, kNone);
    // Some have left over the years; their documents stay.
    for (size_t i = 3; i < staff_.size(); i += 23) staff_[i].onDuty = false;

    // Operators: the manager, the clerk of the first outlet, an accountant, a storekeeper,
    // the dispatcher. Every one of them logs in with "brixel123".
    const int clerkIdx = salesmen_[keyAccount_.size()];
    clerk_ = staff_[size_t(clerkIdx)].code;
    staff_[size_t(clerkIdx)].onDuty = true;
    for (auto& p : staff_)
        p.oper = p.code == manager_ || p.code == clerk_ || p.code == accountant_ || p.code == storekeeper_ ||
                 p.code == dispatcher_;
    // Comes after the loop that marks people as gone. An operator hit by its step of 23 is put
    // back on duty, since documents and logins use these codes to the end.
    for (auto& p : staff_) if (p.oper) p.onDuty = true;

    auto& dep = T("Department");
    // Written after the people, because each row names a head: the first person in staff_ who
    // belongs to the department.
    for (const auto& d : depts_) {
        std::string head;
        for (const auto& p : staff_)
            if (p.dept == d.id) { head = p.name; break; }
        dep.i(d.id).t(d.code).t(d.name).tn(head).t(d.tel).i(d.flag).id(d.parent).t(d.paths).end();
    }
    auto& ps = T("DepartPeson");
    auto& us = T("z_sys_user");
    int n = 0;
    for (const auto& p : staff_) {
        ++n;
        ps.t(p.code).i(p.dept).t(p.name).t(p.sex).t("汉族").d(p.birthDay).t("1390" + std::to_string(5310000 + n * 7))
            .t(std::string("济南市") + kDistricts[size_t(n) % kDistricts.size()] + kRoads[size_t(n) % kRoads.size()])
            .i(1 + n % 3).i(p.post).d(p.onWork).m(units(3200 + ((p.userClass & 16) ? 3000 : 0) + n % 7 * 200))
            .mn(p.ywtc).i(p.onDuty ? 1 : 0).i(p.userClass).i(p.oper ? 1 : 0).end();
        // Only operators get a login row; the others are staff records without access to the
        // program.
        if (p.oper) us.t(p.code).t(p.name).t(kOperatorHash).i(p.dept).end();
    }
    // The clerk sees her outlet, the finished-goods store and the customers.
    const int clerkDept = staff_[size_t(clerkIdx)].dept;
    T("DataGuanxia").i(1).t(clerk_).i(clerkDept).i(0).end();
    T("DataGuanxia").i(2).t(clerk_).i(1).i(1).end();
    T("DataGuanxia").i(3).t(clerk_).i(1).i(2).end();
}

// Codes are given in blocks: products first, then the six semi-finished goods, then the materials.
// It fills the lists that suppliers, customers' choices and stock are built on, so it has to run
// before makePartners.
void Generator::makeCatalogue()
{
    // The ids 1 to 4 are used as plain numbers in Goods::store and materialDefs(), and avail_ has
    // room for just these.
    auto& st = T("YansecimaKf");
    st.i(1).t("CPK").t("成品库").i(0).i(2).i(1).end();
    st.i(2).t("BCPK").t("半成品库").i(0).i(2).i(1).end();
    st.i(3).t("YLK").t("原料库").i(0).i(2).i(2).end();
    st.i(4).t("RLK").t("燃料库").i(0).i(2).i(2).end();

    auto& dq = T("Diqu");
    int rid = 0;
    dq.i(++rid).t("37").t("山东省").null().t(",1,").end();
    const std::vector<std::pair<const char*, std::vector<const char*>>> cities = {
        {"济南市", kDistricts}, {"淄博市", {"张店区", "淄川区", "周村区"}}, {"泰安市", {"泰山区", "岱岳区", "肥城市"}},
        {"德州市", {"德城区", "齐河县"}}, {"聊城市", {"东昌府区", "茌平区"}}, {"滨州市", {"滨城区", "邹平市"}}};
    int cityNo = 0;
    for (const auto& [city, ds] : cities) {
        const int cid = ++rid;
        ++cityNo;
        dq.i(cid).t("37" + std::to_string(cityNo)).t(city).i(1).t(",1," + std::to_string(cid) + ",").end();
        int dn = 0;
        // Ids run through all levels: the province is 1, its first city 2, that city's twelve
        // districts 3 to 14, and the next city 15. The path of the first district is ",1,2,3,".
        for (const char* dname : ds) {
            const int did = ++rid;
            dq.i(did).t("37" + std::to_string(cityNo) + std::to_string(++dn)).t(dname).i(cid)
                .t(",1," + std::to_string(cid) + "," + std::to_string(did) + ",").end();
        }
    }

    auto& gm = T("GoodsMulu");
    gm.i(1).t("成品").null().t(",1,").end();
    for (size_t c = 0; c < categories().size(); ++c)
        gm.i(int(c) + 2).t(categories()[c].folder).i(1).t(",1," + std::to_string(c + 2) + ",").end();
    gm.i(9).t("半成品").null().t(",9,").end();
    gm.i(10).t("砖坯").i(9).t(",9,10,").end();
    gm.i(11).t("原材料").null().t(",11,").end();
    // The order has to match the folder numbers in materialDefs(), as the ids are simply counted
    // up from 12.
    const std::vector<const char*> matFolders = {"页岩", "煤矸石", "粉煤灰", "黏土", "燃料", "辅料"};
    for (size_t i = 0; i < matFolders.size(); ++i)
        gm.i(int(i) + 12).t(matFolders[i]).i(11).t(",11," + std::to_string(i + 12) + ",").end();

    const int nMaterials = int(materialDefs().size());
    const std::vector<std::tuple<const char*, const char*, std::array<int, 3>, double>> semis = {
        {"红砖砖坯", "湿坯", {240, 115, 53}, 0.15}, {"空心砖坯", "湿坯", {240, 240, 115}, 0.85},
        {"空心砖坯", "干坯", {240, 190, 115}, 0.75}, {"多孔砖坯", "湿坯", {240, 115, 90}, 0.35},
        {"透水砖坯", "养护中", {200, 100, 55}, 0.90}, {"青砖坯", "湿坯", {240, 115, 53}, 0.50}};
    // Products get what the total leaves: with 300 goods, 300 - 16 - 6 = 278.
    const int nProducts = o_.goods - nMaterials - int(semis.size());
    goods_.resize(size_t(o_.goods) + 1);
    std::vector<int> perCat(categories().size(), 0);
    for (int i = 0; i < nProducts; ++i) {
        Goods& g = goods_[size_t(i) + 1];
        g.code = i + 1;
        // Products are dealt out to the categories in turn, so codes 1 to 7 are the first product
        // of each category and all categories come out about equally long.
        g.cat = i % int(categories().size());
        const Category& c = categories()[size_t(g.cat)];
        const int k = perCat[size_t(g.cat)]++;
        const int S = int(c.styles.size()), Z = int(c.sizes.size()), N = int(c.names.size());
        // The running number within the category is split into style, size and name, the style
        // changing fastest. Red bricks have 5 styles, 1 size and 6 names: number 7 is style 2
        // (MU20) with name 1 (页岩实心砖). After all 30 combinations, round becomes 1 and the style
        // gets the ending "-2", so no two products look alike.
        const int styleI = k % S, sizeI = (k / S) % Z, nameI = (k / (S * Z)) % N, round = k / (S * Z * N);
        const auto& sz = c.sizes[size_t(sizeI)];
        g.folder = g.cat + 2;
        g.spType = 1;
        char self[16];
        std::snprintf(self, sizeof self, "%s%03d", c.prefix, k + 1);
        g.self = self;
        g.name = c.names[size_t(nameI)];
        g.model = std::to_string(sz[0]) + "×" + std::to_string(sz[1]) + "×" + std::to_string(sz[2]);
        g.style = std::string(c.styles[size_t(styleI)]) + (round ? "-" + std::to_string(round + 1) : "");
        const double vol = double(sz[0]) * sz[1] * sz[2] / 1e9;
        const double vol0 = double(c.sizes[0][0]) * c.sizes[0][1] * c.sizes[0][2] / 1e9;
        // The price grows with the volume to the power 0.8, so a larger brick costs more but less
        // than its size suggests. Each later style, name and round adds a little. The red brick
        // number 7 has the reference size and costs 0.45 × 1.12 × 1.08 = 0.544 before rounding.
        double price = c.basePrice * std::pow(vol / vol0, 0.8) * (1 + 0.06 * styleI) * (1 + 0.08 * nameI) * (1 + 0.03 * round);
        // This one name is sold by the cubic metre. It gets a volume of 1, a step of one cubic
        // metre and a price of its own in place of the one just worked out. Other methods
        // recognise such goods by the unit 立方 and then count recipes per 10 instead of per 1000.
        if (g.name == "加气混凝土砌块") {
            g.unit = "立方";
            g.tiji = units(1);
            g.step = units(1);
            price = 250 + 5 * styleI + 3 * sizeI;
            g.sale = fromDouble(price, units(1));
        } else {
            g.unit = "块";
            g.tiji = fromDouble(vol, 1);
            g.sale = fromDouble(price, 100);
            // Cheap bricks go in hundreds, pieces from one yuan upwards in fifties.
            g.step = g.sale >= units(1) ? units(50) : units(100);
        }
        g.buy = fromDouble(double(g.sale) / kUnit * 0.62, 100);
        g.store = 1;
        // Falls with the rank in the category: the first red brick has 0.30, the second 0.30 /
        // 2^1.1, about 0.14. A few products thus make up most of the sales.
        g.popularity = c.share / std::pow(double(k) + 1, 1.1);
        // The first three products of a category are not stopped, so each category keeps its best
        // sellers. The random number is drawn only from the fourth product on.
        if (k >= 3 && rng_.chance(0.03)) g.flags = 1;   // stopped: no longer made or sold
        products_.push_back(g.code);
    }
    // Semi-finished goods keep category -1, so they are neither sold nor produced here; they
    // appear in the opening stock of store 2 alone.
    for (size_t i = 0; i < semis.size(); ++i) {
        Goods& g = goods_[size_t(nProducts) + i + 1];
        g.code = nProducts + int(i) + 1;
        g.folder = 10;
        g.spType = 1;
        char self[16];
        std::snprintf(self, sizeof self, "ZP%03d", int(i) + 1);
        g.self = self;
        g.name = std::get<0>(semis[i]);
        g.style = std::get<1>(semis[i]);
        const auto& sz = std::get<2>(semis[i]);
        g.model = std::to_string(sz[0]) + "×" + std::to_string(sz[1]) + "×" + std::to_string(sz[2]);
        g.unit = "块";
        g.tiji = fromDouble(double(sz[0]) * sz[1] * sz[2] / 1e9, 1);
        g.sale = fromDouble(std::get<3>(semis[i]), 100);
        g.buy = fromDouble(std::get<3>(semis[i]) * 0.8, 100);
        g.store = 2;
        g.state = "半成品";
        g.flags = 2;
        semis_.push_back(g.code);
    }
    for (int i = 0; i < nMaterials; ++i) {
        const MaterialDef& m = materialDefs()[size_t(i)];
        Goods& g = goods_[size_t(nProducts + int(semis.size()) + i) + 1];
        g.code = nProducts + int(semis.size()) + i + 1;
        g.folder = m.folder;
        g.spType = 0;
        g.material = i;
        g.self = m.self;
        g.name = m.name;
        g.model = m.model;
        g.style = "";
        g.unit = m.unit;
        g.buy = fromDouble(m.price, 100);
        g.sale = 0;
        g.store = m.store;
        // Goods weighed in tonnes can be traded in parts of a tonne, the others in whole units
        // only.
        g.step = std::string(m.unit) == "吨" ? 100 : units(1);
        // Position i holds the goods code of material i, which is how recipes() and suppliersOf_
        // get from a material number to a row of goods_.
        materialCodes_.push_back(g.code);
    }
    // Sized once all goods exist, because the goods code is used as the position without a check.
    // It also sets the stock to zero before the opening documents.
    for (auto& a : avail_) a.assign(goods_.size(), 0);

    auto& gl = T("GoodsInfoList");
    for (size_t i = 1; i < goods_.size(); ++i) {
        const Goods& g = goods_[i];
        // The entry dates lie 400 to 101 days before the start, so goods exist before their first
        // document. Products give points of a twentieth of their price, rounded down but at least
        // 1; materials and semi-finished goods have none.
        gl.i(g.code).i(g.folder).d(startDay_ - 400 + int(i % 300)).i(g.spType).t(g.self).t(g.name).t(g.model)
            .tn(g.style).t(g.unit).mn(g.tiji).null().null().m(g.buy).m(g.sale)
            .mn(g.spType == 1 && g.cat >= 0 ? std::max(Money(1), g.sale / 20 / 100 * 100) : kNone).i(g.flags).end();
    }

    // Which products each kind of customer buys: the category's share times the product's
    // rank within it, with the kinds' own leanings.
    const std::array<std::array<double, 7>, ClsCount> lean = {{
        {1.0, 1.2, 1.2, 1.2, 0.5, 0.5, 0.3},   // Big
        {1.0, 1.1, 1.1, 1.2, 0.3, 0.4, 0.3},   // Builder
        {0.8, 1.4, 1.2, 1.5, 0.5, 0.8, 0.3},   // Developer
        {1.2, 1.0, 1.0, 0.6, 0.8, 1.0, 0.5},   // Dealer
        {0.3, 0.2, 0.2, 0.6, 4.0, 0.5, 4.0},   // Muni
        {1.8, 0.8, 0.6, 0.3, 0.5, 2.0, 0.5},   // Person
        {2.0, 0.6, 0.6, 0.3, 0.6, 2.0, 0.6},   // WalkIn
    }};
    // The weight of a product is its popularity times the leaning of the customer kind. For
    // municipal customers the first permeable brick counts 0.10 × 4.0 = 0.4 and the first red
    // brick 0.30 × 0.3 = 0.09. Stopped products are left out of both lists, which have to stay the
    // same length.
    for (int c = 0; c < ClsCount; ++c) {
        double sum = 0;
        for (int p : products_) {
            const Goods& g = goods_[size_t(p)];
            if (g.flags & 1) continue;
            sum += g.popularity * lean[size_t(c)][size_t(g.cat)];
            prodCum_[size_t(c)].push_back(sum);
            prodIdx_[size_t(c)].push_back(p);
        }
    }
}

// Makes customers, suppliers and other parties, and then what hangs on them: agreed prices, sales
// targets, money accounts and members. It draws on staff_, keyAccount_, prodIdx_ and
// materialCodes_, so organisation and catalogue come before it.
void Generator::makePartners()
{
    auto& ty = T("TYClient");
    const std::vector<std::tuple<int, const char*, int>> types = {
        {1, "客户", 0}, {2, "建筑公司", 1}, {3, "房地产开发", 1}, {4, "建材经销商", 1}, {5, "个人客户", 1},
        {6, "市政工程", 1}, {7, "供应商", 0}, {8, "原料供应商", 7}, {9, "燃料供应商", 7}, {10, "辅料供应商", 7},
        {11, "其他往来", 0}};
    // The ids are used as numbers below: each customer kind sets its own type, and suppliers take
    // 8 plus their kind. Parent 0 marks a top entry, whose path holds only itself.
    for (const auto& [id, name, parent] : types)
        ty.i(id).t(name).i(parent)
            .t(parent ? "," + std::to_string(parent) + "," + std::to_string(id) + "," : "," + std::to_string(id) + ",")
            .end();

    std::set<std::string> names;
    // Draws names until one is new. From the 42nd try on, the number of the try is added in
    // brackets, which makes the loop end even when the word lists are used up.
    auto unique = [&](auto make) {
        for (int attempt = 0;; ++attempt) {
            std::string n = make();
            if (attempt > 40) n += "(" + std::to_string(attempt) + ")";
            if (names.insert(n).second) return n;
        }
    };
    // Position 0 stays empty, so that the first partner gets id 1 and the id is the position.
    partners_.resize(1);
    auto addPartner = [&](Partner p) {
        p.id = int(partners_.size());
        partners_.push_back(std::move(p));
        return partners_.back().id;
    };
    // Mobile numbers have eleven digits.
    auto phone = [&](const char* head) {
        // Works out how many digits are missing after the given start. "13" leaves nine, so the
        // limit is 1,000,000,000 and the number is drawn from 100,000,000 up to one below the
        // limit; the first of these digits is not 0, and the length comes out right.
        int64_t limit = 1;
        for (size_t k = std::string(head).size(); k < 11; ++k) limit *= 10;
        return std::string(head) + std::to_string(rng_.range(limit / 10, limit - 1));
    };
    static const std::vector<const char*> otherCities = {"淄博市张店区", "泰安市泰山区", "德州市齐河县", "聊城市茌平区",
                                                         "滨州市邹平市", "淄博市周村区", "泰安市肥城市"};
    auto address = [&](const char*) {
        const std::string area = rng_.chance(0.75) ? std::string("济南市") + rng_.pick(kDistricts) : std::string(rng_.pick(otherCities));
        return area + rng_.pick(kRoads) + std::to_string(rng_.range(1, 300)) + "号";
    };

    // Customers: a handful of large contractors and developers, many builders and dealers,
    // and a long tail of private builders, plus the walk-in customer of the outlets.
    const int nCustomers = o_.customers;
    for (int i = 0; i < nCustomers; ++i) {
        Partner p;
        const double r = rng_.real();
        // The first four and the last customer are fixed; for the others one draw decides: 1 %
        // large contractors, 14 % builders, 5 % developers, 25 % dealers, 2 % municipal and the
        // remaining 53 % private people.
        p.cls = i < 4 ? Big : i == nCustomers - 1 ? WalkIn
              : r < 0.01 ? Big : r < 0.15 ? Builder : r < 0.20 ? Developer : r < 0.45 ? Dealer : r < 0.47 ? Muni : Person;
        const char* place = rng_.pick(kPlaces);
        switch (p.cls) {
        case Big:
        case Builder:
            p.type = 2;
            p.name = unique([&] { return std::string(rng_.pick(kPlaces)) + rng_.pick(kKeywords) +
                                         rng_.pick(std::vector<const char*>{"建筑工程有限公司", "建设集团有限公司", "建筑安装有限公司",
                                                                            "建筑劳务有限公司", "工程建设有限公司"}); });
            break;
        case Developer:
            p.type = 3;
            p.name = unique([&] { return std::string(rng_.pick(kPlaces)) + rng_.pick(kKeywords) +
                                         rng_.pick(std::vector<const char*>{"置业有限公司", "房地产开发有限公司"}); });
            break;
        case Dealer:
            p.type = 4;
            p.name = unique([&] { return std::string(rng_.pick(kDistricts)) + rng_.pick(kKeywords) +
                                         rng_.pick(std::vector<const char*>{"建材经营部", "建材商行", "建材批发部", "砖瓦经营部",
                                                                            "建材销售中心"}); });
            break;
        case Muni:
            p.type = 6;
            p.name = unique([&] { return std::string(rng_.pick(kDistricts)) +
                                         rng_.pick(std::vector<const char*>{"市政工程处", "园林绿化工程处", "城乡建设服务中心",
                                                                            "道路建设项目部", "海绵城市建设项目部", "水务工程项目部",
                                                                            "交通工程项目部"}); });
            break;
        case Person:
            p.type = 5;
            p.name = unique([&] { return std::string(rng_.pick(kSurnames)) + rng_.pick(kGiven) + "(" +
                                         rng_.pick(std::vector<const char*>{"自建房", "庭院改造", "农村自建", "装修", "翻建"}) + ")"; });
            break;
        default:
            p.type = 5;
            p.name = unique([] { return std::string("零售散客"); });
        }
        char code[16];
        std::snprintf(code, sizeof code, "KH%05d", i + 1);
        p.code = code;
        p.leixing = 1;
        // A private customer's name is the person's name with a purpose in brackets; the contact
        // is the part before the bracket.
        p.contact = p.cls == WalkIn ? "散客" : p.cls == Person ? p.name.substr(0, p.name.find('(')) : std::string(rng_.pick(kSurnames)) + rng_.pick(kGiven);
        p.mobile = p.cls == WalkIn ? "" : phone("13");
        p.tel = (p.cls == Person || p.cls == WalkIn) ? "" : "0531-" + std::to_string(rng_.range(80000000, 89999999));
        p.address = p.cls == WalkIn ? "" : address(place);
        static const std::array<double, ClsCount> clsWeight = {40, 6, 6, 5, 8, 0.6, 0};
        // The exponential of a normal number spreads the customers of a kind widely around its
        // typical weight, with a few buying many times as much as the rest. The walk-in customer
        // stands for many people and grows with their number: with 2000 customers its weight is
        // 600.
        p.weight = p.cls == WalkIn ? 0.06 * nCustomers * 5 : clsWeight[p.cls] * std::exp(0.8 * normal());
        p.creditDays = p.cls == Dealer ? 15 : (p.cls == Person || p.cls == WalkIn) ? 0 : p.cls == Big ? 60 : 30;
        p.credit = p.cls == Big ? units(1000000) : p.cls == Person || p.cls == WalkIn ? units(0) : units(50000 * (1 + int(rng_.range(0, 5))));
        // Large contractors and about half of the developers go to the key account people. The
        // rest are drawn from the salesmen after them, who work at the outlets.
        if (p.cls == Big || (p.cls == Developer && rng_.chance(0.5)))
            p.salesman = keyAccount_[size_t(rng_.range(0, int64_t(keyAccount_.size()) - 1))];
        else
            p.salesman = salesmen_[size_t(rng_.range(int64_t(keyAccount_.size()), int64_t(salesmen_.size()) - 1))];
        customers_.push_back(addPartner(std::move(p)));
    }
    double cum = 0, ocum = 0;
    for (int c : customers_) {
        cum += partners_[size_t(c)].weight;
        customerCum_.push_back(cum);
        const Cls k = partners_[size_t(c)].cls;
        // Only customers that build under contract place sales orders. The first four customers
        // are large contractors, so this list has entries.
        if (k == Big || k == Builder || k == Developer || k == Muni) {
            ocum += partners_[size_t(c)].weight;
            orderCum_.push_back(ocum);
            orderCustomers_.push_back(c);
        }
    }

    // Suppliers: every material has at least one, most have several.
    suppliersOf_.resize(materialDefs().size());
    for (int i = 0; i < o_.suppliers; ++i) {
        Partner p;
        // The first 16 suppliers take the kind of the material with the same number, and further
        // down that very material. This is what gives each material at least one supplier; later
        // suppliers are drawn freely.
        const int kind = i < int(materialDefs().size()) ? materialDefs()[size_t(i)].supplierKind
                       : rng_.chance(0.5) ? 0 : rng_.chance(0.3) ? 1 : 2;
        p.type = 8 + kind;
        p.leixing = 0;
        p.cls = Dealer;
        const char* place = rng_.pick(kPlaces);
        p.name = unique([&] {
            return std::string(place) + rng_.pick(kKeywords) +
                   (kind == 0 ? rng_.pick(std::vector<const char*>{"页岩矿", "建材原料有限公司", "矿业有限公司", "粉煤灰销售部"})
                    : kind == 1 ? rng_.pick(std::vector<const char*>{"煤炭经销有限公司", "能源有限公司", "煤业有限公司"})
                                : rng_.pick(std::vector<const char*>{"水泥销售有限公司", "砂石料厂", "包装材料有限公司",
                                                                     "化工颜料有限公司", "建材辅料商行"}));
        });
        char code[16];
        std::snprintf(code, sizeof code, "GYS%04d", i + 1);
        p.code = code;
        p.contact = std::string(rng_.pick(kSurnames)) + rng_.pick(kGiven);
        p.mobile = phone("137");
        p.tel = "0531-" + std::to_string(rng_.range(80000000, 89999999));
        p.address = address(place);
        p.creditDays = kind == 1 ? 15 : 30;
        const int id = addPartner(std::move(p));
        suppliers_.push_back(id);
        std::vector<int> mats;
        for (size_t m = 0; m < materialDefs().size(); ++m)
            if (materialDefs()[m].supplierKind == kind) mats.push_back(int(m));
        const int first = i < int(materialDefs().size()) ? i : mats[size_t(rng_.range(0, int64_t(mats.size()) - 1))];
        suppliersOf_[size_t(first)].push_back(id);
        partners_[size_t(id)].supplies.push_back(materialCodes_[size_t(first)]);
        // Two in five suppliers may deliver a second material of the same kind. If the draw hits
        // the first one again, nothing is added, so no supplier stands twice in a list.
        if (rng_.chance(0.4) && mats.size() > 1) {
            const int second = mats[size_t(rng_.range(0, int64_t(mats.size()) - 1))];
            if (second != first) {
                suppliersOf_[size_t(second)].push_back(id);
                partners_[size_t(id)].supplies.push_back(materialCodes_[size_t(second)]);
            }
        }
    }
    // These four get a partner record but stand in neither customers_ nor suppliers_, so no
    // document is drawn for them. fleetRecords writes their names as text, so the spelling has to
    // be the same there.
    const std::vector<std::tuple<const char*, int>> others = {
        {"中国人民财产保险济南市分公司", 2}, {"历城区通达汽车修理厂", 3}, {"中国石化工业北路加油站", 4}, {"济南市车辆管理所", 5}};
    int oi = 0;
    for (const auto& [name, kind] : others) {
        Partner p;
        p.name = name;
        p.leixing = kind;
        p.type = 11;
        char code[16];
        std::snprintf(code, sizeof code, "QT%03d", ++oi);
        p.code = code;
        p.tel = "0531-" + std::to_string(rng_.range(80000000, 89999999));
        addPartner(std::move(p));
    }

    auto& ci = T("ClientInfo");
    for (size_t i = 1; i < partners_.size(); ++i) {
        const Partner& p = partners_[i];
        ci.i(p.id).t(p.code).t(p.name).i(p.leixing).i(p.type).tn(p.contact).tn(p.tel).tn(p.mobile).tn(p.address)
            .mn(p.credit).i(p.creditDays).end();
    }

    // Agreed prices of the large customers, and every salesman's monthly targets.
    auto& sts = T("SellTypeSet");
    int setId = 0;
    int y, mo, dd;
    civilFromDays(o_.endDay, y, mo, dd);
    const int yearStart = daysFromCivil(y, 1, 1), yearEnd = daysFromCivil(y, 12, 31);
    for (int c : customers_) {
        if (partners_[size_t(c)].cls != Big) continue;
        // Takes every third product from the list of large customers, the positions 0, 3, 6 and so
        // on, at 96 % of the list price. On a short list the position wraps around and can meet a
        // product again; the check above the price skips it then.
        for (int k = 0; k < 6; ++k) {
            const int g = prodIdx_[Big][size_t(k * 3 % int(prodIdx_[Big].size()))];
            if (customerPrice_.count({c, g})) continue;
            const Money price = fromDouble(double(goods_[size_t(g)].sale) / kUnit * 0.96, 100);
            customerPrice_[{c, g}] = price;
            sts.i(++setId).i(0).i(c).null().i(g).null().m(price).d(yearStart).d(yearEnd).t("年度协议价").t(manager_).end();
        }
    }
    for (int mback = 0; mback < 12; ++mback) {
        int ty2 = y, tm2 = mo - mback;
        // Steps back over the turn of the year: from March, five months back gives -2, which
        // becomes October of the year before. The last day of a month is found as the day before
        // the first of the next.
        while (tm2 < 1) { tm2 += 12; --ty2; }
        const int from = daysFromCivil(ty2, tm2, 1);
        const int to = (tm2 == 12 ? daysFromCivil(ty2 + 1, 1, 1) : daysFromCivil(ty2, tm2 + 1, 1)) - 1;
        for (int s : salesmen_) {
            const Money amount = units(50000 * (2 + int(rng_.range(0, 10))));
            sts.i(++setId).i(3).null().t(staff_[size_t(s)].code).null().m(amount / 2).m(amount).d(from).d(to)
                .t("月度目标").t(manager_).end();
        }
    }

    auto& cm = T("CanshuMulu");
    // categories 1 "现金" and 2 "银行存款" come with every installation
    cm.i(3).i(2).t("工商银行").t(",2,3,").i(3).end();
    cm.i(4).i(2).t("农商银行").t(",2,4,").i(3).end();
    cm.i(5).i(0).t("第三方支付").t(",5,").i(3).end();
    auto& ca = T("CanshuInit");
    // The account ids are used as numbers elsewhere: planPayments chooses among 1 to 6, and
    // bookMoney treats 1 and 2 as cash and the others as bank accounts.
    ca.i(1).t("XJ01").t("公司现金").m(units(30000)).t("财务部保险柜").i(2).i(1).end();
    ca.i(2).t("XJ02").t("门市备用金").m(units(5000)).t("各门市零售收款").i(2).i(1).end();
    ca.i(3).t("YH01").t("工行基本户").m(units(2000000)).t("基本存款账户").i(3).i(3).end();
    ca.i(4).t("YH02").t("农商银行一般户").m(units(500000)).t("一般存款账户").i(3).i(4).end();
    ca.i(5).t("YH03").t("微信收款").m(0).t("门市收款码").i(3).i(5).end();
    ca.i(6).t("YH04").t("支付宝收款").m(0).t("门市收款码").i(3).i(5).end();

    auto& ct = T("CustomInfo_Type");
    ct.i(1).t("普通会员").m(units(1)).m(units(1)).t("消费1元积1分").i(0).end();
    ct.i(2).t("银卡会员").m(9800).m(units(1)).t("累计消费满5万元").i(0).end();
    ct.i(3).t("金卡会员").m(9500).m(15000).t("累计消费满20万元").i(0).end();
    ct.i(4).t("保温杯").m(units(50)).m(units(500)).t("积分兑换礼品").i(1).end();
    ct.i(5).t("安全帽").m(units(30)).m(units(300)).t("积分兑换礼品").i(1).end();
    ct.i(6).t("劳保手套(10副)").m(units(20)).m(units(200)).t("积分兑换礼品").i(1).end();

    // Members: the private builders first, then people who joined at an outlet.
    const int nMembers = std::max(20, o_.customers / 4);
    // Private customers become members in the order of the list until the number is reached. Their
    // sales then carry the member's code and earn points.
    for (int c : customers_) {
        if (int(members_.size()) >= nMembers) break;
        Partner& p = partners_[size_t(c)];
        if (p.cls != Person) continue;
        Member m;
        m.id = int(members_.size()) + 1;
        m.name = p.contact;
        m.tel = p.mobile;
        m.address = p.address;
        m.salesman = staff_[size_t(p.salesman)].code;
        m.dept = staff_[size_t(p.salesman)].dept;
        p.member = int(members_.size());
        members_.push_back(m);
    }
    // Fills up the number with people who have no partner record. They can top up their stored
    // value but do not show up as buyers.
    while (int(members_.size()) < nMembers) {
        Member m;
        m.id = int(members_.size()) + 1;
        m.name = std::string(rng_.pick(kSurnames)) + rng_.pick(kGiven);
        m.tel = phone("15");
        m.address = address(rng_.pick(kPlaces));
        const int s = salesmen_[size_t(rng_.range(int64_t(keyAccount_.size()), int64_t(salesmen_.size()) - 1))];
        m.salesman = staff_[size_t(s)].code;
        m.dept = staff_[size_t(s)].dept;
        members_.push_back(m);
    }
    for (auto& m : members_) {
        char code[16];
        std::snprintf(code, sizeof code, "HY%05d", m.id);
        m.code = code;
        m.sex = rng_.chance(0.3) ? "女" : "男";
        // The second draw applies only to the nine tenths left by the first: 10 % gold, 22.5 %
        // silver and 67.5 % ordinary members.
        m.type = rng_.chance(0.1) ? 3 : rng_.chance(0.25) ? 2 : 1;
        m.birth = daysFromCivil(1955 + int(rng_.range(0, 40)), int(rng_.range(1, 12)), int(rng_.range(1, 28)));
        m.inputDay = startDay_ - int(rng_.range(1, 700)) + int(rng_.range(0, nDays_));
        // One member in fifty is marked with 1 and makes no top-ups.
        m.flags = rng_.chance(0.02) ? 1 : 0;
    }
}

// Needs the drivers and the staff. Only the trucks go into trucks_, so fork-lift, loader and car
// get no trips and no running records.
void Generator::makeFleetAndAssets()
{
    std::set<std::string> plates;
    // Draws again until the number plate is new; with five digits to choose from and a few dozen
    // vehicles that takes hardly any repeats.
    auto plate = [&] {
        for (;;) {
            std::string p = "鲁A·" + std::to_string(rng_.range(10000, 99999));
            if (plates.insert(p).second) return p;
        }
    };
    const int nTrucks = int(drivers_.size()) - 1;
    static const std::vector<const char*> truckNames = {"豪沃自卸车", "解放J6P平板车", "东风天锦随车吊", "欧曼自卸车",
                                                        "陕汽德龙自卸车", "江淮格尔发平板车"};
    static const std::vector<const char*> colours = {"白色", "红色", "蓝色", "黑色"};
    for (int i = 0; i < nTrucks; ++i) {
        Car c;
        c.id = int(cars_.size()) + 1;
        c.plate = plate();
        c.name = truckNames[size_t(i) % truckNames.size()];
        c.type = 1;
        c.colour = colours[size_t(i) % 3];
        c.fuel = 1;
        c.dept = transDept_;
        c.driver = staff_[size_t(drivers_[size_t(i) + 1])].code;
        c.buyDay = startDay_ - int(rng_.range(30, 2500));
        c.price = units(260000 + 10000 * int(rng_.range(0, 12)));
        c.km = rng_.range(20000, 300000);
        trucks_.push_back(int(cars_.size()));
        cars_.push_back(c);
    }
    for (int i = 0; i < 2; ++i) {
        Car c;
        c.id = int(cars_.size()) + 1;
        c.plate = plate();
        c.name = i == 0 ? "合力3吨叉车" : "龙工5吨装载机";
        c.type = 2;
        c.colour = "红色";
        c.fuel = 1;
        c.dept = storeDept_;
        c.driver = storekeeper_;
        c.buyDay = startDay_ - int(rng_.range(30, 2500));
        c.price = units(85000 + 100000 * i);
        cars_.push_back(c);
    }
    {
        Car c;
        c.id = int(cars_.size()) + 1;
        c.plate = plate();
        c.name = "帕萨特轿车";
        c.type = 3;
        c.colour = "黑色";
        c.fuel = 2;
        c.dept = 1;
        c.driver = "1002";
        c.buyDay = startDay_ - 400;
        c.price = units(225000);
        cars_.push_back(c);
    }

    auto& fc = T("FixedClass");
    fc.i(1).t("房屋建筑物").null().t(",1,").end();
    fc.i(2).t("生产设备").null().t(",2,").end();
    fc.i(3).t("窑炉设备").i(2).t(",2,3,").end();
    fc.i(4).t("成型设备").i(2).t(",2,4,").end();
    fc.i(5).t("运输设备").null().t(",5,").end();
    fc.i(6).t("办公设备").null().t(",6,").end();
    // The last three numbers are the price in yuan, the useful life in months, and 1 where
    // depreciation goes by workload.
    const std::vector<std::tuple<int, const char*, const char*, const char*, int, int, int>> assets = {
        {1, "生产厂房", "钢结构 6000㎡", "座", 3600000, 240, 0}, {1, "原料棚", "钢结构 3000㎡", "座", 900000, 240, 0},
        {1, "办公楼", "框架三层", "座", 1800000, 240, 0}, {3, "隧道窑", "3.6m×120m", "条", 2800000, 240, 0},
        {3, "干燥室", "3.6m×90m", "条", 900000, 180, 0}, {4, "真空挤砖机", "JKY60/60-4.0", "台", 680000, 120, 1},
        {4, "全自动码坯机", "MPJ-4", "台", 450000, 120, 0}, {4, "切条切坯机", "QZP-30", "台", 120000, 120, 0},
        {2, "颚式破碎机", "PE-600×900", "台", 156000, 120, 0}, {2, "锤式破碎机", "PC-1000", "台", 98000, 120, 0},
        {2, "双轴搅拌机", "SJ-3000", "台", 86000, 120, 0}, {2, "皮带输送机", "B800×30m", "条", 45000, 96, 0},
        {2, "窑车", "3.6m", "辆", 16000, 96, 0}, {2, "液压顶车机", "YD-50", "台", 38000, 96, 0},
        {5, "装载机", "临工LG953", "台", 286000, 96, 0}, {5, "叉车", "合力3吨", "台", 85000, 96, 0},
        {6, "财务电脑", "联想扬天M4000", "台", 4800, 36, 0}, {6, "办公电脑", "联想启天M420", "台", 4200, 36, 0},
        {6, "打印机", "惠普M1136", "台", 1600, 36, 0}, {6, "空调", "格力3匹", "台", 8600, 60, 0}};
    auto& fl = T("FixedListInfo");
    auto& fd = T("Fixed_DepValue");
    int fixId = 0;
    for (size_t i = 0; i < assets.size() * 2; ++i) {
        const auto& [cls, name, model, unit, price, months, workload] = assets[i % assets.size()];
        // The list is gone through twice. The second round buys machines, forming equipment and
        // office equipment again, on a day moved into the generated years; buildings, kilns and
        // vehicles are not bought twice. That makes 20 + 13 = 33 assets with ids that follow on.
        if (i >= assets.size() && cls != 2 && cls != 4 && cls != 6) continue;
        const int id = ++fixId;
        const int buy = startDay_ - int(rng_.range(0, 2000)) + int(i >= assets.size() ? rng_.range(0, nDays_) : 0);
        const Money sum = units(price);
        const Money canzhi = sum / 20;
        // A twentieth of the price is kept as residual value and the rest spread over the life,
        // rounded down. Rounding down makes sure that all instalments together do not go beyond
        // the amount to be written off. For 98,000 yuan over 120 months it is 93,100 / 120, about
        // 775.83.
        const Money monthly = (sum - canzhi) / months / 100 * 100;
        int by, bm, bd;
        civilFromDays(buy, by, bm, bd);
        int ey, em, ed;
        civilFromDays(o_.endDay, ey, em, ed);
        // Depreciation starts in the month after the purchase and reaches the month before the
        // last day's. Bought in March 2021 with the end in June 2023, that is 27 - 1 = 26 months.
        // The limits cover purchases near the end and assets already written off.
        const int monthsDone = std::clamp((ey - by) * 12 + em - bm - 1, 0, months);
        const int deptId = cls == 5 ? storeDept_ : cls == 6 ? finDept_ : prodDept_ + 1 + int(i % 3);
        char code[16];
        std::snprintf(code, sizeof code, "ZC%04d", id);
        fl.i(id).i(cls).t(code).t(name).t(model).t(unit).i(deptId).d(buy).d(buy + 3).t(accountant_).t("在用")
            .t(workload ? "工作量法" : "年限平均法").m(sum).m(monthly * monthsDone).m(sum - monthly * monthsDone)
            .i(months).i(monthsDone).m(monthly).m(canzhi).m(units(5)).i(0).end();
        // Monthly depreciation booked within the generated years.
        int yy = by, mm = bm;
        // Moves to the next month before booking, which leaves out the month of purchase. Months
        // before the start get no row of their own, though they are counted in the asset's total.
        // The booking is made on the 28th, a day found in every month.
        for (int k = 1; k <= monthsDone; ++k) {
            if (++mm > 12) { mm = 1; ++yy; }
            const int first = daysFromCivil(yy, mm, 1);
            if (first < startDay_) continue;
            fd.i(id).i(yy).i(mm).m(monthly).t(accountant_).ts(at(first + 27, 10 * 60)).end();
        }
    }
}

// A quiet pre-run of the customers' buying, so that opening stock and the first production
// orders fit what will be sold.
void Generator::estimateDemand()
{
    // A generator of its own, derived from the seed. The pre-run thereby leaves the main sequence
    // where it was, and the number of trial days can change without shifting all later draws.
    Rng r(o_.seed ^ 0x5deece66dULL);
    const int days = 60;
    for (int d = 0; d < days; ++d)
        for (int k = 0; k < int(o_.salesPerDay); ++k) {
            const int client = customers_[r.weighted(customerCum_)];
            const Cls cls = partners_[size_t(client)].cls;
            const int n = cls == Person || cls == WalkIn ? 1 + int(r.range(0, 1)) : 1 + int(r.range(0, 3));
            // Stock is not looked at, since there is none yet and the estimate is to show what
            // customers want. Each line adds its share of the 60 days, which gives a daily
            // average.
            for (const Line& l : pickLines(r, client, n, o_.endDay, false))
                goods_[size_t(l.goods)].estimate += double(l.qty) / kUnit / days;
        }
    for (int p : products_) {
        Goods& g = goods_[size_t(p)];
        g.ema = g.estimate;
        const double per = g.unit == "立方" ? 10.0 : 1000.0;
        // Turns the demand for products into a demand for materials: 20,000 red bricks a day mean
        // 20 × 2.6 = 52 tonnes of material 0 from this product alone. Several products add up on
        // the same material.
        for (const auto& [m, q] : recipes()[size_t(g.cat)])
            goods_[size_t(materialCodes_[size_t(m)])].estimate += g.estimate / per * q;
    }
    for (int m : materialCodes_) goods_[size_t(m)].ema = goods_[size_t(m)].estimate;
}

// All documents are written as approved inbound (flags 6), so writeDoc adds them to avail_ at
// once.
void Generator::openingStock()
{
    // The day before the first one, so that the opening documents get the lowest record numbers as
    // well as the earliest dates.
    const int d = startDay_ - 1;
    for (int store = 1; store <= 4; ++store) {
        std::vector<Line> lines;
        for (size_t i = 1; i < goods_.size(); ++i) {
            const Goods& g = goods_[i];
            if (g.store != store) continue;
            Money q = 0;
            // Products start with 40 days of sales plus ten steps, so that slow sellers have
            // something too; stopped ones get none. Materials start with 30 days of use plus one
            // truck load, semi-finished goods with a flat 50,000 pieces.
            if (g.cat >= 0) q = g.flags & 1 ? 0 : roundTo(fromDouble(40 * g.estimate, 1), g.step) + 10 * g.step;
            else if (g.material >= 0) q = roundTo(fromDouble(30 * g.estimate + materialDefs()[size_t(g.material)].truck, 1), g.step);
            else q = units(50000);
            if (q <= 0) continue;
            lines.push_back({g.code, g.state, q, levelled(g.buy, d, 100)});
        }
        Head h;
        h.type = 0;
        h.flags = 6;
        h.no = number(9);
        h.date = at(d, 9 * 60);
        h.store = store;
        h.dept = storeDept_;
        h.sell = storekeeper_;
        h.zd = storekeeper_;
        h.note = "期初库存";
        h.printMan = storekeeper_;
        h.printDate = minutes(h.date, 10);
        h.checkMan = manager_;
        h.checkDate = minutes(h.date, 30);
        writeDoc(h, lines);
    }
}

// ---------------------------------------------------------------------------------------
// Documents
// ---------------------------------------------------------------------------------------

Money Generator::total(const std::vector<Line>& lines)
{
    // Negative quantities give a negative total, so a return lowers the customer's balance without
    // any special case. A document worth zero gets no payments.
    Money s = 0;
    for (const Line& l : lines) s += mul(l.qty, l.price);
    return s;
}

// Mirrors the rule of what a store can give. Outbound goods are taken away as soon as the document
// exists, even unprinted. A return is outbound with a negative quantity and counts only when
// approved: taking away -200 then adds 200. Inbound goods count when approved; until then they are
// noted as pending.
void Generator::applyStock(const Head& h, const std::vector<Line>& lines)
{
    const bool out = h.flags & 1, approved = h.flags & 4;
    for (const Line& l : lines) {
        Money& a = avail(h.store, l.goods);
        if (out) {
            if (l.qty > 0) a -= l.qty;
            else if (approved) a -= l.qty;
        } else if (approved) {
            a += l.qty;
        } else {
            // Nothing moves it to the stock later, as documents do not change once written.
            // purchases counts it so that a material on an open receipt is not bought again.
            goods_[size_t(l.goods)].pending += l.qty;
        }
    }
}

// The last step for any document: after it the row is on its way to the file and changes to the
// head are lost. Between a caller's h.rec = nextRec_ + 1 and this call no other document may be
// written, or payments and trips would point to the wrong one.
void Generator::writeDoc(Head& h, const std::vector<Line>& lines)
{
    h.rec = ++nextRec_;
    h.dj = total(lines);
    auto& t = T("StoreGoodsInOut");
    t.i(h.rec).t(h.no).i(h.type).i(h.flags).ts(h.date).i(h.store).id(h.client).id(h.dept).tn(h.sell).tn(h.sell2)
        .tn(h.zd).tn(h.user).tn(h.tele).tn(h.addr).tn(h.note).tn(h.yewuCode).i(h.yewuFlag).m(h.dj)
        .tn(h.printMan).i(h.printDate ? 1 : 0).tsn(h.printDate).tn(h.checkMan).tsn(h.checkDate)
        .tn(h.oldNo).tn(h.tuiNo).mn(h.rece).id(h.customId).tn(h.customCode).tsn(h.songhuo)
        .m(h.sy).tsn(h.syDate).tsn(h.nextSk).m(h.sk).tsn(h.skDate)
        .tsn(h.shCheck).tn(h.shCheckMan).tsn(h.shPd).tn(h.shPdMan).tsn(h.songDao).tsn(h.queRen).tn(h.queRenMan)
        .tsn(h.hfDate).tn(h.hfMan).tn(h.hfResult).tn(h.hfEnd).end();
    auto& dl = T("StoreGoodsInOutDetail");
    for (const Line& l : lines) {
        // Price divided by list price, rounded half up by adding half the divisor, here with both
        // sides doubled to stay in whole numbers. 0.48 against a list price of 0.50 gives 0.96.
        // The product is worked out in 128 bits so that high prices cannot overflow. Without a
        // list price there is no discount.
        const Money disc = l.listp != kNone && l.listp > 0 ? Money((__int128(l.price) * kUnit * 2 + l.listp) / (2 * l.listp)) : kNone;
        dl.i(++nextLine_).i(h.rec).i(l.goods).t(l.state).m(l.qty).m(l.price).mn(l.cb).mn(l.listp).mn(disc).mn(l.tc)
            .mn(l.tc2).end();
    }
    applyStock(h, lines);
}

// Posts the document's amount to the partner's ledger, with a minus for returns. It uses the
// record number and the printer's name, so it is called after writeDoc and for printed documents
// only.
void Generator::postGoods(const Head& h, const char* dataType, Stamp when)
{
    // Partner ids start at 1, so this passes over documents without a partner.
    if (h.client <= 0) return;
    T("ClientYewu").i(++nextYewu_).t(h.no).i(h.client).ts(when).m(h.dj).null().i(h.rec).ts(when).t(dataType)
        .t(h.printMan).null().null().null().end();
}

// Saved, printed or approved, by the document's age: old documents are almost all
// approved, the last week's partly open. base is the kind's saved flags (1 for outbound).
int Generator::status(int d, int base)
{
    const int a = age(d);
    const double r = rng_.real();
    double pApproved, pPrinted;
    if (a > 30) pApproved = 0.9985, pPrinted = 0.001;
    else if (a > 7) pApproved = 0.97, pPrinted = 0.02;
    else if (a > 0) pApproved = 0.70, pPrinted = 0.22;
    else pApproved = 0.15, pPrinted = 0.40;
    // One random number is held against the two chances laid end to end. For a document three days
    // old, below 0.70 is approved, from 0.70 to 0.92 printed, and above that only saved. Approval
    // adds 6, that is 2 and 4 together, so an approved document is also a printed one.
    if (r < pApproved) return base | 6;
    if (r < pApproved + pPrinted) return base | 2;
    return base;
}

// Fills in who printed and approved, and when, according to the flags. The approval is timed from
// the printing, which works because bit 4 comes only together with bit 2.
void Generator::stamp(Head& h, Stamp when, const std::string& printMan, const std::string& checkMan)
{
    if (h.flags & 2) {
        h.printMan = printMan;
        h.printDate = minutes(when, rng_.range(5, 30));
    }
    if (h.flags & 4) {
        h.checkMan = checkMan;
        h.checkDate = minutes(h.printDate, rng_.range(30, 240));
    }
}

// The first salesman still on duty in the department, so a department's documents are entered by
// the same person throughout. With nobody left on duty there, the clerk steps in.
std::string Generator::operatorOf(int dept) const
{
    for (int s : salesmen_)
        if (staff_[size_t(s)].dept == dept && staff_[size_t(s)].onDuty) return staff_[size_t(s)].code;
    return clerk_;
}

std::string Generator::goodsInfo(const std::vector<Line>& lines) const
{
    std::string s;
    for (const Line& l : lines) {
        const Goods& g = goods_[size_t(l.goods)];
        if (!s.empty()) s += "；";
        s += g.name + " " + g.model + " " + plainNumber(l.qty) + g.unit;
    }
    return s;
}

// Receipts (sales) or payments (purchases) planned for a printed document: what falls
// before the end is booked, the first one after it becomes the agreed date.
void Generator::planPayments(Head& h, Cls cls, int d)
{
    // An amount is owed from the printing on, so unprinted documents have no payments. This needs
    // the print date, hence stamp() before, and the total, which the callers set before the call.
    if (!(h.flags & 2) || h.dj == 0) return;
    const bool sales = h.type == 16 || h.type == 17;
    struct P { Stamp at; Money amount; int account; };
    std::vector<P> plan;
    const Stamp base = h.printDate;
    // A moment some days after the printing plus up to five hours, so that payments of one day do
    // not all fall together.
    auto days = [&](int lo, int hi) { return base + Stamp(rng_.range(lo, hi)) * 86400 + Stamp(rng_.range(0, 300)) * 60; };
    const int a = age(d);
    if (!sales) {
        // A few purchases get no payment at all: 3 % of the newer ones, but only 0.2 % of those
        // older than 120 days, since old debts are mostly paid.
        if (h.dj > 0 && !rng_.chance(a > 120 ? 0.002 : 0.03)) {
            if (rng_.chance(0.7)) plan.push_back({days(15, 45), h.dj, rng_.chance(0.7) ? 3 : 4});
            else {
                const Money first = roundTo(h.dj / 2, units(1));
                plan.push_back({days(10, 30), first, 3});
                // The second payment is the total less the first, not a second half, so the
                // rounding of the first cannot leave a small amount open.
                plan.push_back({days(31, 60), h.dj - first, 3});
            }
        }
    } else if (h.dj < 0) {
        // Half of the returns are paid back from the cash box, entered as a receipt with a
        // negative amount. For the others the amount stays open.
        if (rng_.chance(0.5)) plan.push_back({days(0, 3), h.dj, 1});
    } else if (cls == Person || cls == WalkIn) {
        // Private and walk-in customers pay in full three minutes after printing. The repeated
        // entries are weights: a third pay cash at the outlet, half use account 5 and a sixth
        // account 6.
        static const std::vector<int> accounts = {2, 2, 5, 5, 5, 6};
        plan.push_back({minutes(base, 3), h.dj, rng_.pick(accounts)});
        h.rece = h.dj;
    } else if (cls == Dealer) {
        if (!rng_.chance(a > 120 ? 0.003 : 0.05)) {
            static const std::vector<int> accounts = {3, 3, 4, 5};
            if (rng_.chance(0.85)) plan.push_back({days(0, 10), h.dj, rng_.pick(accounts)});
            else {
                const Money first = roundTo(h.dj / 2, units(1));
                plan.push_back({days(0, 7), first, 3});
                plan.push_back({days(8, 25), h.dj - first, 3});
            }
        }
    } else if (!rng_.chance(a > 180 ? 0.005 : 0.03)) {
        // Contractors pay in one to three parts. The first falls 10 to 40 days after printing, the
        // second 40 to 70, the third 70 to 100; the last part takes whatever the rounded ones have
        // left.
        const int k = int(rng_.range(1, 3));
        Money left = h.dj;
        for (int i = 0; i < k; ++i) {
            const Money part = i == k - 1 ? left : roundTo(h.dj / k, units(100));
            left -= part;
            plan.push_back({days(10 + 30 * i, 40 + 30 * i), part, rng_.chance(0.8) ? 3 : 4});
        }
    }
    // The loop below needs the order of time: the first payment past the end becomes the agreed
    // date, and the one that completes the amount gives the settlement date.
    std::sort(plan.begin(), plan.end(), [](const P& x, const P& y) { return x.at < y.at; });
    for (const P& p : plan) {
        if (p.at >= endStamp()) {
            if (!h.nextSk) h.nextSk = at(dayOf(p.at), 0);
            continue;
        }
        MoneyEvent e;
        e.at = p.at;
        e.seq = ++seq_;
        e.kind = sales ? 0 : 1;
        e.inout = sales ? 0 : 1;
        e.syType = sales ? 12 : 11;
        e.fixNum = h.rec;
        e.docNo = h.no;
        e.client = h.client;
        e.dept = h.dept;
        // Money for the outlets' cash and the two payment-code accounts is taken by the salesman
        // and entered by whoever wrote the document; everything else goes through cashier and
        // accountant.
        const bool counter = sales && (p.account == 2 || p.account == 5 || p.account == 6);
        e.man = counter ? h.sell : cashier_;
        e.input = counter ? h.zd : accountant_;
        e.userName = h.user.empty() ? partners_[size_t(h.client)].name : h.user;
        e.customCode = h.customCode;
        e.customId = h.customId;
        e.comeNote = sales ? "销售收款" : "采购付款";
        e.amount = p.amount;
        e.account = p.account;
        money_.push_back(e);
        h.sy += p.amount;
        h.sk += p.amount;
        // The date of settlement is set only when the total is met exactly; with parts still open
        // it stays empty.
        if (h.sy == h.dj) h.syDate = h.skDate = p.at;
    }
    // An open amount without a planned payment gets a date from the customer's credit days, at
    // least seven days after the document. The next line clears the date for settled documents, as
    // nothing is due on them any more.
    if (h.sy != h.dj && !h.nextSk) h.nextSk = at(d + std::max(7, partners_[size_t(h.client)].creditDays), 0);
    if (h.sy == h.dj) h.nextSk = 0;
}

// Delivery of a printed document: approved for delivery at once, trucks sent on the
// delivery day (trips of earlier days have arrived, today's are partly on the road),
// receipt confirmed some days after arrival.
void Generator::planDelivery(Head& h, const std::vector<Line>& lines)
{
    // Needs the print date and the planned delivery day. It fills the head's delivery fields, so
    // it has to come before writeDoc.
    if (!h.yewuFlag || !(h.flags & 2)) return;
    const bool sales = h.type == 16;
    h.shCheck = minutes(h.printDate, 15);
    h.shCheckMan = dispatcher_;
    const int sd = dayOf(h.songhuo);
    // Deliveries planned for after the last day have no trucks yet, and two in five of the last
    // day's are also still waiting.
    if (sd > o_.endDay || (sd == o_.endDay && !rng_.chance(0.6))) return;
    double volume = 0;
    Money number = 0;
    for (const Line& l : lines) {
        const Goods& g = goods_[size_t(l.goods)];
        // Goods without a volume, the materials, count as 0.03 cubic metres a unit. A solid brick
        // of 240 × 115 × 53 mm has 0.00146: 20,000 of them make 29.3 cubic metres and fit one
        // truck, 25,000 make 36.6 and need two. More than four trucks are not sent.
        volume += double(l.qty) / kUnit * (g.tiji == kNone ? 0.03 : double(g.tiji) / kUnit);
        number += l.qty;
    }
    // A truck carries some 25 tonnes: about fifteen cubic metres of solid bricks, twice that
    // of hollow ones (the outer volume counts here).
    const int cars = std::clamp(int(std::ceil(volume / 30.0)), 1, 4);
    const std::string info = goodsInfo(lines);
    Stamp last = 0;
    bool open = false;
    for (int k = 0; k < cars; ++k) {
        Trip t;
        t.at = h.songhuo + Stamp(rng_.range(0, 40)) * 60;
        t.seq = ++seq_;
        t.cls = sales ? 0 : 1;
        t.rec = h.rec;
        t.docNo = h.no;
        t.car = trucks_[size_t(rng_.range(0, int64_t(trucks_.size()) - 1))];
        t.done = sd < o_.endDay ? t.at + Stamp(rng_.range(90, 300)) * 60 : 0;
        t.km = units(rng_.range(5, 60));
        t.user = h.user;
        t.tele = h.tele;
        t.addr = h.addr;
        t.goodsInfo = info;
        t.goodsNumber = number;
        t.porters = {int(rng_.range(0, int64_t(porters_.size()) - 1)), int(rng_.range(0, int64_t(porters_.size()) - 1))};
        // A porter cannot be on the same trip twice. If both draws agree, the second moves on to
        // the next in the list, from the last back to the first.
        if (t.porters[1] == t.porters[0]) t.porters[1] = (t.porters[0] + 1) % int(porters_.size());
        // The dispatch time of the document is that of its earliest truck, whatever order they
        // were drawn in.
        if (!h.shPd || t.at < h.shPd) h.shPd = t.at;
        if (t.done) last = std::max(last, t.done); else open = true;
        trips_.push_back(std::move(t));
    }
    h.shPdMan = dispatcher_;
    // The goods count as delivered when the last truck has arrived, so one truck still on the road
    // keeps the date open. Customers confirm a day later, and only for arrivals more than three
    // days before the end; purchases are not confirmed.
    if (!open) {
        h.songDao = last;
        if (dayOf(last) < o_.endDay - 3 && sales) {
            h.queRen = last + 86400;
            h.queRenMan = h.zd;
        }
    }
}

// Quantity ranges by kind of customer, in the order of Cls, so a new kind needs an entry in both
// tables.
Money Generator::lineQty(Rng& r, Cls cls, const Goods& g)
{
    if (g.unit == "立方") {
        static const std::array<std::pair<int, int>, ClsCount> cube = {{{10, 40}, {5, 30}, {5, 30}, {3, 15}, {10, 40}, {2, 6}, {1, 3}}};
        return units(r.range(cube[cls].first, cube[cls].second));
    }
    static const std::array<std::pair<int, int>, ClsCount> pieces = {
        {{3000, 20000}, {1000, 12000}, {1000, 12000}, {500, 6000}, {3000, 20000}, {300, 4000}, {100, 1500}}};
    const double price = double(g.sale) / kUnit;
    // The ranges are meant for cheap bricks; dearer pieces are bought in smaller numbers. A draw
    // of 12,000 becomes 2000 for a brick at 2.20 yuan, as the factor is 6 between two and four
    // yuan. The result is at least one step.
    const double factor = price < 1 ? 1 : price < 2 ? 3 : price < 4 ? 6 : 10;
    const double q = double(r.range(pieces[cls].first, pieces[cls].second)) / factor;
    return std::max(g.step, fromDouble(q, g.step));
}

// An agreed price comes first and uses no random number. Otherwise large contractors pay 97 % of
// the day's list price and the others between 95 % and 103 %, with at least one step of rounding
// as the lowest price.
Money Generator::priceFor(Rng& r, int client, const Goods& g, int d)
{
    const auto it = customerPrice_.find({client, g.code});
    if (it != customerPrice_.end()) return levelled(it->second, d, 100);
    const double f = partners_[size_t(client)].cls == Big ? 0.97 : 0.95 + 0.08 * r.real();
    const Money step = g.unit == "立方" ? units(1) : 100;
    return std::max(step, fromDouble(double(g.sale) / kUnit * level(d) * f, step));
}

// Lines a customer of this kind would buy: distinct goods, the quantity capped by what
// the finished-goods store can give (held by every open outbound document included).
std::vector<Line> Generator::pickLines(Rng& r, int client, int count, int d, bool capToStock)
{
    const Cls cls = partners_[size_t(client)].cls;
    std::vector<Line> lines;
    for (int c = 0; c < count; ++c) {
        // Up to four tries for each line, because a draw may repeat a product already on the
        // document or hit one that is out of stock. After four failures the line is dropped.
        for (int attempt = 0; attempt < 4; ++attempt) {
            const int p = prodIdx_[cls][r.weighted(prodCum_[cls])];
            if (std::any_of(lines.begin(), lines.end(), [&](const Line& l) { return l.goods == p; })) continue;
            const Goods& g = goods_[size_t(p)];
            Money q = lineQty(r, cls, g);
            if (capToStock) {
                const Money a = avail(1, p);
                // Who wants more than there is gets half of the rest in whole steps: with 1250
                // left and a step of 100 that is 600. Taking half leaves something for the next
                // customers of the day; less than one step is no sale.
                if (q > a) q = a / 2 / g.step * g.step;
                if (q < g.step) continue;
            }
            Line l {p, "成品", q, priceFor(r, client, g, d)};
            l.cb = levelled(g.buy, d, 100);
            l.listp = levelled(g.sale, d, g.unit == "立方" ? units(1) : 100);
            lines.push_back(l);
            break;
        }
    }
    return lines;
}

// ---------------------------------------------------------------------------------------
// The days
// ---------------------------------------------------------------------------------------

void Generator::run()
{
    // The time is measured for the closing message only and reaches none of the files, so they
    // stay the same from run to run.
    const auto t0 = std::chrono::steady_clock::now();
    ::mkdir(o_.out.c_str(), 0755);
    openTables();
    makeOrganisation();
    makeCatalogue();
    makePartners();
    makeFleetAndAssets();
    estimateDemand();
    openingStock();
    for (int d = startDay_; d <= o_.endDay; ++d) day(d);
    bookMoney();
    bookTrips();
    writeOrders();
    writeMadeOrders();
    writeMembersAndFleet();
    // The files have to be closed before writeScripts, which reads their sizes to divide the
    // loading.
    for (auto& [name, t] : t_) t->close();
    writeScripts(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
}

void Generator::day(int d)
{
    const int dow = weekday(d);
    // The month's factor times that of the weekday, with 0 for Sunday: a Saturday in April has
    // 1.35 × 0.8 = 1.08, a Sunday in February 0.40 × 0.5 = 0.20.
    const double season = kMonthFactor[size_t(monthOf(d) - 1)] * (dow == 0 ? 0.5 : dow == 6 ? 0.8 : 1.0);
    // Comes before planProduction, because the materials issued there already count towards the
    // day.
    for (size_t i = 1; i < goods_.size(); ++i) goods_[i].today = 0;

    planProduction(d);
    // The loop walks a list that the called methods can add to. That holds because makeSale puts
    // returns at least two days ahead, into another day's list, and the outer vector does not
    // grow. A task added for the same day would break the loop.
    for (const Task& t : tasks_[size_t(d - startDay_)]) {
        if (t.kind == 0) intake(d, t.a);
        else if (t.kind == 1) shipment(d, t.a, t.b);
        else saleReturn(d, returns_[size_t(t.a)]);
    }
    if (dow == 1) purchasePlans(d);
    purchases(d, season);
    salesOrders(d, season);
    sales(d, season);
    fleetRecords(d);
    otherMoney(d, season);

    // A running average with a weight of one thirtieth: from 3000 a day, a day with 6000 moves it
    // to 3100. Days without sales pull it down in the same way, which is why all goods are gone
    // through.
    for (size_t i = 1; i < goods_.size(); ++i) goods_[i].ema += (goods_[i].today - goods_[i].ema) / 30.0;
}

// Production orders: a product whose stock falls below three weeks of sales gets an order
// for about six weeks, approved the same morning, its materials issued at once and the
// output taken in over the next ten days in four lots.
void Generator::planProduction(int d)
{
    int y, m, dd;
    civilFromDays(d, y, m, dd);
    // Also on the very first day, so that a period starting in the middle of a month has plans
    // too.
    if (dd == 1 || d == startDay_) {
        // This month's production plans of the three best sellers.
        prodPlan_.clear();
        std::vector<int> best = products_;
        // Only the first three places are put in order, by average daily sales. There have to be
        // at least three products, which the minimum number of goods guarantees.
        std::partial_sort(best.begin(), best.begin() + 3, best.end(),
                          [&](int a, int b) { return goods_[size_t(a)].ema > goods_[size_t(b)].ema; });
        for (int k = 0; k < 3; ++k) {
            const Goods& g = goods_[size_t(best[size_t(k)])];
            Order o;
            o.rec = int(orders_.size()) + 1;
            o.date = at(d, 9 * 60);
            o.no = number(4);
            o.type = 2;
            o.flags = age(d) > 1 ? 6 : 2;
            o.store = 1;
            o.client = -1;
            o.dept = prodDept_;
            o.sell = prodHead_;
            o.zd = prodHead_;
            o.note = "月度生产计划";
            o.daohuo = at(d + 28, 0);
            o.printDate = minutes(o.date, 20);
            if (o.flags & 4) o.checkDate = minutes(o.date, 120);
            o.planGoods = g.code;
            o.planNumber = roundTo(fromDouble(30 * g.ema, 1), units(1000));
            const double per = g.unit == "立方" ? 10.0 : 1000.0;
            for (const auto& [mi, q] : recipes()[size_t(g.cat)]) {
                const Goods& mg = goods_[size_t(materialCodes_[size_t(mi)])];
                o.lines.push_back({mg.code, std::max(Money(100), fromDouble(30 * g.ema / per * q, 100)), levelled(mg.buy, d, 100), 0});
            }
            // The position is noted just before the order is added, so it is the place it will
            // take. Only an approved plan is followed by production orders.
            if (o.flags & 4) prodPlan_[g.code] = int(orders_.size());
            orders_.push_back(std::move(o));
        }
    }

    for (int p : products_) {
        Goods& g = goods_[size_t(p)];
        // Left out are stopped products, those with an order still running, and those that do not
        // sell.
        if ((g.flags & 1) || g.producing || g.ema <= 0) continue;
        if (double(avail(1, p)) / kUnit >= 21 * g.ema) continue;
        MadeOrder mo;
        mo.rec = int(made_.size()) + 1;
        mo.date = at(d, 7 * 60 + int(rng_.range(0, 90)));
        mo.no = number(5);
        mo.goods = p;
        const Money lot = g.unit == "立方" ? units(10) : units(1000);
        // Six weeks of sales rounded up to full lots, and at least four lots so that none of the
        // four intakes is empty. A product selling 2000 a day is ordered when fewer than 42,000
        // are left, and 84,000 are made.
        mo.qty = std::max(lot * 4, (fromDouble(42 * g.ema, 1) + lot - 1) / lot * lot);
        mo.price = levelled(g.buy, d, 100);
        mo.begin = d;
        mo.end = d + 14;
        const auto plan = prodPlan_.find(p);
        if (plan != prodPlan_.end()) {
            mo.planNo = orders_[size_t(plan->second)].no;
            orders_[size_t(plan->second)].succNumber += mo.qty;
        }
        g.producing = true;
        // Files the four intakes under the days 1, 4, 7 and 10 after the order. The task holds rec
        // - 1, the place the order will have in made_ when it is added at the end of this block.
        for (int k = 0; k < mo.lots; ++k)
            if (d + 1 + 3 * k - startDay_ < int(tasks_.size()))
                tasks_[size_t(d + 1 + 3 * k - startDay_)].push_back({0, mo.rec - 1, k});
        const Stamp check = minutes(mo.date, 60);

        // Materials: the recipe's quantities planned and issued, as far as the stores hold them.
        auto& stuff = T("MadeInfo_Stuff");
        auto& change = T("MadeChangeStuff");
        // Materials are collected by store, because a stock document belongs to one store while a
        // recipe can need both raw materials and fuel. The map goes through the stores in order,
        // so the document numbers come out the same each time.
        std::map<int, std::vector<Line>> issue;
        std::vector<std::pair<int, int>> stuffRows;
        const double per = g.unit == "立方" ? 10.0 : 1000.0;
        for (const auto& [mi, q] : recipes()[size_t(g.cat)]) {
            Goods& mg = goods_[size_t(materialCodes_[size_t(mi)])];
            const Money need = std::max(Money(100), fromDouble(double(mo.qty) / kUnit / per * q, 100));
            const Money a = avail(mg.store, mg.code);
            // Issues what is needed as far as the store has it, rounded down, and nothing when the
            // store has run out. Rounding down keeps the issue within the stock.
            const Money give = std::clamp(need, Money(0), std::max(Money(0), a)) / 100 * 100;
            const int sid = ++nextStuff_;
            stuff.i(sid).i(mo.rec).i(mg.code).t("成品").m(need).m(levelled(mg.buy, d, 100));
            if (give > 0) {
                stuff.m(give).t(storekeeper_).ts(minutes(check, 30));
                issue[mg.store].push_back({mg.code, "成品", give, levelled(mg.buy, d, 100), levelled(mg.buy, d, 100)});
                stuffRows.push_back({sid, mg.code});
                // What production takes is the day's use of the material, and it steers the
                // purchases through ema just as sales steer production.
                mg.today += double(give) / kUnit;
            } else {
                // Nothing could be issued, so quantity, person and date stay empty. The row was
                // begun above and is finished below, and both branches have to fill the same three
                // columns.
                stuff.null().null().null();
            }
            stuff.end();
        }
        for (auto& [store, lines] : issue) {
            Head h;
            h.type = 19;
            // 7 is outbound, printed and approved: the issue is complete at once and the materials
            // leave the stock with this document.
            h.flags = 7;
            h.no = number(46);
            h.date = minutes(check, 30);
            h.store = store;
            h.dept = prodDept_;
            h.sell = prodHead_;
            h.zd = storekeeper_;
            h.note = "生产领料";
            h.yewuCode = mo.no;
            h.printMan = h.checkMan = storekeeper_;
            h.printDate = h.checkDate = h.date;
            writeDoc(h, lines);
            for (const Line& l : lines) {
                int sid = 0;
                // Finds the plan row of the material. A recipe names a material once, so there is
                // one match.
                for (const auto& [s, gc] : stuffRows) if (gc == l.goods) sid = s;
                change.i(++nextChange_).i(mo.rec).i(sid).i(l.goods).t("成品").m(l.qty).m(l.price).t("生产领料")
                    .t(storekeeper_).i(1).ts(h.date).end();
            }
        }
        auto& log = T("MadeInfo_Log");
        log.i(++nextMadeLog_).i(mo.rec).t("新增生产单").t(prodHead_).t("SC-PC01").i(0).ts(mo.date).end();
        log.i(++nextMadeLog_).i(mo.rec).t("审核生产单").t(manager_).t("ZJL-PC").i(0).ts(check).end();
        if (!issue.empty())
            log.i(++nextMadeLog_).i(mo.rec).t("领料 生产单号：" + mo.no).t(storekeeper_).t("CK-PC01").i(0)
                .ts(minutes(check, 30)).end();
        made_.push_back(std::move(mo));
    }
}

void Generator::intake(int d, int order)
{
    MadeOrder& mo = made_[size_t(order)];
    // Three equal lots in whole units, and the last takes what is missing. From 50 cubic metres
    // the lots are 12, 12, 12 and 14, so the sum is the ordered quantity in spite of the rounding.
    const Money lot = mo.lotsDone == mo.lots - 1 ? mo.qty - mo.succ : mo.qty / mo.lots / units(1) * units(1);
    Head h;
    h.type = 20;
    h.flags = 6;
    // Takes the number of the production order with the lot behind it, such as SCD00000012-1, and
    // so uses none of the counters.
    h.no = mo.no + "-" + std::to_string(mo.lotsDone + 1);
    h.date = at(d, 7 * 60 + int(rng_.range(0, 59)));
    h.store = 1;
    h.dept = prodDept_;
    h.sell = storekeeper_;
    h.zd = storekeeper_;
    h.note = "成品入库";
    h.yewuCode = mo.no;
    h.user = "生产部";
    h.printMan = h.checkMan = storekeeper_;
    h.printDate = h.checkDate = h.date;
    std::vector<Line> lines = {{mo.goods, "成品", lot, mo.price}};
    writeDoc(h, lines);
    mo.succ += lot;
    ++mo.lotsDone;
    T("MadeInfo_Log").i(++nextMadeLog_).i(mo.rec).t("入库 单号：" + h.no + " 成品数量：" + plainNumber(lot))
        .t(storekeeper_).t("CK-PC01").i(0).ts(h.date).end();
    // With the last lot the order is finished and the product may be ordered again. Orders whose
    // last lot falls after the end keep an empty date.
    if (mo.lotsDone == mo.lots) {
        mo.finished = minutes(h.date, 60);
        goods_[size_t(mo.goods)].producing = false;
    }
}

// Weekly purchase plans for the two materials used most.
void Generator::purchasePlans(int d)
{
    std::vector<int> mats = materialCodes_;
    // Ranks the materials by the value used per day, not by quantity, so that kilograms and tonnes
    // can be compared.
    std::partial_sort(mats.begin(), mats.begin() + 2, mats.end(),
                      [&](int a, int b) { return goods_[size_t(a)].ema * double(goods_[size_t(a)].buy) >
                                                 goods_[size_t(b)].ema * double(goods_[size_t(b)].buy); });
    for (int k = 0; k < 2; ++k) {
        const Goods& g = goods_[size_t(mats[size_t(k)])];
        const auto& sup = suppliersOf_[size_t(g.material)];
        Order o;
        o.rec = int(orders_.size()) + 1;
        o.date = at(d, 9 * 60 + k * 10);
        o.no = number(1);
        o.type = 0;
        o.flags = status(d, 0);
        o.store = g.store;
        o.client = sup.front();
        o.dept = buyDept_;
        o.sell = buyer_;
        o.zd = storekeeper_;
        o.note = "下周用料";
        o.daohuo = at(d + 7, 0);
        if (o.flags & 2) o.printDate = minutes(o.date, 15);
        if (o.flags & 4) o.checkDate = minutes(o.date, 180);
        const MaterialDef& md = materialDefs()[size_t(g.material)];
        // Ten days of use, but at least one truck load.
        const Money qty = std::max(fromDouble(md.truck, 100), fromDouble(10 * g.ema, 100));
        o.lines.push_back({g.code, qty, levelled(g.buy, d, 100), 0});
        // A newer approved plan for the same material replaces the older one, so receipts are set
        // against the latest only.
        if (o.flags & 4) openPlan_[g.code] = int(orders_.size());
        orders_.push_back(std::move(o));
    }
}

// Purchase receipts: most of them one or a few truckloads of the material whose stock is
// furthest below a month's use.
void Generator::purchases(int d, double season)
{
    const double n0 = o_.purchasesPerDay * (0.5 + 0.5 * season) * (0.7 + 0.6 * rng_.real());
    // Adding a random part before cutting off the decimals keeps the average: 8.3 becomes 9 on
    // three days in ten and 8 on the others. The sales and orders of a day are counted in the same
    // way.
    const int n = int(n0 + rng_.real());
    std::vector<Stamp> times;
    for (int i = 0; i < n; ++i) times.push_back(at(d, 7 * 60 + 30 + int(rng_.range(0, 600))));
    // Sorted before any number is given out, so that numbers and times of the day rise together.
    std::sort(times.begin(), times.end());
    for (Stamp when : times) {
        int best = -1;
        double bestGap = 0.05;
        for (int m : materialCodes_) {
            const Goods& g = goods_[size_t(m)];
            const double target = 35 * std::max(g.ema, g.estimate) + materialDefs()[size_t(g.material)].truck;
            // The share that is missing from the wanted stock of 35 days plus one load, with open
            // receipts counted as there. The small random part varies the choice among materials
            // about equally short. If none is above 0.05, one is picked at random, so the number
            // of receipts holds.
            const double gap = (target - double(avail(g.store, m) + g.pending) / kUnit) / target + 0.05 * rng_.real();
            if (gap > bestGap) { bestGap = gap; best = m; }
        }
        if (best < 0) best = materialCodes_[size_t(rng_.range(0, int64_t(materialCodes_.size()) - 1))];
        Goods& g = goods_[size_t(best)];
        const MaterialDef& md = materialDefs()[size_t(g.material)];
        // One receipt holds a day's weighbridge tickets of one supplier: up to forty loads.
        const double target = 35 * std::max(g.ema, g.estimate) + md.truck;
        const double gap = target - double(avail(g.store, best) + g.pending) / kUnit;
        // Fetches half of the shortage, leaving the rest to later receipts: 700 tonnes missing at
        // 35 tonnes a load give 10 loads.
        const int trucks = std::clamp(int(std::ceil(gap / md.truck / 2)), 1, 40);
        double qty = 0;
        for (int k = 0; k < trucks; ++k) qty += md.truck * (0.92 + 0.16 * rng_.real());
        const auto& sup = suppliersOf_[size_t(g.material)];
        // The first supplier of a material is its main one, with at least three receipts in five;
        // the others share the rest with him.
        const int supplier = sup[size_t(rng_.chance(0.6) ? 0 : rng_.range(0, int64_t(sup.size()) - 1))];
        const Partner& sp = partners_[size_t(supplier)];

        Head h;
        h.type = 11;
        h.flags = status(d, 0);
        h.no = number(2);
        h.date = when;
        h.store = g.store;
        h.client = supplier;
        h.dept = buyDept_;
        h.sell = buyer_;
        h.zd = storekeeper_;
        h.user = sp.contact;
        h.tele = sp.mobile;
        h.note = std::string(md.unit) == "吨" ? "地磅过磅，以净重计" : "";
        std::vector<Line> lines = {{best, "成品", fromDouble(qty, g.step), fromDouble(double(g.buy) / kUnit * level(d) * (0.97 + 0.06 * rng_.real()), 100)}};
        stamp(h, when, storekeeper_, manager_);
        const auto plan = openPlan_.find(best);
        if (plan != openPlan_.end()) {
            Order& o = orders_[size_t(plan->second)];
            // A receipt refers to the plan if that is less than three weeks old and still open.
            // Only a printed receipt raises the delivered quantity, and not beyond what was
            // planned. These plans have a single line, hence the fixed position.
            if (o.date + 21 * 86400 > when && o.lines[0].shipped < o.lines[0].qty) {
                h.oldNo = o.no;
                if (h.flags & 2) o.lines[0].shipped += std::min(lines[0].qty, o.lines[0].qty - o.lines[0].shipped);
            }
        }
        if (rng_.chance(0.15)) {
            h.yewuFlag = 1;
            h.songhuo = at(d, 13 * 60);
            h.addr = sp.address;
        }
        // Total and record number are needed by the two planning steps, which store them in events
        // and trips. writeDoc afterwards works out the same values again.
        h.dj = total(lines);
        h.rec = nextRec_ + 1;
        planPayments(h, Dealer, d);
        planDelivery(h, lines);
        writeDoc(h, lines);
        if (h.flags & 2) postGoods(h, "采购入库货款", h.printDate);
    }
}

// Writes orders whose goods leave later. An approved order leaves its shipments as tasks; the
// goods themselves are then sold through shipment and makeSale.
void Generator::salesOrders(int d, double season)
{
    if (orderCustomers_.empty()) return;
    const int n = int(o_.salesPerDay * 0.025 * season * (0.6 + 0.8 * rng_.real()) + rng_.real());
    for (int i = 0; i < n; ++i) {
        const int client = orderCustomers_[rng_.weighted(orderCum_)];
        const Partner& p = partners_[size_t(client)];
        std::vector<Line> lines = pickLines(rng_, client, int(rng_.range(1, 3)), d, false);
        if (lines.empty()) continue;
        Order o;
        o.rec = int(orders_.size()) + 1;
        o.date = at(d, 8 * 60 + int(rng_.range(0, 540)));
        o.no = number(6);
        o.type = 1;
        const int a = age(d);
        const double r = rng_.real();
        // 7 is approved, 3 printed, 1 only saved, and 131 = 128 + 2 + 1 printed and rejected. From
        // two days on, 90 % are approved and 5 % rejected; newer orders are mostly still open.
        o.flags = a >= 2 ? (r < 0.90 ? 7 : r < 0.95 ? 131 : 3) : (r < 0.4 ? 1 : r < 0.8 ? 3 : 7);
        o.store = 1;
        o.client = client;
        o.dept = staff_[size_t(p.salesman)].dept;
        o.sell = staff_[size_t(p.salesman)].code;
        o.zd = operatorOf(o.dept);
        o.user = p.contact;
        o.tele = p.mobile;
        o.addr = p.address + "项目工地";
        o.note = "工程订单";
        o.daohuo = at(d + int(rng_.range(5, 30)), 0);
        if (o.flags & 2) o.printDate = minutes(o.date, 20);
        if (o.flags & 4) o.checkDate = minutes(o.printDate, 180);
        if (o.flags & 128) {
            o.rejectDate = o.printDate + 86400;
            o.rejectNote = "价格低于公司限价，请重新议价";
        }
        for (Line& l : lines) {
            // Orders are three to eight times as large as an ordinary purchase. The stock was not
            // asked when drawing the lines, since shipments take what is there when they are due.
            l.qty = l.qty * int(rng_.range(3, 8));
            o.lines.push_back({l.goods, l.qty, l.price, 0});
        }
        const int idx = int(orders_.size());
        orders_.push_back(std::move(o));
        if ((orders_[size_t(idx)].flags & 4) && !(orders_[size_t(idx)].flags & 128)) {
            const int k = int(rng_.range(2, 4));
            int when = d + int(rng_.range(1, 5));
            for (int s = 0; s < k; ++s) {
                // The second number counts down to the last shipment: with three shipments it is
                // 3, 2 and 1. shipment uses it to divide what is still open. Days past the
                // prepared lists are dropped.
                if (when - startDay_ < int(tasks_.size())) tasks_[size_t(when - startDay_)].push_back({1, idx, k - s});
                when += int(rng_.range(3, 10));
            }
        }
    }
}

// One shipment of an approved sales order: the open quantities divided over the shipments
// still to come, as far as the store can give them.
void Generator::shipment(int d, int order, int left)
{
    if (d > o_.endDay) return;
    Order& o = orders_[size_t(order)];
    std::vector<Line> lines;
    for (const auto& l : o.lines) {
        const Goods& g = goods_[size_t(l.goods)];
        // With 12,000 open and three shipments left, this one takes 4000, in whole steps. The last
        // one takes all that is open, rounding remainders included. Both are cut to what the store
        // has, so an order can stay partly open at the end.
        Money q = (l.qty - l.shipped) / std::max(1, left) / g.step * g.step;
        if (left <= 1) q = l.qty - l.shipped;
        q = std::min(q, avail(1, l.goods) / g.step * g.step);
        if (q <= 0) continue;
        Line x {l.goods, "成品", q, l.price};
        x.cb = levelled(g.buy, d, 100);
        x.listp = levelled(g.sale, d, g.unit == "立方" ? units(1) : 100);
        lines.push_back(x);
    }
    if (lines.empty()) return;
    makeSale(at(d, 7 * 60 + 30 + int(rng_.range(0, 300))), o.client, lines, order);
}

void Generator::sales(int d, double season)
{
    const int n = int(o_.salesPerDay * season * (0.85 + 0.3 * rng_.real()) + rng_.real());
    std::vector<Stamp> times;
    for (int i = 0; i < n; ++i) times.push_back(at(d, 7 * 60 + 30 + int(rng_.range(0, 630))));
    std::sort(times.begin(), times.end());
    // Running totals in percent for one to six lines: 30 % have one line, 28 % two, then 20, 12, 6
    // and 4 %. The draw gives a position from 0, hence the 1 added to it.
    static const std::vector<double> lineCum = {30, 58, 78, 90, 96, 100};
    for (Stamp when : times) {
        const int client = customers_[rng_.weighted(customerCum_)];
        const Cls cls = partners_[size_t(client)].cls;
        const int count = cls == Person || cls == WalkIn ? 1 + int(rng_.range(0, 1)) : 1 + int(rng_.weighted(lineCum));
        std::vector<Line> lines = pickLines(rng_, client, count, d, true);
        // No document is begun when nothing could be sold, so no number is used up and the series
        // has no gap.
        if (lines.empty()) continue;
        makeSale(when, client, lines, -1);
    }
}

// The steps depend on each other: the state first, then the stamps, which give the print date,
// then payments and delivery, which start from that date, and only then writing. What follows the
// writing changes orders, members and later days, not the document.
void Generator::makeSale(Stamp when, int client, std::vector<Line>& lines, int order)
{
    const int d = dayOf(when);
    const Partner& p = partners_[size_t(client)];
    const Staff& sm = staff_[size_t(p.salesman)];
    Head h;
    h.type = 16;
    h.flags = status(d, 1);
    h.no = number(7);
    h.date = when;
    h.store = 1;
    h.client = client;
    h.dept = sm.dept;
    h.sell = sm.code;
    if (p.cls == Big && rng_.chance(0.25)) h.sell2 = staff_[size_t(salesmen_[size_t(rng_.range(0, int64_t(salesmen_.size()) - 1))])].code;
    // The second salesman is drawn from all of them and may be the first one again; then there is
    // none, and no second commission either.
    if (h.sell2 == h.sell) h.sell2.clear();
    h.zd = operatorOf(h.dept);
    h.user = p.contact;
    h.tele = p.mobile;
    h.addr = p.cls == WalkIn ? "" : (p.cls == Big || p.cls == Builder || p.cls == Developer || p.cls == Muni) ? p.address + "项目工地" : p.address;
    if (order >= 0) {
        h.oldNo = orders_[size_t(order)].no;
        h.addr = orders_[size_t(order)].addr;
    }
    static const std::array<double, ClsCount> deliver = {0.85, 0.8, 0.8, 0.5, 0.85, 0.6, 0.2};
    h.yewuFlag = rng_.chance(deliver[p.cls]) ? 1 : 0;
    h.note = h.yewuFlag ? "送货上门" : "客户自提";
    if (h.yewuFlag) {
        const int minute = int(when / 60 % 1440);
        // What is ordered before eleven goes out at two in the afternoon, the rest at half past
        // eight the next morning. A sale late on the last day is therefore not yet delivered.
        h.songhuo = minute < 11 * 60 ? at(d, 14 * 60) : at(d + 1, 8 * 60 + 30);
    }
    if (p.member >= 0) {
        h.customId = members_[size_t(p.member)].id;
        h.customCode = members_[size_t(p.member)].code;
    }
    for (Line& l : lines) {
        // Commission on one piece: the price times the percentage, divided by 100 and rounded half
        // up by the 50 added. At a price of 2.00 and 1.5 % it is 0.03. The second salesman gets
        // half a percent.
        l.tc = (mul(l.price, sm.ywtc) + 50) / 100;
        if (!h.sell2.empty()) l.tc2 = (mul(l.price, units(1) / 2) + 50) / 100;
    }
    stamp(h, when, h.zd, manager_);
    h.dj = total(lines);
    h.rec = nextRec_ + 1;
    planPayments(h, p.cls, d);
    planDelivery(h, lines);

    // Follow-up visits of some older sales.
    if ((h.flags & 4) && age(d) > 7 && rng_.chance(0.08)) {
        // Set before writeDoc, so that flag and visit are in the row. The visit is at most six
        // days after the sale and the sale more than seven days old, so it lies before the end.
        h.flags |= 64;
        h.hfDate = at(d + int(rng_.range(2, 6)), 15 * 60 + int(rng_.range(0, 120)));
        h.hfMan = h.sell;
        static const std::vector<const char*> grades = {"非常满意", "非常满意", "满意", "满意", "满意", "一般", "不满意"};
        h.hfResult = rng_.pick(grades);
        h.hfEnd = rng_.pick(grades);
        T("CustomInfo_Hf").i(++nextHf_).i(h.rec).i(0).id(h.customId).t(h.hfMan).ts(h.hfDate).t(h.hfResult).t(h.hfEnd)
            .t(rng_.chance(0.6) ? "送货及时,质量好" : "服务周到").t(h.no).end();
    }
    writeDoc(h, lines);
    // Counts the sale whatever its state, because the goods are taken from the stock in any case
    // and production has to follow.
    for (const Line& l : lines) goods_[size_t(l.goods)].today += double(l.qty) / kUnit;
    if (h.flags & 2) {
        postGoods(h, "销售货款", h.printDate);
        // Only printed shipments count as shipped. A product stands once on a sale, so each order
        // line finds at most one line here.
        if (order >= 0)
            for (auto& ol : orders_[size_t(order)].lines)
                for (const Line& l : lines)
                    if (l.goods == ol.goods) ol.shipped += l.qty;
        if (p.member >= 0) {
            // One point for each yuan, one and a half for gold members. The sum is written with
            // the member's row at the end.
            Member& m = members_[size_t(p.member)];
            m.points += double(h.dj) / kUnit * (m.type == 3 ? 1.5 : 1.0);
        }
    }
    // Now and then some broken bricks come back.
    if ((h.flags & 4) && (p.cls == Dealer || p.cls == Builder || p.cls == Developer || p.cls == Big) && rng_.chance(0.006)) {
        const int back = d + int(rng_.range(2, 20));
        if (back <= o_.endDay) {
            Line l = lines[0];
            const Goods& g = goods_[size_t(l.goods)];
            // Two to eight percent of the sold quantity in whole steps, at least one, and with a
            // minus sign: 5 % of 12,000 pieces are 600. The first line of the sale stands for the
            // broken goods.
            l.qty = -std::max(g.step, l.qty * int(rng_.range(2, 8)) / 100 / g.step * g.step);
            returns_.push_back({client, h.no, l});
            tasks_[size_t(back - startDay_)].push_back({2, int(returns_.size()) - 1, 0});
        }
    }
}

// A sales return keeps the direction of the sale and carries negative quantities.
void Generator::saleReturn(int d, const ReturnPlan& r)
{
    const Partner& p = partners_[size_t(r.client)];
    const Staff& sm = staff_[size_t(p.salesman)];
    Head h;
    h.type = 17;
    // The base is 1, as for sales: the return stays an outbound document, and the negative
    // quantity turns its effect around in stock, total and ledger.
    h.flags = status(d, 1);
    h.no = number(8);
    h.date = at(d, 9 * 60 + int(rng_.range(0, 480)));
    h.store = 1;
    h.client = r.client;
    h.dept = sm.dept;
    h.sell = sm.code;
    h.zd = operatorOf(h.dept);
    h.user = p.contact;
    h.tele = p.mobile;
    h.note = "运输破损退货";
    // Names the sale the goods came from, by its number.
    h.tuiNo = r.no;
    std::vector<Line> lines = {r.line};
    stamp(h, h.date, h.zd, manager_);
    h.dj = total(lines);
    h.rec = nextRec_ + 1;
    planPayments(h, p.cls, d);
    writeDoc(h, lines);
    if (h.flags & 2) postGoods(h, "销售货款", h.printDate);
}

// Vehicle records: fuel twice a week, maintenance every quarter, insurance and the annual
// check once a year.
void Generator::fleetRecords(int d)
{
    const int dow = weekday(d);
    auto& t = T("CarFuzhuInfo");
    // Writes one vehicle record with its number. Records older than three days count as printed
    // and approved; newer ones are still open. A next date of 0 means that none follows, as with
    // fuel.
    auto record = [&](Car& c, int kind, int numberKind, Stamp when, int next, const std::string& partner, int type,
                      Money price, Money qty, Money amount) {
        const bool done = age(d) > 3;
        t.i(++nextCarFz_).i(kind).t(number(numberKind)).t(c.plate).ts(when).ts(when).tsn(next ? at(next, 0) : 0)
            .i(c.dept).t(c.driver).t(dispatcher_).ts(when).i(done ? 3 : 0).null().t(partner).id(type).mn(price)
            .mn(qty).mn(amount).i(done ? 1 : 0).tn(done ? dispatcher_ : "").tsn(done ? minutes(when, 30) : 0)
            .tn(done ? manager_ : "").tsn(done ? when + 86400 : 0).end();
    };
    for (int i : trucks_) {
        Car& c = cars_[size_t(i)];
        if (dow == 1 || dow == 4) {
            const Money price = fromDouble(7.2 * level(d), 100);
            const Money qty = units(rng_.range(150, 320));
            record(c, 4, 21, at(d, 7 * 60 + int(rng_.range(0, 60))), 0, "中国石化工业北路加油站", 1, price, qty, mul(price, qty));
            c.km += rng_.range(600, 1400);
        }
        // The car's id shifts the date by eleven days from car to car, so that the fleet is not in
        // the workshop all at once.
        if ((d + c.id * 11) % 90 == 0) {
            record(c, 3, 20, at(d, 9 * 60), d + 90, "历城区通达汽车修理厂", 1, kNone, kNone, units(rng_.range(600, 3000)));
            c.lastMaint = d;
        }
        // Counted from the day of purchase in steps of 365 days, and the annual check comes 30
        // days after the insurance. The trucks were bought before the start, so the difference is
        // positive and the remainder behaves as expected.
        if ((d - c.buyDay) % 365 == 0) {
            record(c, 2, 19, at(d, 10 * 60), d + 365, "中国人民财产保险济南市分公司", 2, kNone, kNone, units(rng_.range(12000, 18000)));
            c.lastInsure = d;
        }
        if ((d - c.buyDay) % 365 == 30) {
            record(c, 1, 18, at(d, 9 * 60), d + 365, "济南市车辆管理所", -1, kNone, kNone, units(560));
            c.lastCheck = d;
        }
    }
}

// Other income and expenses with their money, member recharges and account transfers.
void Generator::otherMoney(int d, double season)
{
    const int dom = dayOfMonth(d);
    auto& q = T("qtsk");
    // Writes one document of other income (0) or expenses (1) and, once it is approved, the money
    // event that goes with it.
    auto doc = [&](int kind, const char* title, const char* note, Money amount, int dept, const std::string& man, int account) {
        const int id = ++nextQtsk_;
        const Stamp when = at(d, 10 * 60 + int(rng_.range(0, 300)));
        const std::string no = number(kind == 0 ? 24 : 25);
        const int a = age(d);
        // These flags are numbered differently from the stock documents: here 1 is printed and 2
        // approved, so 3 is both.
        const int flags = a > 3 ? 3 : a > 0 ? 1 : 0;
        q.i(id).t(no).i(kind).ts(when).t(title).t(note).m(amount).i(1).i(account >= 3 ? 2 : 1).i(dept).t(man).t(accountant_)
            .i(flags).tn(flags & 1 ? accountant_ : "").i(flags & 1 ? 1 : 0).tsn(flags & 1 ? minutes(when, 5) : 0)
            .tn(flags & 2 ? manager_ : "").tsn(flags & 2 ? minutes(when, 120) : 0).end();
        // Money moves only with the approval, two hours after the document.
        if (flags & 2) {
            MoneyEvent e;
            e.at = minutes(when, 120);
            e.seq = ++seq_;
            e.kind = 2;
            e.inout = kind == 0 ? 0 : 1;
            e.syType = 2;
            e.fixNum = id;
            e.docNo = no;
            e.client = -1;
            e.dept = dept;
            e.man = cashier_;
            e.input = accountant_;
            e.userName = man;
            e.comeNote = kind == 0 ? "其他收入收款" : "其他费用付款";
            e.amount = amount;
            e.account = account;
            money_.push_back(e);
        }
    };
    if (dom == 25) doc(1, "水电费", "生产用电", units(60000 + int(60000 * season * rng_.real())), prodDept_, "4002", 3);
    if (dom == 10) doc(1, "水电费", "生产生活用水", units(3000 + rng_.range(0, 3000)), prodDept_, "4002", 3);
    if (dom == 15) doc(0, "废料销售", "碎砖、废坯外卖", units(1000 + rng_.range(0, 4000)), prodDept_, prodHead_, 1);
    if (weekday(d) == 3) doc(1, "办公费", "办公用品、耗材", units(rng_.range(200, 2000)), 1, "1002", 1);
    // On the first of each month, but not on the first day of the period, takings of the
    // payment-code account go to the bank. The event names both accounts and belongs to no
    // document.
    if (dom == 1 && d > startDay_) {
        MoneyEvent e;
        e.at = at(d, 16 * 60 + 30);
        e.seq = ++seq_;
        e.kind = 3;
        e.inout = 1;
        e.syType = 200;
        e.fixNum = -1;
        e.client = -1;
        e.dept = finDept_;
        e.man = cashier_;
        e.input = accountant_;
        e.userName = staff_[0].name;
        e.comeNote = "微信收款提现";
        e.amount = units(20000 + 10000 * rng_.range(0, 8));
        e.account = 5;
        e.account2 = 3;
        money_.push_back(e);
    }
    // Members topping up their stored value at an outlet.
    if (!members_.empty() && rng_.chance(0.25)) {
        Member& m = members_[size_t(rng_.range(0, int64_t(members_.size()) - 1))];
        // A marked member makes no top-up. Leaving the method here is possible because this is its
        // last part; anything added below would be skipped on such days.
        if (m.flags & 1) return;
        const Money amount = units(1000 * rng_.range(1, 10));
        const Stamp when = at(d, 9 * 60 + int(rng_.range(0, 480)));
        const int id = ++nextXf_;
        const std::string no = number(29);
        // The row holds the balance before the top-up next to the amount, so the balance is raised
        // only after it is written.
        T("CustomInfo_Xf").i(id).t(no).i(1).i(m.id).ts(when).m(fromDouble(m.points, units(1))).m(0).m(m.stored).m(amount)
            .i(m.dept).t(m.salesman).t("预存货款").t(m.salesman).ts(when).end();
        m.stored += amount;
        MoneyEvent e;
        e.at = when;
        e.seq = ++seq_;
        e.kind = 4;
        e.inout = 0;
        e.syType = 1;
        e.fixNum = id;
        e.docNo = no;
        e.client = -1;
        e.dept = m.dept;
        e.man = m.salesman;
        e.input = m.salesman;
        e.userName = m.name;
        e.customCode = m.code;
        e.customId = m.id;
        e.comeNote = "客户充值提现";
        e.amount = amount;
        e.account = rng_.chance(0.5) ? 5 : 2;
        money_.push_back(e);
    }
}

// ---------------------------------------------------------------------------------------
// Afterwards
// ---------------------------------------------------------------------------------------

void Generator::bookMoney()
{
    // Time first, then the order of creation. std::sort does not keep the order of equal elements,
    // so without the second key events of the same minute could get their numbers in either order.
    std::sort(money_.begin(), money_.end(), [](const MoneyEvent& a, const MoneyEvent& b) {
        return a.at != b.at ? a.at < b.at : a.seq < b.seq;
    });
    auto& f = T("FinSyInfo");
    auto& y = T("ClientYewu");
    int id = 0;
    // Writes one row of money. Depending on the account, either the two cash columns or the two
    // bank columns are filled and the others stay empty.
    auto row = [&](const MoneyEvent& e, const std::string& no, int inout, int account, Money amount) {
        const bool cash = account == 1 || account == 2;
        // Seven in ten vouchers count as printed, chosen by the event's sequence number and not by
        // a random draw; transfers are not printed.
        const bool printed = e.kind != 3 && (e.seq % 10) < 7;
        f.i(++id).t(no).i(inout).i(e.syType).id(e.kind == 3 ? -1 : e.fixNum).tn(e.docNo).tn(e.customCode).id(e.customId).tn(e.userName)
            .id(e.client).i(e.dept).t(e.man).t(e.input).ts(e.at).m(amount).id(cash ? account : -1).mn(cash ? amount : kNone)
            .id(cash ? -1 : account).mn(cash ? kNone : amount).t(e.comeNote).i(printed ? 1 : 0).tn(printed ? e.input : "")
            .tsn(printed ? minutes(e.at, 2) : 0).ts(e.at).end();
    };
    for (const MoneyEvent& e : money_) {
        if (e.kind == 3) {
            // A transfer is one number with two rows, a payment from the first account and a
            // receipt on the second, so that together they change nothing in the sum of all
            // accounts.
            const std::string no = number(35);
            row(e, no, 1, e.account, e.amount);
            row(e, no, 0, e.account2, e.amount);
            continue;
        }
        const std::string no = number(e.inout == 0 ? 26 : 27);
        row(e, no, e.inout, e.account, e.amount);
        // Only money from customers and to suppliers goes into the partner ledger. These entries
        // come after all goods postings, so their ids continue from there; the dates, not the ids,
        // show the order.
        if (e.kind == 0 || e.kind == 1)
            y.i(++nextYewu_).t(e.docNo).i(e.client).ts(e.at).null().m(e.amount).i(e.fixNum).ts(e.at)
                .t(e.kind == 0 ? "销售收款" : "采购付款").t(e.input).i(0).t(no).t(e.input).end();
    }
}

void Generator::bookTrips()
{
    std::sort(trips_.begin(), trips_.end(), [](const Trip& a, const Trip& b) { return a.at != b.at ? a.at < b.at : a.seq < b.seq; });
    auto& c = T("CarDelivery");
    auto& cd = T("CarDelivery_Detail");
    int id = 0, did = 0;
    for (const Trip& t : trips_) {
        const Car& car = cars_[size_t(t.car)];
        // Deliveries and pick-ups have series of their own. A finished trip costs 6 yuan a
        // kilometre, 180 for 30 kilometres, and 160 for loading, which is 80 for each of the two
        // porters below. An unfinished one has no costs yet. The slip is printed ten minutes
        // before departure.
        c.i(++id).t(number(t.cls == 0 ? 15 : 16)).i(t.cls).ts(t.at).t(car.plate).t(car.driver).t(t.docNo).i(t.rec)
            .tn(t.user).tn(t.tele).tn(t.addr).t(t.goodsInfo).t(dispatcher_).m(t.goodsNumber).i(1)
            .mn(t.done ? t.km * 6 : kNone).mn(t.done ? units(160) : kNone).m(t.km).i(t.done ? 1 : 0).tsn(t.done)
            .tn(t.done ? dispatcher_ : "").i(1).t(dispatcher_).ts(t.at - 600).end();
        for (int p : t.porters)
            cd.i(++did).i(id).t(staff_[size_t(porters_[size_t(p)])].code).mn(t.done ? units(80) : kNone).end();
    }
}

void Generator::writeOrders()
{
    auto& h = T("OrderInOut");
    auto& l = T("OrderInOutDetail");
    // Total, state and shipped quantities are read from the finished orders, which is why no row
    // was written while the days ran.
    for (const Order& o : orders_) {
        Money dj = 0;
        for (const auto& x : o.lines) dj += mul(x.qty, x.price);
        const bool printed = o.flags & 2, approved = o.flags & 4, rejected = o.flags & 128;
        h.i(o.rec).t(o.no).i(o.type).i(o.flags).ts(o.date).i(o.store).id(o.client).i(o.dept).t(o.sell).t(o.zd)
            .tn(o.user).tn(o.tele).tn(o.addr).tsn(o.daohuo).t(o.note).m(dj).tn(printed ? o.zd : "").i(printed ? 1 : 0)
            .tsn(printed ? o.printDate : 0).tn(approved ? manager_ : "").tsn(approved ? o.checkDate : 0)
            .tn(rejected ? manager_ : "").tsn(rejected ? o.rejectDate : 0).tn(o.rejectNote).id(o.planGoods)
            .mn(o.planNumber).m(o.succNumber).end();
        // Capped at the ordered quantity, because a shipment that was only saved does not count as
        // shipped and its goods are sent again.
        for (const auto& x : o.lines)
            l.i(++nextOrderLine_).i(o.rec).i(x.goods).t("成品").m(x.qty).m(x.price).m(std::min(x.shipped, x.qty)).end();
    }
}

void Generator::writeMadeOrders()
{
    auto& t = T("MadeInfoMaster");
    // Received quantity and completion are known only after the last day. The approval is again
    // one hour after the order, the same span as in planProduction, whose log rows carry that
    // time.
    for (const MadeOrder& m : made_) {
        const Stamp check = minutes(m.date, 60);
        t.i(m.rec).t(m.no).i(0).i(6).ts(m.date).t(prodHead_).i(1).ts(minutes(m.date, 20)).t(manager_).ts(check).i(1)
            .i(prodDept_).t(prodHead_).t(prodHead_).i(m.goods).m(m.qty).m(m.price).m(mul(m.qty, m.price))
            .d(m.begin).d(m.end).t("按库存补产").tn(m.planNo).m(m.succ).tsn(m.finished).tn(m.finished ? prodHead_ : "")
            .tn(m.finished ? "按计划完工" : "").end();
    }
}

void Generator::writeMembersAndFleet()
{
    auto& c = T("CustomInfo");
    for (const Member& m : members_) {
        // The points collected over the years, rounded once to whole ones.
        const Money pts = fromDouble(m.points, units(1));
        // The discount follows the member's type and has to agree with the values makePartners
        // writes for the three types.
        c.i(m.id).t(m.code).t(m.name).i(m.type).t(m.sex).tn(m.tel).tn(m.address).i(m.dept).d(m.birth).t(m.salesman)
            .m(m.type == 3 ? 9500 : m.type == 2 ? 9800 : units(1)).m(0).m(pts).m(0).m(m.stored).i(m.flags)
            .t(m.salesman).ts(at(std::min(m.inputDay, o_.endDay), 10 * 60)).end();
    }
    auto& v = T("CarListInfo");
    for (const Car& car : cars_) {
        // Due dates come from the last record of each kind: 90 days after maintenance, 365 after
        // the annual check, and 364 after the insurance, whose cover ends the day before it is
        // renewed. Vehicles without such a record have no date.
        v.i(car.id).t(car.plate).t(car.name).i(car.type).t(car.colour).i(car.fuel).i(car.dept).i(car.km).m(car.price)
            .d(car.buyDay).d(car.buyDay + 3).tsn(car.lastMaint ? at(car.lastMaint + 90, 0) : 0)
            .tsn(car.lastCheck ? at(car.lastCheck + 365, 0) : 0).tsn(car.lastInsure ? at(car.lastInsure + 364, 0) : 0)
            .t(car.driver).t(manager_).i(0).end();
    }
}

// Runs last, with the tables closed and the counters final. The SQL it writes depends on the
// counters, the file sizes and the codes of the operators.
void Generator::writeScripts(double seconds)
{
    // A file that cannot be opened ends the run with an error through main instead of leaving a
    // script out unnoticed.
    auto file = [&](const std::string& name) {
        std::FILE* f = std::fopen((o_.out + "/" + name).c_str(), "wb");
        if (!f) throw std::runtime_error("cannot write " + name);
        return f;
    };

    // Refuse an installation whose numbering series carry other prefixes than the numbers here.
    std::FILE* c = file("check.sql");
    std::fprintf(c, "-- Written by bench_gen: the numbering prefixes the generated numbers use.\nDO $check$\nBEGIN\n");
    // Only the series used have a counter, so others are not checked. IS DISTINCT FROM treats a
    // missing row, which gives NULL, as different; a plain <> would let it pass.
    for (const auto& [kind, n] : counters_)
        std::fprintf(c, "    IF (SELECT Qianzui FROM SetXuhaoNo WHERE XuNo = %d) IS DISTINCT FROM '%s' THEN\n"
                        "        RAISE EXCEPTION 'numbering kind %d has another prefix than %s';\n    END IF;\n",
                     kind, prefix(kind), kind, prefix(kind));
    std::fprintf(c, "    IF EXISTS (SELECT 1 FROM StoreGoodsInOut) OR EXISTS (SELECT 1 FROM ClientInfo) THEN\n"
                    "        RAISE EXCEPTION 'the database holds business data already';\n    END IF;\nEND $check$;\n");
    std::fclose(c);

    // The \copy commands, split into groups of about equal size.
    std::vector<std::pair<int64_t, std::string>> sizes;
    for (const auto& [name, t] : t_) {
        struct stat st {};
        ::stat((o_.out + "/" + t->file()).c_str(), &st);
        sizes.push_back({int64_t(st.st_size), name});
    }
    // Largest first, and by name where sizes are equal, so that the division does not depend on
    // chance.
    std::sort(sizes.begin(), sizes.end(), [](const auto& a, const auto& b) { return a.first != b.first ? a.first > b.first : a.second < b.second; });
    std::vector<int64_t> load(size_t(o_.jobs), 0);
    std::vector<std::string> text(size_t(o_.jobs));
    for (const auto& [bytes, name] : sizes) {
        // Each table goes to the group with the least so far. Tables of 50, 30, 20 and 10 in two
        // groups end up as 50 + 10 and 30 + 20. The division looks at size only, not at references
        // between tables.
        const size_t k = size_t(std::min_element(load.begin(), load.end()) - load.begin());
        load[k] += bytes;
        const CopyTable& t = *t_.at(name);
        // The columns are named in the command, so the file need not follow the order of the
        // columns in the database.
        text[k] += "\\copy " + t.table() + " (" + t.columns() + ") FROM '" + t.file() + "'\n";
    }
    for (int k = 0; k < o_.jobs; ++k) {
        std::FILE* f = file("load-" + std::to_string(k + 1) + ".sql");
        // Each file is one transaction and stops at the first error, so a group is loaded whole or
        // not at all. Without waiting for the log at commit the loading is faster; a crash right
        // then could lose the group.
        std::fprintf(f, "-- Written by bench_gen: run from the folder of the .copy files.\n"
                        "\\set ON_ERROR_STOP on\nSET synchronous_commit = off;\nBEGIN;\n%sCOMMIT;\n", text[size_t(k)].c_str());
        std::fclose(f);
    }

    std::FILE* p = file("post.sql");
    // Printed through "%s", because the SQL text may contain percent signs that fprintf would
    // otherwise read as formats. In the queries, InOutFlags & 20 = 4 means that bit 4 (approved)
    // is set and bit 16 is not.
    std::fprintf(p, "%s", R"SQL(-- Written by bench_gen: what the database derives from the loaded rows.
\set ON_ERROR_STOP on
BEGIN;

-- Stock balances from the approved documents that are not superseded by a batch split (the
-- documents the stock triggers count): inbound rows add, outbound rows (bit 1) take away;
-- the average price is the value-weighted price of what came in. The triggers are off
-- while the files load (make-bench-db), so the balances and held quantities are made here
-- once.
INSERT INTO StoreGoodsShu (StoreID, GoodsCode, GoodsState, CurrNumber, AvePrice, SPMoney)
SELECT StoreID, GoodsCode, GoodsState, qty, ave, round(qty * coalesce(ave, 0), 4)
  FROM (SELECT h.StoreID, l.GoodsCode, l.GoodsState,
               sum(CASE WHEN h.InOutFlags & 1 = 1 THEN -l.Amount ELSE l.Amount END) AS qty,
               round(sum(l.Amount * l.SalePrice) FILTER (WHERE h.InOutFlags & 1 = 0 AND l.Amount > 0)
                     / nullif(sum(l.Amount) FILTER (WHERE h.InOutFlags & 1 = 0 AND l.Amount > 0), 0), 4) AS ave
          FROM StoreGoodsInOut h JOIN StoreGoodsInOutDetail l ON l.InOutRecnum = h.InOutRecnum
         WHERE h.InOutFlags & 20 = 4
         GROUP BY h.StoreID, l.GoodsCode, l.GoodsState) s;

-- What the open documents (neither approved nor superseded) are about to take out.
INSERT INTO StockHeld (StoreID, GoodsCode, GoodsState, Quantity)
SELECT h.StoreID, l.GoodsCode, l.GoodsState,
       sum(greatest(CASE WHEN h.InOutFlags & 1 = 1 THEN l.Amount ELSE -l.Amount END, 0))
  FROM StoreGoodsInOut h JOIN StoreGoodsInOutDetail l ON l.InOutRecnum = h.InOutRecnum
 WHERE h.InOutFlags & 20 = 0
 GROUP BY h.StoreID, l.GoodsCode, l.GoodsState;

-- Rights of the operators: the manager holds every right but "own records only", the
-- others their modules, each right with the chain of menus that leads to it.
)SQL");
    std::fprintf(p, "INSERT INTO UserPower (UserID, PowerID) SELECT '%s', PowerID FROM PowerQX WHERE PowerID <> 104060;\n",
                 manager_.c_str());
    // This text is a format itself, so the percent signs of LIKE are doubled. The thirteen codes
    // at the end have to stand in the order of the pairs above: four for the clerk, three each for
    // accountant, storekeeper and dispatcher. The commas around a branch keep it from matching
    // part of another id.
    std::fprintf(p,
                 "INSERT INTO UserPower (UserID, PowerID)\nSELECT DISTINCT u.UserID, p.PowerID\n"
                 "  FROM (VALUES ('%s', ',700000,'), ('%s', ',900000,'), ('%s', ',300000,'), ('%s', ',920000,'),\n"
                 "               ('%s', ',500000,'), ('%s', ',930000,'), ('%s', ',920000,'),\n"
                 "               ('%s', ',800000,'), ('%s', ',600000,'), ('%s', ',920000,'),\n"
                 "               ('%s', ',900000,'), ('%s', ',400000,'), ('%s', ',920000,')) AS u(UserID, Branch)\n"
                 "  JOIN PowerQX p ON p.Paths LIKE '%%' || u.Branch || '%%';\n",
                 clerk_.c_str(), clerk_.c_str(), clerk_.c_str(), clerk_.c_str(), accountant_.c_str(), accountant_.c_str(),
                 accountant_.c_str(), storekeeper_.c_str(), storekeeper_.c_str(), storekeeper_.c_str(),
                 dispatcher_.c_str(), dispatcher_.c_str(), dispatcher_.c_str());
    // Adds the menus above each right already given, read from the ids in its path; rights that
    // are there already are passed over.
    std::fprintf(p, "%s", R"SQL(INSERT INTO UserPower (UserID, PowerID)
SELECT DISTINCT up.UserID, anc.PowerID
  FROM UserPower up
  JOIN PowerQX p ON p.PowerID = up.PowerID
  JOIN PowerQX anc ON p.Paths LIKE '%,' || anc.PowerID || ',%'
ON CONFLICT DO NOTHING;

-- The numbering series continue after the numbers used.
)SQL");
    // Sets the number to be given out next, one above the last used. greatest keeps a series that
    // is already further on from being turned back.
    for (const auto& [kind, n] : counters_)
        std::fprintf(p, "UPDATE SetXuhaoNo SET CurrNo = greatest(CurrNo, %d) WHERE XuNo = %d;\n", n + 1, kind);
    // The rows were loaded with their ids, which does not move the sequences. With false as the
    // last argument the next id is exactly the value set: the highest one plus 1, or 1 for an
    // empty table.
    std::fprintf(p, "%s", R"SQL(
-- Every identity sequence moves past the ids loaded.
DO $seq$
DECLARE
    c RECORD;
BEGIN
    FOR c IN SELECT table_name, column_name FROM information_schema.columns
              WHERE table_schema = 'public' AND is_identity = 'YES' LOOP
        EXECUTE format('SELECT setval(pg_get_serial_sequence(%L, %L), coalesce((SELECT max(%I) FROM %I), 0) + 1, false)',
                       c.table_name, c.column_name, c.column_name, c.table_name);
    END LOOP;
END $seq$;
COMMIT;
ANALYZE;
)SQL");
    std::fclose(p);

    std::FILE* s = file("summary.txt");
    int64_t rows = 0;
    std::fprintf(s, "bench_gen: %d years %s … %s, seed %llu, %d goods, %d customers, %d suppliers, %.0f sales and %.0f "
                    "purchases a day\n",
                 o_.years, dateText(startDay_).c_str(), dateText(o_.endDay).c_str(), (unsigned long long)o_.seed, o_.goods,
                 o_.customers, o_.suppliers, o_.salesPerDay, o_.purchasesPerDay);
    // The tables come in alphabetical order, as the map keeps them; the rows are added up for the
    // last line and the message.
    for (const auto& [name, t] : t_) {
        std::fprintf(s, "%12lld  %s\n", (long long)t->rows(), name.c_str());
        rows += t->rows();
    }
    std::fprintf(s, "%12lld  rows in all\n", (long long)rows);
    std::fclose(s);
    // The time ends when the tables are closed, without the scripts, and is rounded to a tenth of
    // a second.
    std::cerr << "bench_gen: " << rows << " rows in " << t_.size() << " tables written to " << o_.out << " in "
              << std::lround(seconds * 10) / 10.0 << " s\n";
}

} // namespace

int main(int argc, char** argv)
{
    try {
        // The options stand before the generator, which keeps a reference to them. Wrong options
        // do not come back here: usage ends the program with code 2.
        const Options o = parseOptions(argc, argv);
        Generator g(o);
        g.run();
    } catch (const std::exception& e) {
        // Errors of writing files and of unknown tables or series arrive here and give code 1, so
        // that a calling script can tell them from wrong options.
        std::cerr << "bench_gen: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
