// The settings forms of the shell, registered by name so that the main window's commands
// reach them: 系统设置, 参数配置值, 数据字典, 企业信息, 意见反馈, 关于我们, and the picture
// manager that other areas open.
#pragma once

void RegisterSettingsForms();
