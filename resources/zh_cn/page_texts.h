// 简体中文: texts of the page templates (pages.rc) and their font.
#pragma once

// The page font: the face and point size the pages make their font from, at
// the display's scale (8 points: 11 pixels at 96 dpi). "Microsoft YaHei" is
// the dialog face of Chinese Windows; the GB2312 character set makes a machine
// without it pick another Chinese face rather than one without the glyphs.
// Under Wine the prefix maps the face to WenQuanYi Micro Hei (a FontSubstitutes
// entry written by scripts/wine-env). The page's geometry never depends on
// the face: it comes from the dialog units at 1.5 px per unit times the scale.
#define PAGE_FONT_SIZE 8
#define PAGE_FONT_NAME "Microsoft YaHei"
#define PAGE_FONT_CHARSET 134

#define TXT_WELCOME_CAPTION "Pelmora 2016 安装程序 - 欢迎"
#define TXT_LICENSE_CAPTION "Pelmora 2016 安装程序 - 许可协议"
#define TXT_FEATURES_CAPTION "Pelmora 2016 安装程序 - 功能"
#define TXT_START_CAPTION "Pelmora 2016 安装程序 - 准备安装"
#define TXT_MAINT_CAPTION "Pelmora 2016 安装程序 - 维护"
#define TXT_ERROR_CAPTION "Pelmora 2016 安装程序 - 未完成"
#define TXT_FINISH_CAPTION "Pelmora 2016 安装程序 - 完成"
#define TXT_COPY_CAPTION "Pelmora 2016 安装程序 - 正在安装"
#define TXT_REQUIREMENTS_CAPTION "系统要求"

// Captions of the picture buttons: their window texts, and the captions the
// artwork generator draws into their pictures (without the "&"). As on
// Chinese Windows, the access key is a Latin letter in brackets after the
// caption, "(&N)"; Cancel has none (Esc is Cancel).
#define TXT_NEXT "下一步(&N)"
#define TXT_BACK "上一步(&B)"
#define TXT_CANCEL "取消"
#define TXT_BROWSE "浏览(&R)..."
#define TXT_OPTIONS "选项(&O)"
#define TXT_INSTALL "安装(&I)"
#define TXT_FINISH "完成(&F)"

#define TXT_REQUIREMENTS_LINK "系统要求"

#define TXT_WELCOME_HEADING "欢迎使用 Pelmora 2016 安装向导"
#define TXT_WELCOME_FOLDER_LABEL "将 Pelmora 2016 安装到此文件夹(&F)："

#define TXT_LICENSE_HEADING "许可协议"
#define TXT_LICENSE_INTRO "请仔细阅读下面的许可协议。"
#define TXT_ACCEPT "我接受许可协议中的条款(&A)"
#define TXT_DECLINE "我不接受许可协议中的条款(&D)"

#define TXT_FEATURES_HEADING "选择功能"
#define TXT_FEATURES_INTRO "单击功能可选择或取消选择。安装程序将安装已勾选的功能。"
#define TXT_FOLDER_LABEL "安装文件夹(&F)："

#define TXT_START_HEADING "准备安装"
#define TXT_START_TEXT "安装程序已准备好在您的计算机上安装 Pelmora 2016。\n\n单击“安装”开始安装。单击“上一步”可查看或更改您的选择。"

#define TXT_MAINT_HEADING "修改、修复或删除 Pelmora 2016"
#define TXT_MAINT_INTRO "此计算机上已安装 Pelmora 2016。请选择安装程序要执行的操作。"
#define TXT_MODIFY "修改(&M)"
#define TXT_MODIFY_TEXT "向已安装的产品添加功能，或从中删除功能。"
#define TXT_REPAIR "修复(&P)"
#define TXT_REPAIR_TEXT "重新安装所选功能，恢复丢失或损坏的文件。"
#define TXT_REMOVE "删除(&R)"
#define TXT_REMOVE_TEXT "从此计算机中删除 Pelmora 2016。"

#define TXT_ERROR_HEADING "安装未完成"
#define TXT_ERROR_TEXT "安装程序未能完成：安装已被取消，或因错误而停止。\n\n本次运行已安装的内容均已删除。您可以随时重新运行安装程序。"

#define TXT_FINISH_HEADING "安装完成"
#define TXT_FINISH_TEXT "Pelmora 2016 已可以使用。单击“完成”关闭安装程序。"
#define TXT_MODERN_WORKSPACE "使用现代工作空间(&M)"
#define TXT_CLASSIC_WORKSPACE "使用经典工作空间(&C)"

#define TXT_COPY_HEADING "正在安装 Pelmora 2016"
#define TXT_COPY_TEXT "安装程序正在安装产品，请稍候。这可能需要几分钟时间。"

// 图片中的文字：图片生成器将其绘入背景图；在高对比度模式下，图片让位于系统颜色，
// 页面改以文字显示。幻灯片的标题是其文字中第一个空行之前的部分。
#define TXT_PICTURE_HEADER "安装程序"
#define TXT_PICTURE_WELCOME_INTRO "Pelmora 2016 是用于精确二维绘图和三维设计的 CAD 软件。\n本向导将把它安装到您的计算机上。\n\n请在下方选择安装文件夹，然后单击“下一步”。\n单击“选项”可选择要安装的功能。"
#define TXT_PICTURE_SLIDE1 "精确的二维绘图\n\n直线、圆弧和多段线\n准确捕捉到您想要的位置。"
#define TXT_PICTURE_SLIDE2 "实体三维建模\n\n拉伸、旋转和组合实体，\n从各个角度查看模型。"
#define TXT_PICTURE_SLIDE3 "图层井然有序\n\n用图层组织大型图纸，\n只显示您正在处理的内容。"
#define TXT_PICTURE_SLIDE4 "随动的尺寸标注\n\n几何图形改变时，\n尺寸和注释自动更新。"
#define TXT_PICTURE_SLIDE5 "协同工作\n\n与团队共享图纸，\n与合作伙伴交换图纸。"
#define TXT_PICTURE_SLIDE6 "打印与发布\n\n按任意比例打印图纸，\n或一步发布为文档。"
#define TXT_PICTURE_FINISH_INSTALL "已安装"
#define TXT_PICTURE_FINISH_MAINTENANCE "已更新"
