// SPDX-License-Identifier: GPL-3.0-or-later
// A CSV run hands every computed state to its sink once, in input order,
// whatever the thread count and block size, and says when the run was whole.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "batch/csv_stream.h"

namespace aerimon::cli {
namespace {

class Recorder : public StateSink {
 public:
  Point Summarise(const display::StateInputs& inputs,
                  const display::StateTexts& texts) const override {
    Point point{inputs.dryPosition, 0, std::nullopt, std::nullopt};
    if (texts.moisture.moistureContent.state == display::ColourState::Valid) point.moisture = 1;
    return point;
  }
  void Add(const Point& point) override { points.push_back(point); }
  void Complete() override { ++completed; }

  std::vector<Point> points;
  int completed = 0;
};

// Rows whose dry bulbs count up by a tenth, with a bad row now and then.
std::string Rows(int count, std::vector<std::int16_t>* expected) {
  std::string rows = "dry,wet\n";
  for (int i = 0; i < count; ++i) {
    if (i % 97 == 13) {
      rows += "20,25\n";  // wet above dry: refused, not a state
      continue;
    }
    const int dry = i % 601;
    rows += std::to_string(dry / 10) + "." + std::to_string(dry % 10) + ",0\n";
    expected->push_back(static_cast<std::int16_t>(dry));
  }
  return rows;
}

TEST(CsvStateSink, GetsEveryStateOnceInInputOrder) {
  std::vector<std::int16_t> expected;
  const std::string rows = Rows(5000, &expected);
  for (const unsigned jobs : {1u, 2u, 5u}) {
    for (const std::size_t blockBytes : {std::size_t{7}, std::size_t{4096}}) {
      Recorder sink;
      std::istringstream in(rows);
      std::ostringstream out, errors;
      CsvOptions options;
      options.jobs = jobs;
      options.blockBytes = blockBytes;
      options.sink = &sink;
      const int status = RunCsv(in, out, errors, options);
      EXPECT_EQ(status, 1);  // the refused rows
      ASSERT_EQ(sink.points.size(), expected.size()) << jobs << " jobs, " << blockBytes;
      for (std::size_t i = 0; i < expected.size(); ++i) {
        ASSERT_EQ(sink.points[i].dryPosition, expected[i]) << i << ", " << jobs << " jobs";
      }
      EXPECT_EQ(sink.completed, 1);
    }
  }
}

// A stream that takes the first bytes and then fails, as a closed pipe does.
class FailingBuffer : public std::streambuf {
 protected:
  std::streamsize xsputn(const char*, std::streamsize n) override {
    taken_ += n;
    return taken_ > 2000 ? 0 : n;
  }
  int overflow(int c) override { return taken_++ > 2000 ? traits_type::eof() : c; }

 private:
  std::streamsize taken_ = 0;
};

TEST(CsvStateSink, IsNotToldCompleteWhenTheOutputFails) {
  std::vector<std::int16_t> expected;
  const std::string rows = Rows(20000, &expected);
  for (const unsigned jobs : {1u, 3u}) {
    Recorder sink;
    std::istringstream in(rows);
    FailingBuffer failing;
    std::ostream out(&failing);
    std::ostringstream errors;
    CsvOptions options;
    options.jobs = jobs;
    options.blockBytes = 512;
    options.sink = &sink;
    EXPECT_EQ(RunCsv(in, out, errors, options), 1);
    EXPECT_EQ(sink.completed, 0) << jobs << " jobs";
    EXPECT_LT(sink.points.size(), expected.size());
  }
}

}  // namespace
}  // namespace aerimon::cli
