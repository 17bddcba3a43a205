// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A PNG of an image in memory, written by code of its own (deflate with
// fixed Huffman codes): the same bytes from the same pixels on every
// platform, which a system's zlib does not promise across its versions.
#include <cstdint>
#include <string>
#include <vector>

namespace aerimon::chart {

// An 8-bit RGBA PNG of `width` x `height` premultiplied 0xAARRGGBB pixels,
// row by row from the top.
std::string EncodePng(int width, int height, const std::vector<std::uint32_t>& pixels);

}  // namespace aerimon::chart
