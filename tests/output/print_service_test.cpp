// SPDX-License-Identifier: GPL-3.0-or-later
// A print service that takes connections but never answers (as a scheduler
// does that is stopped or hung) must neither freeze the window nor be taken
// for a missing printer: the user is told that it does not answer, within
// the limit, while the event loop goes on. Waits on it end when cancelled.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdlib>
#include <string>
#include <chrono>
#include <thread>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "output/print/cups_spool.h"
#include "output/print/print_report.h"
#include "print_wait.h"
#include "support/qt_test_main.h"

namespace aerimon::output {
namespace {

using namespace std::chrono_literals;

// A socket that listens and is never read: connecting succeeds (the system
// queues the connection), every request stays unanswered. CUPS_SERVER
// points at it while the fixture lives.
class SilentScheduler {
 public:
  SilentScheduler() {
    path_ = folder_.filePath(QStringLiteral("cups.sock")).toLocal8Bit();
    fd_ = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path_.constData());
    listening_ = fd_ >= 0 &&
                 bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
                 listen(fd_, 16) == 0;
    saved_ = qgetenv("CUPS_SERVER");
    qputenv("CUPS_SERVER", path_);
  }
  ~SilentScheduler() {
    qputenv("CUPS_SERVER", saved_);
    if (fd_ >= 0) close(fd_);
  }
  bool listening() const { return listening_; }

 private:
  QTemporaryDir folder_;
  QByteArray path_;
  QByteArray saved_;
  int fd_ = -1;
  bool listening_ = false;
};

// A scheduler that answers the first request it gets, saying it has no
// default destination, and then stops answering: a scheduler that stops
// between the first question and the next, so that the job is left waiting
// inside the toolkit's print support, whose waits cannot be bounded.
class SchedulerThatStopsAfterOneAnswer {
 public:
  SchedulerThatStopsAfterOneAnswer() {
    path_ = folder_.filePath(QStringLiteral("cups.sock")).toLocal8Bit();
    listener_ = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path_.constData());
    listening_ = listener_ >= 0 &&
                 bind(listener_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
                 listen(listener_, 16) == 0;
    if (listening_) server_ = std::thread([this] { answerOnce(); });
    saved_ = qgetenv("CUPS_SERVER");
    qputenv("CUPS_SERVER", path_);
  }
  ~SchedulerThatStopsAfterOneAnswer() {
    stop_ = true;
    if (server_.joinable()) server_.join();
    qputenv("CUPS_SERVER", saved_);
    // Closing the socket ends every wait on it.
    if (connection_ >= 0) close(connection_);
    if (listener_ >= 0) close(listener_);
  }
  bool listening() const { return listening_; }
  bool answered() const { return answered_; }

 private:
  // Waits for `fd` to be readable, giving up when stopped.
  bool readable(int fd) {
    while (!stop_) {
      pollfd one{fd, POLLIN, 0};
      if (poll(&one, 1, 20) > 0) return true;
    }
    return false;
  }
  void answerOnce() {
    if (!readable(listener_)) return;
    connection_ = accept(listener_, nullptr, nullptr);
    if (connection_ < 0) return;
    // The request: HTTP headers, then an IPP message of Content-Length bytes.
    std::string request;
    char buffer[4096];
    std::size_t headerEnd = std::string::npos;
    std::size_t length = 0;
    while (headerEnd == std::string::npos || request.size() < headerEnd + 4 + length) {
      if (!readable(connection_)) return;
      const ssize_t got = read(connection_, buffer, sizeof buffer);
      if (got <= 0) return;
      request.append(buffer, static_cast<std::size_t>(got));
      if (headerEnd == std::string::npos) {
        headerEnd = request.find("\r\n\r\n");
        if (headerEnd == std::string::npos) continue;
        std::string headers = request.substr(0, headerEnd);
        std::transform(headers.begin(), headers.end(), headers.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        const std::size_t at = headers.find("content-length:");
        if (at != std::string::npos) length = std::strtoul(headers.c_str() + at + 15, nullptr, 10);
        if (headers.find("expect: 100-continue") != std::string::npos) {
          const std::string goOn = "HTTP/1.1 100 Continue\r\n\r\n";
          if (write(connection_, goOn.data(), goOn.size()) < 0) return;
        }
      }
    }
    const std::string ipp = request.substr(headerEnd + 4);
    if (ipp.size() < 8) return;
    // IPP 2.0, client-error-not-found, the request's id, the two attributes
    // every answer carries.
    std::string body("\x02\x00\x04\x06", 4);
    body += ipp.substr(4, 4);
    body += std::string("\x01\x47\x00\x12", 4) + "attributes-charset" +
            std::string("\x00\x05", 2) + "utf-8";
    body += std::string("\x48\x00\x1b", 3) + "attributes-natural-language" +
            std::string("\x00\x02", 2) + "en";
    body += '\x03';
    const std::string answer =
        "HTTP/1.1 200 OK\r\nContent-Type: application/ipp\r\nContent-Length: " +
        std::to_string(body.size()) + "\r\n\r\n" + body;
    if (write(connection_, answer.data(), answer.size()) == static_cast<ssize_t>(answer.size())) {
      answered_ = true;
    }
    // From here on nothing is read or answered.
  }

  QTemporaryDir folder_;
  QByteArray path_;
  QByteArray saved_;
  int listener_ = -1;
  int connection_ = -1;
  bool listening_ = false;
  std::atomic<bool> stop_{false};
  std::atomic<bool> answered_{false};
  std::thread server_;
};

enum class Service { Silent, Absent };

TEST(PrintReport, ASilentServiceIsReportedAsNotAnsweringWhileTheWindowGoesOn) {
  struct Case {
    const char* name;
    Service service;
    const char* says;
    const char* never;
  };
  const Case cases[] = {
      {"a service that never answers", Service::Silent, "The print service does not answer",
       "No default printer"},
      {"no service at all", Service::Absent, "No default printer", "does not answer"},
  };
  const auto limit = 1500ms;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::optional<SilentScheduler> silent;
    if (c.service == Service::Silent) {
      silent.emplace();
      ASSERT_TRUE(silent->listening());
    }
    for (int attempt = 1; attempt <= 2; ++attempt) {  // and the program goes on
      SCOPED_TRACE(attempt);
      const test::PrintEnd end = test::AwaitPrint([&](auto done) {
        PrintReport("Aerimon - 免费软件", DisplayedTexts(), QFont(), nullptr, done, limit);
      });
      ASSERT_TRUE(end.printed);
      EXPECT_FALSE(*end.printed);
      ASSERT_TRUE(end.message);
      const std::string text = end.message->text.toStdString();
      EXPECT_EQ(end.message->title, "Aerimon: nothing was printed");
      EXPECT_TRUE(end.message->text.contains(c.says)) << text;
      EXPECT_FALSE(end.message->text.contains(c.never)) << text;
      // The event loop kept running while the job waited for the service: a
      // window held up by the job would stall for the whole limit.
      EXPECT_LT(end.longestStallMs, limit.count() / 2);
      if (c.service == Service::Silent) {
        EXPECT_GE(end.tookMs, limit.count());
      }
    }
  }
}

TEST(SpoolPdfWithCups, GivesUpOnASilentServiceAtTheLimitOrWhenCancelled) {
  SilentScheduler silent;
  ASSERT_TRUE(silent.listening());
  struct Case {
    const char* name;
    bool cancel;
    const char* says;
  };
  const Case cases[] = {
      {"left to the limit", false, "The print service does not answer (no reply within 2 s)"},
      {"cancelled from another thread", true, "cancelled"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::atomic<bool> cancelled{false};
    std::thread canceller;
    if (c.cancel) {
      canceller = std::thread([&] {
        std::this_thread::sleep_for(200ms);
        cancelled.store(true);
      });
    }
    QElapsedTimer clock;
    clock.start();
    const QString why = SpoolPdfWithCups("office", "/nonexistent/report.pdf", "Aerimon",
                                         SchedulerWait{2000ms, &cancelled});
    const qint64 took = clock.elapsed();
    if (canceller.joinable()) canceller.join();
    EXPECT_TRUE(why.contains(c.says)) << why.toStdString();
    if (c.cancel) {
      EXPECT_LT(took, 1500);  // well before the limit
    } else {
      EXPECT_GE(took, 2000);
    }
  }
}

TEST(AskSchedulerForDefault, TellsASilentServiceFromAMissingOne) {
  EXPECT_EQ(AskSchedulerForDefault(SchedulerWait{500ms, nullptr}), SchedulerAnswer::NotReachable);
  SilentScheduler silent;
  ASSERT_TRUE(silent.listening());
  EXPECT_EQ(AskSchedulerForDefault(SchedulerWait{500ms, nullptr}), SchedulerAnswer::NoAnswer);
}

TEST(PrintReport, AJobLeftWaitingInTheToolkitIsGivenUpAndReportedAsNotAnswered) {
  SchedulerThatStopsAfterOneAnswer scheduler;
  ASSERT_TRUE(scheduler.listening());
  const auto limit = 1000ms;
  const test::PrintEnd end = test::AwaitPrint([&](auto done) {
    PrintReport("Aerimon - 免费软件", DisplayedTexts(), QFont(), nullptr, done, limit);
  });
  EXPECT_TRUE(scheduler.answered());
  ASSERT_TRUE(end.printed);
  EXPECT_FALSE(*end.printed);
  ASSERT_TRUE(end.message);
  const std::string text = end.message->text.toStdString();
  EXPECT_TRUE(end.message->text.contains("The print service does not answer")) << text;
  // Not before the window's own limit for a job it cannot bound: twice the
  // limit of one request.
  EXPECT_GE(end.tookMs, 2 * limit.count());
  EXPECT_LT(end.longestStallMs, limit.count() / 2);
}

}  // namespace
}  // namespace aerimon::output

int main(int argc, char** argv) {
  aerimon::test::KeepPrintersOutOfReach();
  return aerimon::test::RunQtTests(argc, argv);
}
