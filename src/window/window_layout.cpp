// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/window_layout.h"

namespace aerimon::window {
namespace {

using K = ControlKind;
using S = Style;

// Positions are in twips within the client area. The frames form two columns, at left 120 and
// 3840, with 105 twips between neighbours in a column: Frame1 ends at 120 + 1695 = 1815 and Frame2
// starts at 1920. A change of height therefore means moving every frame below it. The last number
// is the tab index, numbered in one sequence with the controls: Frame1 is 1, its children take 2
// to 8, and Frame2 follows with 9.
constexpr FrameLayout kFrames[] = {
    {"Frame1", "干球温度", 120, 120, 3495, 1695, 1},
    {"Frame2", "湿球温度", 120, 1920, 3495, 1695, 9},
    {"Frame3", "动 压", 120, 3720, 3495, 1455, 17},
    {"Frame4", "相对湿度 %", 3840, 120, 2175, 735, 23},
    {"Frame5", "焓", 3840, 960, 2175, 735, 26},
    {"Frame6", "含湿量", 3840, 1800, 2175, 1095, 29},
    {"Frame7", "露点温度", 3840, 3000, 2175, 735, 34},
    {"Frame8", "大气压力", 3840, 3840, 2175, 1335, 37},
};

// A row's position counts from the corner of the frame it names, so moving a frame carries its
// children along. The button names none: its 4080, 4200 is 240, 360 inside Frame8 at 3840, 3840,
// and it must be moved by hand with that frame. Rows are not in tab order: hsbDry has 3 but stands
// before txtCelDry with 2. A new control needs a free tab index, which shifts the later ones in
// both tables.
constexpr ControlLayout kControls[] = {
    // The button lies over Frame8 but belongs to the client area.
    {"cmdBarReset", K::Button, nullptr, "恢复默认大气压", 4080, 4200, 1695, 375, 0, S::None, ""},

    {"hsbDry", K::ScrollBar, "Frame1", "", 240, 480, 3015, 255, 3, S::None, "0.1 摄氏度"},
    {"Label1", K::Label, "Frame1", "摄氏度", 240, 960, 855, 255, 6, S::CaptionLabel, ""},
    {"Label2", K::Label, "Frame1", "开尔文", 1320, 960, 855, 255, 7, S::CaptionLabel, ""},
    {"Label3", K::Label, "Frame1", "华氏温度", 2400, 960, 855, 255, 8, S::CaptionLabel, ""},
    {"txtCelDry", K::TextBox, "Frame1", "", 240, 1200, 855, 285, 2, S::TextBox, "摄氏度"},
    {"lblKelDry", K::Label, "Frame1", "", 1320, 1200, 855, 255, 4, S::ResultLabel, "开尔文"},
    {"lblFarDry", K::Label, "Frame1", "", 2400, 1200, 855, 255, 5, S::ResultLabel, "华氏温度"},

    {"hsbWet", K::ScrollBar, "Frame2", "", 240, 480, 3015, 255, 11, S::None, "0.1 摄氏度"},
    {"Label6", K::Label, "Frame2", "摄氏度", 240, 960, 855, 255, 14, S::CaptionLabel, ""},
    {"Label5", K::Label, "Frame2", "开尔文", 1320, 960, 855, 255, 15, S::CaptionLabel, ""},
    {"Label4", K::Label, "Frame2", "华氏温度", 2400, 960, 855, 255, 16, S::CaptionLabel, ""},
    {"txtCelWet", K::TextBox, "Frame2", "", 240, 1200, 855, 285, 10, S::TextBox, "摄氏度"},
    {"lblKelWet", K::Label, "Frame2", "", 1320, 1200, 855, 255, 13, S::ResultLabel, "开尔文"},
    {"lblFarWet", K::Label, "Frame2", "", 2400, 1200, 855, 255, 12, S::ResultLabel, "华氏温度"},

    {"hsbVelocity", K::ScrollBar, "Frame3", "", 240, 480, 3015, 255, 18, S::None, "0.1 m/s"},
    {"lblVelPress", K::Label, "Frame3", "", 240, 960, 1095, 255, 21, S::ResultLabel, "Pa"},
    {"Label10", K::Label, "Frame3", "Pa", 1440, 960, 255, 255, 19, S::CaptionLabel, ""},
    {"lblVelocity", K::Label, "Frame3", "", 1920, 960, 735, 255, 22, S::ResultLabel, "m/s"},
    {"Label11", K::Label, "Frame3", "m/s", 2760, 960, 375, 195, 20, S::CaptionLabel, ""},

    {"lblHum", K::Label, "Frame4", "", 240, 360, 855, 255, 25, S::ResultLabel, ""},
    {"Label7", K::Label, "Frame4", "%", 1200, 360, 255, 255, 24, S::CaptionLabel, ""},

    {"lblEnthalpy", K::Label, "Frame5", "", 240, 360, 1095, 255, 28, S::ResultLabel, "kJ/kg"},
    {"Label8", K::Label, "Frame5", "kJ/kg", 1440, 360, 495, 255, 27, S::CaptionLabel, ""},

    {"lblMoisture", K::Label, "Frame6", "", 240, 360, 1095, 255, 30, S::ResultLabel, "g/m3"},
    {"Label12", K::Label, "Frame6", "g/m3", 1440, 360, 495, 255, 31, S::CaptionPlain, ""},
    {"lblMoisturekg", K::Label, "Frame6", "", 240, 720, 1095, 255, 33, S::ResultLabel, "kg/kg"},
    {"Label13", K::Label, "Frame6", "kg/kg", 1440, 720, 615, 255, 32, S::CaptionLabel, ""},

    {"lblDew", K::Label, "Frame7", "", 240, 360, 975, 255, 35, S::ResultLabel, "摄氏度"},
    {"Label14", K::Label, "Frame7", "摄氏度", 1320, 360, 735, 255, 36, S::CaptionLabel, ""},

    // The boxes' texts as created are the window model's ("101.325" here).
    {"txtBar", K::TextBox, "Frame8", "", 240, 840, 855, 285, 38, S::TextBox, "kPa"},
    {"Label9", K::Label, "Frame8", "kPa", 1200, 840, 345, 255, 39, S::CaptionCentred, ""},
};

}  // namespace

// The span refers to the static table without copying it, so it stays valid for the whole run, and
// its length follows the rows.
std::span<const FrameLayout> FrameLayouts() { return kFrames; }
// Callers must test a row's frame for nullptr before reading it as a string, as the button's row
// has none.
std::span<const ControlLayout> ControlLayouts() { return kControls; }

}  // namespace aerimon::window
