// SPDX-License-Identifier: GPL-3.0-or-later
// The previous-instance flag: who holds the lock, and what a dead instance
// leaves behind.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <vector>

#include "app/instance_channel.h"
#include "app/restore_request.h"

namespace aerimon::app {
namespace {

const QString kTitle = QStringLiteral("Aerimon - 免费软件");

class InstanceChannelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    place_ = ChannelPlaceIn(dir_.path(), QStringLiteral("test"));
  }

  std::unique_ptr<InstanceChannel> Start() {
    return std::make_unique<InstanceChannel>(
        place_, [this](const QString& title) { restored_.push_back(title); });
  }

  // A lock taken by another process that then died without a word, as
  // after kill -9.
  void LockInADeadProcess() {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      QLockFile lock(place_.lockFile);
      lock.setStaleLockTime(0);
      ::_exit(lock.tryLock(0) ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_TRUE(QFile::exists(place_.lockFile));
  }

  void WriteUnreadableLock(qint64 ageMs) {
    QFile lock(place_.lockFile);
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    lock.write("\n");
    lock.close();
    ASSERT_TRUE(lock.open(QIODevice::ReadWrite));
    ASSERT_TRUE(lock.setFileTime(QDateTime::currentDateTime().addMSecs(-ageMs),
                                 QFileDevice::FileModificationTime));
  }

  bool ServerAnswers() {
    if (!SendRestoreRequest(place_.serverName, kTitle, std::chrono::milliseconds(500))) return false;
    return QTest::qWaitFor([&] { return !restored_.empty(); }, 1000);
  }

  QTemporaryDir dir_;
  ChannelPlace place_;
  std::vector<QString> restored_;
};

TEST_F(InstanceChannelTest, TheFirstHoldsTheLockAndListens) {
  auto first = Start();
  EXPECT_FALSE(first->PreviousInstance());
  EXPECT_TRUE(ServerAnswers());
  EXPECT_EQ(restored_.front(), kTitle);
}

TEST_F(InstanceChannelTest, ALaterStartIsASecondInstance) {
  auto first = Start();
  ASSERT_FALSE(first->PreviousInstance());
  auto second = Start();
  EXPECT_TRUE(second->PreviousInstance());
  EXPECT_EQ(second->server(), nullptr);
  // The running instance keeps its channel.
  EXPECT_TRUE(ServerAnswers());
}

TEST_F(InstanceChannelTest, TheLockIsFreeOnceTheFirstHasEnded) {
  Start()->PreviousInstance();
  EXPECT_FALSE(Start()->PreviousInstance());
}

TEST_F(InstanceChannelTest, ALockOfAKilledInstanceDoesNotStopTheNextStart) {
  LockInADeadProcess();
  auto next = Start();
  EXPECT_FALSE(next->PreviousInstance());
  EXPECT_TRUE(ServerAnswers());
  // And the one after that finds the new lock holder.
  EXPECT_TRUE(Start()->PreviousInstance());
}

TEST_F(InstanceChannelTest, AnOldUnreadableLockIsTakenOver) {
  WriteUnreadableLock(/*ageMs=*/60'000);
  EXPECT_FALSE(Start()->PreviousInstance());
}

TEST_F(InstanceChannelTest, AFreshUnreadableLockIsLeftToTheStartWritingIt) {
  WriteUnreadableLock(/*ageMs=*/0);
  EXPECT_TRUE(Start()->PreviousInstance());
  EXPECT_TRUE(QFile::exists(place_.lockFile));
}

TEST_F(InstanceChannelTest, WithoutAPrivatePlaceTheProgramRunsAlone) {
  InstanceChannel alone(std::nullopt, [](const QString&) {});
  EXPECT_FALSE(alone.PreviousInstance());
  alone.SendRestore(kTitle);  // nothing to send to, nothing happens
}

TEST(SessionKey, OneKeyPerDesktopSessionSafeAsAFileName) {
  struct Case {
    const char* platform;
    const char* display;
    const char* key;
  } const cases[] = {
      {"xcb", ":0", "xcb-_0"},
      {"xcb", ":0.1", "xcb-_0"},
      {"xcb", ":10", "xcb-_10"},
      {"xcb", "localhost:10.0", "xcb-localhost_10"},
      {"xcb", "host.example:0.0", "xcb-host_example_0"},
      {"wayland", "wayland-0", "wayland-wayland-0"},
      {"offscreen", "", "offscreen-"},
      {"xcb", "../../etc/passwd", "xcb-______etc_passwd"},
      {"xcb", ":0/../../x", "xcb-_0_____"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.display);
    EXPECT_EQ(SessionKey(QString::fromUtf8(c.platform), QString::fromUtf8(c.display)),
              QString::fromUtf8(c.key));
  }
  EXPECT_EQ(SessionKey(QStringLiteral("xcb"), QString(500, QLatin1Char('a'))).size(), 64);
  EXPECT_NE(SessionKey(QStringLiteral("xcb"), QStringLiteral(":0")),
            SessionKey(QStringLiteral("xcb"), QStringLiteral(":1")));
}

TEST(ChannelPlace, LockAndSocketSitInTheFolder) {
  const ChannelPlace place = ChannelPlaceIn(QStringLiteral("/run/user/1000"), QStringLiteral("xcb-_0"));
  EXPECT_EQ(place.lockFile, QStringLiteral("/run/user/1000/aerimon-xcb-_0.lock"));
  EXPECT_EQ(place.serverName, QStringLiteral("/run/user/1000/aerimon-xcb-_0.socket"));
}

TEST(PrivateDirectory, OnlyAFolderOfThisUserAlone) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QByteArray path = QFile::encodeName(dir.path());
  struct Case {
    mode_t mode;
    bool isPrivate;
  } const cases[] = {{0700, true}, {0500, true}, {0750, false}, {0705, false}, {0777, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    ASSERT_EQ(::chmod(path.constData(), c.mode), 0);
    EXPECT_EQ(IsPrivateDirectory(dir.path()), c.isPrivate);
  }
  ::chmod(path.constData(), 0700);
  EXPECT_FALSE(IsPrivateDirectory(QString()));
  EXPECT_FALSE(IsPrivateDirectory(dir.filePath(QStringLiteral("missing"))));
  QFile file(dir.filePath(QStringLiteral("file")));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();
  QFile::setPermissions(file.fileName(), QFile::ReadOwner | QFile::WriteOwner);
  EXPECT_FALSE(IsPrivateDirectory(file.fileName()));
}

TEST(PrivateDirectory, TheDefaultPlaceIsInThePrivateRuntimeFolder) {
  QTemporaryDir runtime;
  ASSERT_TRUE(runtime.isValid());
  const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
  qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
  QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  const auto place = DefaultChannelPlace();
  qputenv("XDG_RUNTIME_DIR", saved);
  ASSERT_TRUE(place.has_value());
  EXPECT_TRUE(place->lockFile.startsWith(runtime.path() + QLatin1Char('/')));
  EXPECT_TRUE(place->serverName.startsWith(runtime.path() + QLatin1Char('/')));
}

}  // namespace
}  // namespace aerimon::app
