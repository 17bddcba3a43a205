// SPDX-License-Identifier: GPL-3.0-or-later
// The running instance's end of the channel against peers that are not a
// second start: wrong bytes, too many bytes, too slow, too many at once.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <sys/un.h>
#include <signal.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include "app/instance_channel.h"
#include "app/restore_request.h"
#include "app/restore_server.h"

namespace aerimon::app {
namespace {

using namespace std::chrono_literals;

const QString kTitle = QStringLiteral("Aerimon - 免费软件");

class RestoreServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    name_ = dir_.filePath(QStringLiteral("test.socket"));
  }

  void StartServer(RestoreServer::Limits limits = {}) {
    server_ = std::make_unique<RestoreServer>(
        [this](const QString& title) { restored_.push_back(title); }, limits);
    ASSERT_EQ(server_->Listen(name_), RestoreServer::ListenResult::Listening);
  }

  std::unique_ptr<QLocalSocket> Connect() {
    auto socket = std::make_unique<QLocalSocket>();
    socket->connectToServer(name_);
    EXPECT_TRUE(socket->waitForConnected(1000));
    return socket;
  }

  // Sends `bytes` and waits for the server to close the connection.
  bool SentAndClosedByServer(const QByteArray& bytes, int waitMs = 1000) {
    auto socket = Connect();
    socket->write(bytes);
    socket->flush();
    return QTest::qWaitFor([&] { return socket->state() == QLocalSocket::UnconnectedState; }, waitMs);
  }

  bool RestoredOnce(int waitMs = 1000) {
    return QTest::qWaitFor([&] { return restored_.size() == 1; }, waitMs) &&
           restored_.front() == kTitle;
  }

  QTemporaryDir dir_;
  QString name_;
  std::unique_ptr<RestoreServer> server_;
  std::vector<QString> restored_;
};

TEST_F(RestoreServerTest, ARequestRestoresOnceAndIsClosed) {
  StartServer();
  EXPECT_TRUE(SentAndClosedByServer(RestoreRequest(kTitle)));
  EXPECT_TRUE(RestoredOnce());
}

TEST_F(RestoreServerTest, OtherBytesAreDroppedWithoutAnAction) {
  StartServer();
  struct Case {
    const char* what;
    QByteArray bytes;
  } const cases[] = {
      {"garbage", "GET / HTTP/1.0\r\n\r\n"},
      {"binary", QByteArray("\0\1\2\3\xff", 5)},
      {"request and more", RestoreRequest(kTitle) + "rm -rf /\n"},
      {"a long title", "aerimon-restore\n" + QByteArray(4096, 'a') + "\n"},
      {"a megabyte", QByteArray(1 << 20, 'x')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_TRUE(SentAndClosedByServer(c.bytes));
  }
  QTest::qWait(50);
  EXPECT_TRUE(restored_.empty());
  EXPECT_EQ(server_->openConnections(), 0);
}

TEST_F(RestoreServerTest, ASlowPeerIsClosedAndDoesNotHoldUpOthers) {
  StartServer({/*requestTimeoutMs=*/300, /*maxOpenConnections=*/32});
  auto silent = Connect();
  auto partial = Connect();
  partial->write("aerimon-rest");
  partial->flush();

  QElapsedTimer served;
  served.start();
  EXPECT_TRUE(SentAndClosedByServer(RestoreRequest(kTitle)));
  EXPECT_TRUE(RestoredOnce());
  EXPECT_LT(served.elapsed(), 250) << "a valid request waited behind the slow peers";

  for (QLocalSocket* slow : {silent.get(), partial.get()}) {
    EXPECT_TRUE(QTest::qWaitFor([&] { return slow->state() == QLocalSocket::UnconnectedState; }, 2000));
  }
  EXPECT_EQ(restored_.size(), 1u);
}

TEST_F(RestoreServerTest, AFloodOfConnectionsLeavesItResponsive) {
  constexpr int kMaxOpen = 32;
  StartServer({/*requestTimeoutMs=*/1000, kMaxOpen});

  // The event loop must keep turning while the flood is served.
  QElapsedTimer clock;
  clock.start();
  qint64 longestGap = 0, last = 0;
  QTimer ticker;
  QObject::connect(&ticker, &QTimer::timeout, [&] {
    longestGap = std::max(longestGap, clock.elapsed() - last);
    last = clock.elapsed();
  });
  ticker.start(5);

  std::vector<std::unique_ptr<QLocalSocket>> flood;
  for (int i = 0; i < 200; ++i) {
    auto socket = std::make_unique<QLocalSocket>();
    socket->connectToServer(name_);
    if (i % 2 == 0) socket->write(QByteArray(64, static_cast<char>(i)));
    flood.push_back(std::move(socket));
  }
  QTest::qWait(300);
  EXPECT_LE(server_->openConnections(), kMaxOpen);
  EXPECT_TRUE(restored_.empty());

  for (auto& socket : flood) socket->abort();
  flood.clear();
  EXPECT_TRUE(QTest::qWaitFor([&] { return server_->openConnections() == 0; }, 3000));
  EXPECT_TRUE(SentAndClosedByServer(RestoreRequest(kTitle)));
  EXPECT_TRUE(RestoredOnce());
  EXPECT_LT(longestGap, 200) << "the event loop stalled";
}

// Peers that open connections and send nothing (another process of the
// same user, say) can take every place; a second start's request still gets
// through, and the oldest idle peer makes way for it.
TEST_F(RestoreServerTest, PeersHoldingEveryPlaceDoNotShutOutASecondStart) {
  constexpr int kMaxOpen = 32;
  StartServer({/*requestTimeoutMs=*/60'000, kMaxOpen});
  std::vector<std::unique_ptr<QLocalSocket>> idle;
  for (int i = 0; i < kMaxOpen; ++i) idle.push_back(Connect());
  ASSERT_TRUE(QTest::qWaitFor([&] { return server_->openConnections() == kMaxOpen; }, 2000));

  for (int request = 1; request <= 3; ++request) {
    SCOPED_TRACE(request);
    // From a thread, as a second start is another process: it must not
    // need this event loop to get its bytes out.
    bool sent = false;
    std::thread second([&] { sent = SendRestoreRequest(name_, kTitle, 700ms); });
    EXPECT_TRUE(QTest::qWaitFor([&] { return restored_.size() == static_cast<size_t>(request); }, 2000));
    second.join();
    EXPECT_TRUE(sent);
    EXPECT_LE(server_->openConnections(), kMaxOpen);
  }
  EXPECT_EQ(restored_, std::vector<QString>(3, kTitle));
  EXPECT_TRUE(QTest::qWaitFor([&] { return idle.front()->state() == QLocalSocket::UnconnectedState; }, 1000))
      << "the oldest idle peer made way";
  EXPECT_EQ(idle.back()->state(), QLocalSocket::ConnectedState) << "the newest idle peer is kept";
}

// Another process takes every place and opens a new connection the moment
// one of its own is closed. A second start that is slow to write its
// request (a loaded machine) must not be pushed out by that churn: each of
// the holder's new connections pushes out one of the holder's own.
TEST_F(RestoreServerTest, AProcessReconnectingAtOncePushesOutOnlyItsOwnConnections) {
  constexpr int kMaxOpen = 32;
  StartServer({/*requestTimeoutMs=*/60'000, kMaxOpen});
  const QByteArray path = QFile::encodeName(name_);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  ASSERT_LT(static_cast<size_t>(path.size()), sizeof address.sun_path);
  std::memcpy(address.sun_path, path.constData(), path.size());
  const auto connectRaw = [&address] {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd >= 0 && ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
      ::close(fd);
      return -1;
    }
    return fd;
  };

  const pid_t holder = ::fork();
  ASSERT_GE(holder, 0);
  if (holder == 0) {  // only system calls from here on, and _exit
    std::vector<pollfd> held;
    for (int i = 0; i < kMaxOpen; ++i) held.push_back({connectRaw(), POLLIN, 0});
    for (int round = 0; round < 20'000; ++round) {  // at most about 10 s
      if (::poll(held.data(), held.size(), 0) < 0) break;
      for (pollfd& p : held) {
        char byte;
        if (p.revents != 0 && ::read(p.fd, &byte, 1) <= 0) {
          ::close(p.fd);
          p.fd = connectRaw();
        }
        p.revents = 0;
      }
      ::usleep(500);
    }
    ::_exit(0);
  }
  ASSERT_TRUE(QTest::qWaitFor([&] { return server_->openConnections() == kMaxOpen; }, 3000));

  const int slow = connectRaw();
  ASSERT_GE(slow, 0);
  {  // the holder's churn runs meanwhile, served without pauses
    QEventLoop loop;
    QTimer::singleShot(300, &loop, &QEventLoop::quit);
    loop.exec();
  }
  const QByteArray request = RestoreRequest(kTitle);
  const bool written =
      ::send(slow, request.constData(), request.size(), MSG_NOSIGNAL) == request.size();
  EXPECT_TRUE(written);
  EXPECT_TRUE(RestoredOnce(2000)) << "the slow second start was pushed out";
  EXPECT_LE(server_->openConnections(), kMaxOpen);

  ::close(slow);
  ::kill(holder, SIGKILL);
  ::waitpid(holder, nullptr, 0);
}

// A second server for the same name (an instance that could not take the
// lock) leaves a live server's socket alone.
TEST_F(RestoreServerTest, ASocketALiveServerAnswersOnIsNeverReplaced) {
  StartServer();
  std::vector<QString> secondRestored;
  RestoreServer second([&](const QString& title) { secondRestored.push_back(title); });
  EXPECT_EQ(second.Listen(name_), RestoreServer::ListenResult::AnotherListening);
  EXPECT_TRUE(SentAndClosedByServer(RestoreRequest(kTitle)));
  EXPECT_TRUE(RestoredOnce());
  EXPECT_TRUE(secondRestored.empty());
}

TEST_F(RestoreServerTest, ASocketLeftBehindIsReplaced) {
  // What a killed instance leaves: a bound socket file that nobody listens on.
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(fd, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const QByteArray path = QFile::encodeName(name_);
  ASSERT_LT(static_cast<size_t>(path.size()), sizeof address.sun_path);
  std::memcpy(address.sun_path, path.constData(), path.size());
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ::close(fd);
  ASSERT_TRUE(QFileInfo::exists(name_));

  StartServer();
  EXPECT_TRUE(SentAndClosedByServer(RestoreRequest(kTitle)));
  EXPECT_TRUE(RestoredOnce());
}

TEST_F(RestoreServerTest, TheSocketIsTheUsersOnly) {
  StartServer();
  const QFileInfo socket(name_);
  ASSERT_TRUE(socket.exists());
  EXPECT_EQ(socket.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                    QFile::ReadOther | QFile::WriteOther | QFile::ExeOther),
            QFile::Permissions());
}

TEST_F(RestoreServerTest, TheSecondStartRetriesWhileTheSocketOpens) {
  // The lock holder opens its socket a moment after taking the lock.
  bool sent = false;
  std::thread second([&] { sent = SendRestoreRequest(name_, kTitle, 700ms); });
  QTest::qWait(200);
  StartServer();
  EXPECT_TRUE(RestoredOnce(2000));
  second.join();
  EXPECT_TRUE(sent);
}

TEST_F(RestoreServerTest, TheSecondStartGivesUpInTimeWithNobodyListening) {
  QElapsedTimer timer;
  timer.start();
  EXPECT_FALSE(SendRestoreRequest(name_, kTitle, 700ms));
  EXPECT_LT(timer.elapsed(), 900);
}

TEST_F(RestoreServerTest, TheSecondStartGivesUpInTimeWithAServerThatNeverReads) {
  // A listening socket nobody accepts from: the connection completes in the
  // kernel, the request is written into its buffer, and the start ends.
  QLocalServer stuck;
  ASSERT_TRUE(stuck.listen(name_));
  QElapsedTimer timer;
  timer.start();
  SendRestoreRequest(name_, kTitle, 700ms);
  EXPECT_LT(timer.elapsed(), 900);
}

}  // namespace
}  // namespace aerimon::app
