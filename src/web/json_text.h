// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A small JSON writer for what the page module hands to the page's script:
// objects and arrays of strings, integers and booleans, in UTF-8.
#include <cstdio>
#include <string>
#include <string_view>

namespace aerimon::web {

class JsonText {
 public:
  JsonText& BeginObject() { Separate(); out_ += '{'; first_ = true; return *this; }
  JsonText& EndObject() { out_ += '}'; first_ = false; return *this; }
  JsonText& BeginArray() { Separate(); out_ += '['; first_ = true; return *this; }
  JsonText& EndArray() { out_ += ']'; first_ = false; return *this; }

  JsonText& Key(std::string_view key) {
    Separate();
    Quoted(key);
    out_ += ':';
    first_ = true;  // the value follows without a comma
    return *this;
  }
  JsonText& String(std::string_view value) { Separate(); Quoted(value); return *this; }
  JsonText& Int(long long value) { Separate(); out_ += std::to_string(value); return *this; }
  JsonText& Null() { Separate(); out_ += "null"; return *this; }
  // A coordinate or colour: six significant digits are a hundredth of a
  // pixel on the chart's page.
  JsonText& Number(double value) {
    Separate();
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", value);
    out_ += text;
    return *this;
  }
  JsonText& Bool(bool value) { Separate(); out_ += value ? "true" : "false"; return *this; }

  JsonText& Field(std::string_view key, std::string_view value) { return Key(key).String(value); }
  JsonText& Field(std::string_view key, long long value) { return Key(key).Int(value); }
  JsonText& Field(std::string_view key, int value) { return Key(key).Int(value); }
  JsonText& Field(std::string_view key, double value) { return Key(key).Number(value); }
  JsonText& Field(std::string_view key, bool value) { return Key(key).Bool(value); }
  JsonText& Field(std::string_view key, const char* value) { return Key(key).String(value); }

  const std::string& Text() const { return out_; }
  void Clear() { out_.clear(); first_ = true; }

 private:
  void Separate() {
    if (!first_) out_ += ',';
    first_ = false;
  }
  void Quoted(std::string_view text) {
    out_ += '"';
    for (const char c : text) {
      const auto u = static_cast<unsigned char>(c);
      if (c == '"' || c == '\\') {
        out_ += '\\';
        out_ += c;
      } else if (u < 0x20) {
        static constexpr char kHex[] = "0123456789abcdef";
        out_ += "\\u00";
        out_ += kHex[u >> 4];
        out_ += kHex[u & 15];
      } else {
        out_ += c;  // UTF-8 passes through
      }
    }
    out_ += '"';
  }

  std::string out_;
  bool first_ = true;
};

}  // namespace aerimon::web
