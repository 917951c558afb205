/*
 * Puts a word joiner between the characters of each listed word found in a text. keptWhole first
 * marks positions for all the words and then builds the result in one pass. The searches thus run
 * on the unchanged text, where an inserted joiner cannot hide a later match, and overlapping words
 * that mark the same position still give one joiner.
 */
#include "ChineseWords.h"

#include <QStringView>
#include <array>
#include <vector>

namespace quillmere {

namespace {

// The words of two characters or more in the texts that wrap (alerts, the
// guide, settings, the main window's notices), on both platforms.
constexpr std::array words{
    u"本机",   u"读取", u"显示器", u"排列", u"鼠标", u"位置",   u"用于", u"阻止", u"目标",
    u"触发",   u"不会", u"收集",   u"上传", u"共享", u"个人",   u"数据", u"无法", u"打开",
    u"桌面",   u"设置", u"自己",   u"更改", u"自动", u"隐藏",   u"以后", u"再说", u"取消",
    u"完成",   u"按住", u"快捷键", u"允许", u"临时", u"弹出",   u"遇到", u"识别", u"权限",
    u"阻挡",   u"问题", u"项目",   u"页面", u"反馈", u"需要",   u"开启", u"扩展", u"使用",
    u"启用",   u"固定", u"防止",   u"检测", u"是否", u"屏幕",   u"边缘", u"意外", u"访问",
    u"键盘",   u"输入", u"内容",   u"文件", u"记录", u"可以",   u"暂不", u"随时", u"应用",
    u"关闭",   u"开关", u"如果",   u"列表", u"没有", u"说明",   u"本次", u"登录", u"安装",
    u"注销",   u"重新", u"一次",   u"正在", u"等待", u"暂未",   u"确认", u"尚未", u"锁定",
    u"启动",   u"指针", u"屏障",   u"会话", u"只能", u"装有",   u"当前", u"任何", u"程序",
    u"如需",   u"界面", u"选择",   u"如何", u"切换", u"齿轮",   u"菜单", u"再次", u"支持",
    u"无需",   u"直接", u"看到",   u"智能", u"偏好", u"一种",   u"模式", u"面板", u"首选项",
    u"连接",   u"之前", u"一个",   u"停止", u"时间", u"次数",   u"过多", u"继续", u"第二个",
    u"外接",   u"找到", u"位于",   u"底部", u"处理", u"这个",   u"地址", u"复制", u"自行",
    u"浏览器", u"邮件", u"语言",   u"解锁", u"隐私", u"用户",   u"辅助", u"功能", u"安全性",
    u"添加",   u"图标", u"拖入",   u"授权", u"系统", u"程序坞", u"显示", u"指定", u"选中",
};

constexpr QChar wordJoiner(0x2060);

} // namespace

QString ChineseWords::keptWhole(const QString& text) {
    // Where a joiner goes: before the character at that index.
    std::vector<bool> joined(static_cast<std::size_t>(text.size()), false);
    bool any = false;
    for (const char16_t* word : words) {
        const QStringView needle(word);
        for (qsizetype at = text.indexOf(needle); at >= 0;
             at = text.indexOf(needle, at + needle.size())) {
            // Starts at 1, so a break before the word stays possible. In 打开设置, the words 打开 and 设置
            // mark indexes 1 and 3; index 2 stays unmarked and the line may break there.
            for (qsizetype i = 1; i < needle.size(); ++i) {
                joined[static_cast<std::size_t>(at + i)] = true;
            }
            any = true;
        }
    }
    if (!any) {
        return text;
    }
    QString shown;
    // Each character gets at most one joiner before it, so twice the length is enough: the four
    // characters above reserve 8 and use 6.
    shown.reserve(text.size() * 2);
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (joined[static_cast<std::size_t>(i)]) {
            shown.append(wordJoiner);
        }
        shown.append(text.at(i));
    }
    return shown;
}

} // namespace quillmere
