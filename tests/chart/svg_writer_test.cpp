// SPDX-License-Identifier: GPL-3.0-or-later
// The chart's own SVG and PNG writing: the density's PNG decodes (with the
// system's zlib) to exactly the raster's colours, whatever the image, and
// the SVG's texts are escaped.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "chart/png_encoder.h"
#include "chart/svg_writer.h"

namespace aerimon::chart {
namespace {

std::uint32_t BigEndian(const std::string& s, std::size_t at) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(s[at])) << 24 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + 1])) << 16 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + 2])) << 8 |
         static_cast<unsigned char>(s[at + 3]);
}

// The RGBA bytes of an 8-bit RGBA PNG, every chunk's CRC checked; empty
// when the file is not one.
std::vector<unsigned char> DecodeRgba(const std::string& png, int width, int height) {
  if (png.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) return {};
  std::string idat;
  for (std::size_t at = 8; at + 12 <= png.size();) {
    const std::uint32_t length = BigEndian(png, at);
    const std::string typeAndData = png.substr(at + 4, 4 + length);
    const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(typeAndData.data()),
                            static_cast<uInt>(typeAndData.size()));
    if (crc != BigEndian(png, at + 8 + length)) return {};
    const std::string type = typeAndData.substr(0, 4);
    if (type == "IHDR") {
      if (BigEndian(png, at + 8) != static_cast<std::uint32_t>(width) ||
          BigEndian(png, at + 12) != static_cast<std::uint32_t>(height) ||
          png.substr(at + 16, 5) != std::string("\x08\x06\0\0\0", 5)) {
        return {};
      }
    }
    if (type == "IDAT") idat += typeAndData.substr(4);
    at += 12 + length;
  }
  const std::size_t stride = static_cast<std::size_t>(width) * 4;
  std::vector<unsigned char> raw((stride + 1) * height);
  uLongf size = raw.size();
  if (uncompress(raw.data(), &size, reinterpret_cast<const Bytef*>(idat.data()), idat.size()) !=
          Z_OK ||
      size != raw.size()) {
    return {};
  }
  std::vector<unsigned char> out(stride * height);
  for (int y = 0; y < height; ++y) {
    const unsigned char filter = raw[y * (stride + 1)];
    for (std::size_t i = 0; i < stride; ++i) {
      const unsigned char value = raw[y * (stride + 1) + 1 + i];
      const unsigned char left = i >= 4 ? out[y * stride + i - 4] : 0;
      const unsigned char up = y > 0 ? out[(y - 1) * stride + i] : 0;
      if (filter > 2) return {};
      out[y * stride + i] = static_cast<unsigned char>(value + (filter == 1 ? left : filter == 2 ? up : 0));
    }
  }
  return out;
}

struct Image {
  const char* name;
  int width, height;
  std::vector<std::uint32_t> pixels;
};

std::vector<Image> Images() {
  std::vector<Image> images;
  images.push_back({"one transparent pixel", 1, 1, {0}});
  images.push_back({"one opaque pixel", 1, 1, {0xFF123456}});
  // Cells of a density: blocks of a few colours and empty space.
  Image cells{"density cells", 301, 97, {}};
  for (int y = 0; y < cells.height; ++y) {
    for (int x = 0; x < cells.width; ++x) {
      const int cell = (x / 9) * 7 + y / 11;
      cells.pixels.push_back(cell % 5 == 0 ? 0 : 0xFF000000u | (0x102030u * (cell % 4 + 1)));
    }
  }
  images.push_back(cells);
  // Noise: nothing to repeat, every byte a literal.
  std::mt19937 random(7);
  Image noise{"noise", 64, 40, {}};
  for (int i = 0; i < noise.width * noise.height; ++i) noise.pixels.push_back(random() | 0xFF000000u);
  images.push_back(noise);
  // One colour across a wide image: matches of every length up to 258 and
  // distances beyond 32 KiB of input.
  images.push_back({"one colour", 5000, 4, std::vector<std::uint32_t>(20000, 0xFF336699)});
  // Premultiplied half-transparent colours come out as their own colour.
  images.push_back({"half alpha", 2, 1, {0x80402010, 0x80808080}});
  return images;
}

TEST(ChartPng, DecodesToTheRastersColours) {
  for (const Image& image : Images()) {
    SCOPED_TRACE(image.name);
    const std::string png = EncodePng(image.width, image.height, image.pixels);
    const std::vector<unsigned char> rgba = DecodeRgba(png, image.width, image.height);
    ASSERT_EQ(rgba.size(), image.pixels.size() * 4);
    for (std::size_t i = 0; i < image.pixels.size(); ++i) {
      const std::uint32_t p = image.pixels[i];
      const std::uint32_t a = p >> 24;
      auto straight = [a](std::uint32_t c) { return a == 0 ? 0 : (c * 255 + a / 2) / a; };
      ASSERT_EQ(rgba[4 * i + 3], a) << i;
      ASSERT_EQ(rgba[4 * i], straight(p >> 16 & 255)) << i;
      ASSERT_EQ(rgba[4 * i + 1], straight(p >> 8 & 255)) << i;
      ASSERT_EQ(rgba[4 * i + 2], straight(p & 255)) << i;
    }
  }
}

TEST(ChartSvg, EscapesTextsAndPlacesLabelsFromTheirStart) {
  Scene scene;
  scene.title = "Zone \"A\" & <B>";
  scene.width = 200;
  scene.height = 100;
  scene.plot = {10, 10, 190, 90};
  scene.labels.push_back({"x < 1 & y > \"2\"", {100, 50}, Align::Left, 10, false, Rgb(0, 0, 0),
                          {99, 40, 150, 53}, false});
  scene.lines.push_back({LineKind::Enthalpy, 30, {Rgb(255, 0, 0), 0.9, {5, 3}},
                         {{10.004, 20}, {-0.001, 30.125}}, true});
  scene.areas.push_back({AreaKind::Zone, "Büro <A&B>", {0.5, 0.5, 1, 0.25}, std::nullopt,
                         {{20, 20}, {40, 20}, {40, 40}}});
  const std::string svg = ChartSvg(scene);
  EXPECT_NE(svg.find("<polygon class=\"zone\" data-name=\"Büro &lt;A&amp;B&gt;\" "
                     "points=\"20,20 40,20 40,40\" fill=\"#8080ff\" fill-opacity=\"0.25\"/>"),
            std::string::npos)
      << svg;
  EXPECT_NE(svg.find("<title>Zone &quot;A&quot; &amp; &lt;B&gt;</title>"), std::string::npos);
  EXPECT_NE(svg.find(">x &lt; 1 &amp; y &gt; &quot;2&quot;</text>"), std::string::npos) << svg;
  // Every character at its own place, from the label's start on, in the
  // chart font's advances: "x" (5.92 px at 10 px), " " (3.18 px), "<"...
  EXPECT_NE(svg.find("<text x=\"100 105.92 109.1 "), std::string::npos) << svg;
  EXPECT_NE(svg.find("\" y=\"50\" font-size=\"10\" fill=\"#000000\">"), std::string::npos);
  // Coordinates to the hundredth, no trailing zeros, no "-0".
  EXPECT_NE(svg.find("points=\"10,20 0,30.13\""), std::string::npos) << svg;
  EXPECT_NE(svg.find("class=\"enthalpy\" data-value=\"30\""), std::string::npos);
  EXPECT_NE(svg.find("stroke=\"#ff0000\" stroke-width=\"0.9\" stroke-dasharray=\"5 3\""),
            std::string::npos);
}

}  // namespace
}  // namespace aerimon::chart
