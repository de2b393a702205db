-- Installation settings, enterprise information, the lookup lists with the values a new
-- installation needs to work, and the administrator account.

-- The data version must equal the program's version, or the login refuses to start.
INSERT INTO SysSetInfo (
    Infocode, SoftVision, SoftName, DatabaseDate, TonggaoInfo, Yjtsflag,
    Day1, Day2, DayFlag,
    PenFen1, PenFen2, PenFen3, PenFen4, PenFen5,
    HfFee1, HfFee2, HfFee3, HfFee4, HfFee5,
    ZulinUserDx, ZulinSjDx, ZulinJieSDx, ZulinKehuDx, ZulinJifenDx, ZulinTixianDx, ZulinPensonDx,
    DxCode, DxPwr, DxQianzui, DxHouzui, Dxqiyong, Dxshengyu
) VALUES (
    1, '2.0.200306', '演示砖厂', '2020-03-06', '欢迎使用Brixel砖厂行业管理系统。', 0,
    26, 25, 0,
    0, 0, 0, 0, 0,
    0, 0, 0, 0, 0,
    '&用户姓名&您好，您的销售单&销售单号&已开出，商品：&商品名称和型号和数量&，总金额&总应收款&元。&公司名称& &公司电话&',
    '&用户姓名&您好，您的货物(单号&销售单号&)已安排送货，车牌号&车牌号&，送货员&送货员名称& &送货员电话&。&公司名称&',
    '&用户姓名&您好，感谢您购买我们的产品(单号&销售单号&)，如有意见或建议请致电&公司电话&。&公司名称&',
    '&客户名称&您好，您当前积分&客户积分&，余额&客户余额&元。&公司名称& &公司电话&',
    '&客户名称&您好，您本次兑换&兑换商品&&兑换数量&件，使用积分&兑换积分&，剩余积分&客户积分&。&公司名称&',
    '&客户名称&您好，您本次充值&充值金额&元，当前余额&客户余额&元，当前积分&客户积分&。&公司名称&',
    '&员工姓名&，祝您生日快乐！&公司名称&',
    '', '', '', '', 0, 500
);

INSERT INTO sysinfo (userID, SoftName, COMname, LXpen, tel, adder, CZnum, YBnum, Email, ZYinfo)
VALUES (9999, '演示砖厂', '演示砖厂', '', '', '', '', '', '', '');


-- Lookup lists; lists 1 and 7 are not used.
INSERT INTO SBItem (ItemID, ItemName) VALUES
    (0,  '部门属性'),
    (2,  '工作岗位'),
    (3,  '职称'),
    (4,  '车辆类型'),
    (5,  '车辆颜色'),
    (6,  '燃油类型'),
    (8,  '其他收入项目'),
    (9,  '其他费用项目'),
    (10, '收支单据类型'),
    (11, '收付款方式'),
    (12, '库房分组'),
    (13, '库房分组二'),
    (14, '车辆维保类型'),
    (15, '车辆保险类型'),
    (16, '回访好评选项'),
    (17, '回访差评选项'),
    (18, '回访服务建议'),
    (19, '减少处理方式'),
    (20, '费用申请项目'),
    (21, '费用报销项目'),
    (22, '工作计划类型'),
    (23, '工作计划处理结果'),
    (24, '工作时段'),
    (25, '工作日类型'),
    (26, '资产增加方式'),
    (27, '资产来源及跟踪类型'),
    (28, '资产使用情况'),
    (29, '设备维保类型'),
    (30, '设备能耗类型'),
    (31, '设备巡检类型'),
    (32, '其他配送类型'),
    (33, '安全巡检类型');

-- Starting values. Codes run from 1 as the data dictionary numbers them, so a stored 0
-- means "none chosen"; only the department kinds start at 0, because member records belong
-- to the departments of kind 0.
INSERT INTO SBItemValue (ItemID, ValueOrder, SBValues) VALUES
    (0, 0, '销售门店'), (0, 1, '职能部门'), (0, 2, '生产车间'),
    (2, 1, '经理'), (2, 2, '销售员'), (2, 3, '财务'), (2, 4, '库管员'), (2, 5, '司机'),
    (2, 6, '搬运工'), (2, 7, '生产工人'),
    (3, 1, '初级'), (3, 2, '中级'), (3, 3, '高级'),
    (4, 1, '货车'), (4, 2, '叉车'), (4, 3, '轿车'),
    (5, 1, '白色'), (5, 2, '红色'), (5, 3, '蓝色'), (5, 4, '黑色'),
    (6, 1, '柴油'), (6, 2, '汽油'),
    (8, 1, '废料销售'), (8, 2, '租金收入'), (8, 3, '其他收入'),
    (9, 1, '水电费'), (9, 2, '运输费'), (9, 3, '办公费'), (9, 4, '其他费用'),
    (10, 1, '普通收支'), (10, 2, '预收预付'),
    (11, 1, '现金'), (11, 2, '银行转账'), (11, 3, '微信'), (11, 4, '支付宝'), (11, 5, '承兑汇票'),
    (12, 1, '成品库'), (12, 2, '原料库'),
    (14, 1, '保养'), (14, 2, '维修'),
    (15, 1, '交强险'), (15, 2, '商业险'),
    (16, 1, '送货及时'), (16, 2, '服务周到'), (16, 3, '质量好'),
    (17, 1, '送货延误'), (17, 2, '态度不好'), (17, 3, '质量问题'),
    (18, 1, '提高送货速度'), (18, 2, '改进包装'),
    (19, 1, '报废'), (19, 2, '出售'), (19, 3, '调出'),
    (20, 1, '差旅费'), (20, 2, '采购备用金'), (20, 3, '其他'),
    (21, 1, '差旅费'), (21, 2, '招待费'), (21, 3, '其他'),
    (22, 1, '日常工作'), (22, 2, '生产任务'), (22, 3, '销售任务'),
    (23, 1, '已完成'), (23, 2, '部分完成'), (23, 3, '未完成'),
    (24, 1, '白班'), (24, 2, '夜班'), (24, 3, '全天'),
    (25, 1, '工作日'), (25, 2, '休息日'), (25, 3, '节假日'),
    (26, 1, '购入'), (26, 2, '自建'), (26, 3, '调入'),
    (27, 1, '外购'), (27, 2, '自制'), (27, 3, '生产跟踪'),
    (28, 1, '在用'), (28, 2, '闲置'), (28, 3, '维修中'),
    (29, 1, '保养'), (29, 2, '维修'),
    (30, 1, '用电'), (30, 2, '用水'), (30, 3, '用油'),
    (31, 1, '日常巡检'), (31, 2, '定期巡检'),
    (32, 1, '送样品'), (32, 2, '其他运输'),
    (33, 1, '设备安全'), (33, 2, '用电安全'), (33, 3, '消防安全');


-- The administrator account. Its password hash is set by the database installer; until
-- then an empty password admits nobody.
INSERT INTO z_sys_user (C_userid, C_username, pwd) VALUES ('admin', '管理员', '');
