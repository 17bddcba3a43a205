// SPDX-License-Identifier: GPL-3.0-or-later
// The window model run natively on a list of user actions, for the page's
// tests: after the start and after each action it prints one JSON line with
// every control's value, text, caption and colour state, which the page must
// show the same after the same actions. Actions, one a line:
//   set BAR VALUE          a step of the bar to VALUE (arrows, track, keys)
//   drag BAR P1 P2 ...     a thumb drag through the positions, then its end
//   type BOX TEXT          the focus into the box, TEXT typed over the selection, Enter
//   edit BOX TEXT          TEXT typed over the selection, without Enter
//   click cmdBarReset
//   block psych|veloc      prints the Copy block as a JSON string instead
#include <iostream>
#include <sstream>
#include <string>

#include "output/blocks.h"
#include "window/window_model.h"

namespace {

using aerimon::window::Colours;
using aerimon::window::Control;
using aerimon::window::NameOf;
using aerimon::window::WindowModel;

std::string Quoted(const std::string& text) {
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\n') {
      out += "\\n";
    } else {
      out += c;
    }
  }
  return out + "\"";
}

const char* ColoursName(Colours c) {
  switch (c) {
    case Colours::Valid: return "valid";
    case Colours::Error: return "error";
    case Colours::Neutral: return "neutral";
    case Colours::AsCreated: break;
  }
  return "as-created";
}

void PrintState(WindowModel& m) {
  std::string out = "{";
  for (int i = 0; i <= static_cast<int>(Control::lblVelPress); ++i) {
    const auto c = static_cast<Control>(i);
    if (i > 0) out += ',';
    out += Quoted(NameOf(c)) + ":";
    if (auto* bar = m.BarNamed(c)) out += std::to_string(bar->Value());
    else if (auto* box = m.BoxNamed(c)) out += Quoted(box->Text());
    else if (auto* label = m.LabelNamed(c))
      out += "[" + Quoted(label->Caption()) + "," + Quoted(ColoursName(label->colours())) + "]";
  }
  std::cout << out << "}\n";
}

bool Parse(const std::string& name, Control& control) {
  for (int i = 0; i <= static_cast<int>(Control::lblVelPress); ++i) {
    if (name == NameOf(static_cast<Control>(i))) {
      control = static_cast<Control>(i);
      return true;
    }
  }
  return false;
}

void Focus(WindowModel& m, Control box) {
  if (box == Control::txtCelDry) m.txtCelDry_GotFocus();
  else if (box == Control::txtCelWet) m.txtCelWet_GotFocus();
  else m.txtBar_GotFocus();
}

void Enter(WindowModel& m, Control box) {
  std::int16_t key = aerimon::window::kEnterKey;
  if (box == Control::txtCelDry) m.txtCelDry_KeyPress(key);
  else if (box == Control::txtCelWet) m.txtCelWet_KeyPress(key);
  else m.txtBar_KeyPress(key);
}

}  // namespace

int main() {
  WindowModel m;
  m.FillDisplays();
  PrintState(m);
  std::string line;
  while (std::getline(std::cin, line)) {
    std::istringstream words(line);
    std::string verb, name;
    words >> verb >> name;
    Control control{};
    if (verb == "block") {
      const auto texts = m.displayedTexts();
      std::cout << Quoted(name == "veloc" ? aerimon::output::VelocityBlock(texts)
                                          : aerimon::output::PsychBlock(texts))
                << "\n";
      continue;
    }
    if (verb == "click") {
      m.cmdBarReset_Click();
    } else if (!Parse(name, control)) {
      std::cerr << "model_replay: no control '" << name << "'\n";
      return 2;
    } else if (verb == "set") {
      int value = 0;
      words >> value;
      m.BarNamed(control)->SetValue(static_cast<std::int16_t>(value));
    } else if (verb == "drag") {
      auto* bar = m.BarNamed(control);
      bar->BeginDrag();
      for (int p; words >> p;) bar->DragTo(static_cast<std::int16_t>(p));
      bar->EndDrag();
    } else if (verb == "type" || verb == "edit") {
      std::string text;
      std::getline(words, text);
      if (!text.empty() && text[0] == ' ') text.erase(0, 1);
      if (verb == "type") Focus(m, control);
      m.BoxNamed(control)->Edit(text);
      if (verb == "type") Enter(m, control);
    } else {
      std::cerr << "model_replay: unknown action '" << verb << "'\n";
      return 2;
    }
    PrintState(m);
  }
  return 0;
}
