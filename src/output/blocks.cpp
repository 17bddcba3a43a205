// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/blocks.h"

#include <cstdint>
#include <string_view>

namespace aerimon::output {
namespace {

// A fixed text of the program, not its version: the header the copies have
// always carried.
constexpr std::string_view kHeader = "Aerimon V1.1";
constexpr std::string_view kLineEnd = "\r\n";  // every line, the last one too

// The header, then the line of each field the block carries, in table order.
// Label, value and unit are joined with nothing in between: the blanks come
// from the literals and from the displayed text itself, as shown.
std::string Block(std::uint8_t block, const DisplayedTexts& texts) {
  std::string out{kHeader};
  out += kLineEnd;
  for (const FieldDefinition& field : kFields) {
    if ((field.outputs & block) == 0) continue;
    out += field.label;
    out += texts[field.field];
    out += field.unit;
    out += kLineEnd;
  }
  return out;
}

}  // namespace

std::string PsychBlock(const DisplayedTexts& texts) { return Block(kInPsychBlock, texts); }

std::string VelocityBlock(const DisplayedTexts& texts) { return Block(kInVelocityBlock, texts); }

}  // namespace aerimon::output
