// SPDX-License-Identifier: GPL-3.0-or-later
// The checks of the window definition that need the build's own settings.
#include "window/definition.h"

#include "aerimon/version.h"

namespace aerimon::window {
namespace {

// "Aerimon 1.2版" names the major and minor version of the build (1.2.x).
constexpr bool NamesVersion(std::string_view caption, std::string_view version) {
  constexpr std::string_view kProduct = "Aerimon ";
  constexpr std::string_view kVersionWord = "版";
  const std::size_t minorEnd = version.find('.', version.find('.') + 1);
  const std::string_view majorMinor = version.substr(0, minorEnd);
  return caption.starts_with(kProduct) && caption.ends_with(kVersionWord) &&
         caption.substr(kProduct.size(), caption.size() - kProduct.size() - kVersionWord.size()) ==
             majorMinor;
}

static_assert(NamesVersion(kAboutBox.version.text, kVersion),
              "the About box's caption names another version than the build's (CMakeLists.txt project())");
static_assert(NamesVersion("Aerimon 1.2版", "1.2.0") && NamesVersion("Aerimon 10.3版", "10.3") &&
              !NamesVersion("Aerimon 1.2版", "1.3.0") && !NamesVersion("Aerimon 1.2版", "1.20.0") &&
              !NamesVersion("Aerimon 1.2", "1.2.0"));

}  // namespace
}  // namespace aerimon::window
