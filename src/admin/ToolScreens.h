#pragma once

namespace vadu::shell {
class ScreenCatalogue;
}

namespace vadu::admin {

// The administration tools' entries: 系统初始化, 操作日志, 通用信息, 万年历, 世界时间,
// 号码归属, 提醒设置 and 提醒事项.
void registerToolScreens(shell::ScreenCatalogue& catalogue);

} // namespace vadu::admin
