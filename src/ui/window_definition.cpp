// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/window_definition.h"

namespace aerimon::ui {
namespace {

using F = Widgets;

constexpr FrameDefinition kFrames[] = {
    {&F::Frame1, "Frame1", "干球温度", 120, 120, 3495, 1695, 1},
    {&F::Frame2, "Frame2", "湿球温度", 120, 1920, 3495, 1695, 9},
    {&F::Frame3, "Frame3", "动 压", 120, 3720, 3495, 1455, 17},
    {&F::Frame4, "Frame4", "相对湿度 %", 3840, 120, 2175, 735, 23},
    {&F::Frame5, "Frame5", "焓", 3840, 960, 2175, 735, 26},
    {&F::Frame6, "Frame6", "含湿量", 3840, 1800, 2175, 1095, 29},
    {&F::Frame7, "Frame7", "露点温度", 3840, 3000, 2175, 735, 34},
    {&F::Frame8, "Frame8", "大气压力", 3840, 3840, 2175, 1335, 37},
};

const ControlDefinition kControls[] = {
    // The button lies over Frame8 but belongs to the client area.
    {&F::cmdBarReset, "cmdBarReset", nullptr, "恢复默认大气压", 4080, 4200, 1695, 375, 0, Style::None, ""},

    {&F::hsbDry, "hsbDry", &F::Frame1, "", 240, 480, 3015, 255, 3, Style::None, "0.1 摄氏度"},
    {&F::Label1, "Label1", &F::Frame1, "摄氏度", 240, 960, 855, 255, 6, Style::CaptionLabel, ""},
    {&F::Label2, "Label2", &F::Frame1, "开尔文", 1320, 960, 855, 255, 7, Style::CaptionLabel, ""},
    {&F::Label3, "Label3", &F::Frame1, "华氏温度", 2400, 960, 855, 255, 8, Style::CaptionLabel, ""},
    {&F::txtCelDry, "txtCelDry", &F::Frame1, "", 240, 1200, 855, 285, 2, Style::TextBox, "摄氏度"},
    {&F::lblKelDry, "lblKelDry", &F::Frame1, "", 1320, 1200, 855, 255, 4, Style::ResultLabel, "开尔文"},
    {&F::lblFarDry, "lblFarDry", &F::Frame1, "", 2400, 1200, 855, 255, 5, Style::ResultLabel, "华氏温度"},

    {&F::hsbWet, "hsbWet", &F::Frame2, "", 240, 480, 3015, 255, 11, Style::None, "0.1 摄氏度"},
    {&F::Label6, "Label6", &F::Frame2, "摄氏度", 240, 960, 855, 255, 14, Style::CaptionLabel, ""},
    {&F::Label5, "Label5", &F::Frame2, "开尔文", 1320, 960, 855, 255, 15, Style::CaptionLabel, ""},
    {&F::Label4, "Label4", &F::Frame2, "华氏温度", 2400, 960, 855, 255, 16, Style::CaptionLabel, ""},
    {&F::txtCelWet, "txtCelWet", &F::Frame2, "", 240, 1200, 855, 285, 10, Style::TextBox, "摄氏度"},
    {&F::lblKelWet, "lblKelWet", &F::Frame2, "", 1320, 1200, 855, 255, 13, Style::ResultLabel, "开尔文"},
    {&F::lblFarWet, "lblFarWet", &F::Frame2, "", 2400, 1200, 855, 255, 12, Style::ResultLabel, "华氏温度"},

    {&F::hsbVelocity, "hsbVelocity", &F::Frame3, "", 240, 480, 3015, 255, 18, Style::None, "0.1 m/s"},
    {&F::lblVelPress, "lblVelPress", &F::Frame3, "", 240, 960, 1095, 255, 21, Style::ResultLabel, "Pa"},
    {&F::Label10, "Label10", &F::Frame3, "Pa", 1440, 960, 255, 255, 19, Style::CaptionLabel, ""},
    {&F::lblVelocity, "lblVelocity", &F::Frame3, "", 1920, 960, 735, 255, 22, Style::ResultLabel, "m/s"},
    {&F::Label11, "Label11", &F::Frame3, "m/s", 2760, 960, 375, 195, 20, Style::CaptionLabel, ""},

    {&F::lblHum, "lblHum", &F::Frame4, "", 240, 360, 855, 255, 25, Style::ResultLabel, ""},
    {&F::Label7, "Label7", &F::Frame4, "%", 1200, 360, 255, 255, 24, Style::CaptionLabel, ""},

    {&F::lblEnthalpy, "lblEnthalpy", &F::Frame5, "", 240, 360, 1095, 255, 28, Style::ResultLabel, "kJ/kg"},
    {&F::Label8, "Label8", &F::Frame5, "kJ/kg", 1440, 360, 495, 255, 27, Style::CaptionLabel, ""},

    {&F::lblMoisture, "lblMoisture", &F::Frame6, "", 240, 360, 1095, 255, 30, Style::ResultLabel, "g/m3"},
    {&F::Label12, "Label12", &F::Frame6, "g/m3", 1440, 360, 495, 255, 31, Style::CaptionPlain, ""},
    {&F::lblMoisturekg, "lblMoisturekg", &F::Frame6, "", 240, 720, 1095, 255, 33, Style::ResultLabel, "kg/kg"},
    {&F::Label13, "Label13", &F::Frame6, "kg/kg", 1440, 720, 615, 255, 32, Style::CaptionLabel, ""},

    {&F::lblDew, "lblDew", &F::Frame7, "", 240, 360, 975, 255, 35, Style::ResultLabel, "摄氏度"},
    {&F::Label14, "Label14", &F::Frame7, "摄氏度", 1320, 360, 735, 255, 36, Style::CaptionLabel, ""},

    // The boxes' texts as created are the window model's ("101.325" here).
    {&F::txtBar, "txtBar", &F::Frame8, "", 240, 840, 855, 285, 38, Style::TextBox, "kPa"},
    {&F::Label9, "Label9", &F::Frame8, "kPa", 1200, 840, 345, 255, 39, Style::CaptionCentred, ""},
};

}  // namespace

std::span<const FrameDefinition> Frames() { return kFrames; }
std::span<const ControlDefinition> Controls() { return kControls; }

}  // namespace aerimon::ui
