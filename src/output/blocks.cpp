// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/blocks.h"

#include <span>
#include <string_view>

#include "output/value_lines.h"

namespace aerimon::output {
namespace {

constexpr std::string_view kHeader = "Aerimon V1.1";
constexpr std::string_view kLineEnd = "\r\n";  // every line, the last one too

// Label, value and unit are joined with nothing in between: the blanks come
// from the literals and from the displayed text itself, as shown.
std::string Block(std::span<const ValueLine> lines, const DisplayedTexts& texts) {
  std::string block{kHeader};
  block += kLineEnd;
  for (const ValueLine& line : lines) {
    block += line.label;
    block += texts[line.field];
    block += line.unit;
    block += kLineEnd;
  }
  return block;
}

}  // namespace

std::string PsychBlock(const DisplayedTexts& texts) {
  return Block(PsychBlockLines(), texts);
}

std::string VelocityBlock(const DisplayedTexts& texts) {
  return Block(VelocityBlockLines(), texts);
}

}  // namespace aerimon::output
