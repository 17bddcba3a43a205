// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The two plain-text blocks of the Copy menu: a header line "Aerimon V1.1",
// then one line per value (label, value text, unit), every line ended by
// CR LF, the last included.
#include <string>

#include "fields/displayed_texts.h"

namespace aerimon::output {

std::string PsychBlock(const DisplayedTexts& texts);
std::string VelocityBlock(const DisplayedTexts& texts);

}  // namespace aerimon::output
