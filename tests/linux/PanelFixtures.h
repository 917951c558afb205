#pragma once

// Settings files as the panels themselves wrote them on a test X server
// (Debian 12's packages), cut to the lines that place them.
namespace quillmere::desktop::fixtures {

// What lxqt-panel 1.2 wrote on its first start (its colours left out), and the
// desktop's defaults it read the list of panels from.
constexpr const char* lxqtUserConf = R"([General]
__userfile__=true

[panel1]
alignment=-1
desktop=0
hidable=false
hide-on-overlap=false
panelSize=32
position=Bottom
reserve-space=true
visible-margin=true
)";

constexpr const char* lxqtDefaultConf = R"(panels=panel1

[panel1]
plugins=mainmenu,desktopswitch,quicklaunch,taskbar,statusnotifier,tray
position=Bottom
desktop=0
)";

// tint2 17's own default file, the lines that place the panel.
constexpr const char* tint2Default = R"(#-------------------------------------
# Panel
panel_items = LTSC
panel_size = 100% 30
panel_position = bottom center horizontal
panel_layer = top
panel_monitor = all
autohide = 0
autohide_show_timeout = 0
autohide_hide_timeout = 0.5
autohide_height = 2
strut_policy = follow_size
)";

// What Cairo-Dock 3.4 wrote into current_theme/cairo-dock.conf on its first start.
constexpr const char* cairoDockConf = R"(#3.4.1
[Position]

#F-[Position on the screen;view-fullscreen]
frame_pos=

#l-[bottom;top;right;left] Choose which border of the screen the dock will be placed on:
screen border=0
alignment=0.5

#r- Multi-screens
num_screen=0

[Accessibility]

#Y-[Always on top;0;0;Reserve space for the dock;0;0;...] Visibility:
visibility=4

[TaskBar]
#e-[0;.6;Opaque;Transparent] Transparency of icons whose window is minimised:
visibility alpha=0.34999999999999998
)";

// The layout Latte 0.10.9 copies to ~/.config/latte/ on its first start (its
// own template, the applets left out), and the screens lattedockrc names.
constexpr const char* latteLayout = R"([ActionPlugins][1]
RightButton;NoModifier=org.kde.latte.contextmenu

[Containments][1]
activityId=
formfactor=2
lastScreen=-1
location=4
onPrimary=true
plugin=org.kde.latte.containment
timerShow=200
visibility=2

[Containments][1][General]
alignment=10
iconSize=48

[Containments][6]
formfactor=2
lastScreen=-1
location=3
plugin=org.kde.plasma.private.systemtray

[Containments][6][General]
extraItems=org.kde.plasma.networkmanagement
)";

constexpr const char* latteDockRc = R"([ScreenConnectors]
10=DP-1:::0,0 1920x1080
11=HDMI-1

[UniversalSettings]
lastNonAssignedLayout=
singleModeLayoutName=My Layout
version=2
)";

} // namespace quillmere::desktop::fixtures
