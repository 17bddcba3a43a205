// SPDX-License-Identifier: GPL-3.0-or-later
// A print service that takes connections but never answers (as a scheduler
// does that is stopped or hung) must neither freeze the window nor be taken
// for a missing printer: the user is told that it does not answer, within
// the limit, while the event loop goes on. Waits on it end when cancelled.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <thread>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "output/cups_spool.h"
#include "output/print_report.h"
#include "print_wait.h"
#include "qt_test_main.h"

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
        PrintReport("Aerimon - 免费软件", DisplayedTexts{}, QFont(), nullptr, done, limit);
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

}  // namespace
}  // namespace aerimon::output

int main(int argc, char** argv) {
  aerimon::test::KeepPrintersOutOfReach();
  return aerimon::test::RunQtTests(argc, argv);
}
