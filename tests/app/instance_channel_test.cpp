// SPDX-License-Identifier: GPL-3.0-or-later
// The previous-instance flag: who holds the lock, and what a dead instance
// leaves behind.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDateTime>
#include <QElapsedTimer>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include "app/instance_channel.h"
#include "app/restore_request.h"
#include "app/restore_server.h"

namespace aerimon::app {
namespace {

// Checks how a start decides whether another instance is running, from the lock file and from an
// answer on the socket, and where those two are placed. The channel cases build one or more
// InstanceChannel objects on the same place, ask PreviousInstance() of each, and use ServerAnswers
// to see whether a request still reaches a listener. The later cases check the session key, the
// file names and the choice of a private folder without a channel. Those that change the
// environment put it back before their first assertion on the result.
const QString kTitle = QStringLiteral("Aerimon - 免费软件");

// Several channels in one process play the parts of several program starts. They share place_ and
// restored_, so an entry in restored_ shows that a request arrived, not which channel took it.
class InstanceChannelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    place_ = ChannelPlaceIn(dir_.path(), QStringLiteral("test"));
  }

  // The caller owns the channel, and its lifetime is that of the simulated instance: dropping it
  // means the instance has ended.
  std::unique_ptr<InstanceChannel> Start() {
    return std::make_unique<InstanceChannel>(
        place_, [this](const QString& title) { restored_.push_back(title); });
  }

  // A lock taken by another process that then died without a word, as
  // after kill -9.
  void LockInADeadProcess() {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child leaves through _exit, which runs no destructors, so QLockFile does not remove its
    // file.
    if (child == 0) {
      QLockFile lock(place_.lockFile);
      lock.setStaleLockTime(0);
      ::_exit(lock.tryLock(0) ? 0 : 1);
    }
    int status = 0;
    // Waiting also reaps the child. Until then its process id would still exist and the lock could
    // seem to have a living holder.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_TRUE(QFile::exists(place_.lockFile));
  }

  void WriteUnreadableLock(qint64 ageMs) {
    QFile lock(place_.lockFile);
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    // A line end alone holds no process id, so the lock cannot be traced to a holder.
    lock.write("\n");
    lock.close();
    // Opened again because the write itself sets the modification time; the age has to be applied
    // after it, on an open file.
    ASSERT_TRUE(lock.open(QIODevice::ReadWrite));
    ASSERT_TRUE(lock.setFileTime(QDateTime::currentDateTime().addMSecs(-ageMs),
                                 QFileDevice::FileModificationTime));
  }

  // Passes as soon as restored_ holds anything, so a test that has already received a request must
  // clear it before asking again.
  bool ServerAnswers() {
    if (!SendRestoreRequest(place_.serverName, kTitle, std::chrono::milliseconds(500))) return false;
    // The listener lives in this process, so the event loop has to run before it can take the
    // request.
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
  // A second instance must not listen, or it would compete for the socket of the first.
  EXPECT_EQ(second->server(), nullptr);
  // The running instance keeps its channel.
  EXPECT_TRUE(ServerAnswers());
}

TEST_F(InstanceChannelTest, TheLockIsFreeOnceTheFirstHasEnded) {
  // The temporary channel is destroyed at the end of this statement, which ends the first instance
  // before the next line starts another.
  Start()->PreviousInstance();
  EXPECT_FALSE(Start()->PreviousInstance());
}

TEST_F(InstanceChannelTest, ALockOfAKilledInstanceDoesNotStopTheNextStart) {
  LockInADeadProcess();
  // Held in a variable so that it still has the lock when the last line starts one more instance.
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

// A lock that names no process says nothing about who holds it, and its
// time says nothing either (clocks jump): only an answer on the socket makes
// a start a second one. Without one, the start takes over in well under a
// second, whatever the lock's time.
TEST_F(InstanceChannelTest, AnUnreadableLockIsTakenOverWhenNobodyAnswersWhateverItsTime) {
  struct Case {
    const char* what;
    QByteArray content;
    qint64 ageMs;  // negative: written in the future
  } const cases[] = {
      {"empty, just written", "", 0},
      {"a line end, a minute old", "\n", 60'000},
      {"garbage, just written", "\xff\xfe not a lock", 0},
      {"empty, a day in the future", "", -86'400'000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    {
      QFile lock(place_.lockFile);
      ASSERT_TRUE(lock.open(QIODevice::WriteOnly | QIODevice::Truncate));
      lock.write(c.content);
      lock.close();
      ASSERT_TRUE(lock.open(QIODevice::ReadWrite));
      // Subtracting the age also handles the future: -86'400'000 ms becomes plus 86'400'000 ms,
      // one day ahead.
      ASSERT_TRUE(lock.setFileTime(QDateTime::currentDateTime().addMSecs(-c.ageMs),
                                   QFileDevice::FileModificationTime));
    }
    // Times only the start, not the preparation of the file, to hold the takeover to its limit.
    QElapsedTimer timer;
    timer.start();
    auto next = Start();
    EXPECT_FALSE(next->PreviousInstance());
    EXPECT_LT(timer.elapsed(), 1500);
    // Requests of the previous round are still in the list and would make ServerAnswers succeed at
    // once.
    restored_.clear();
    EXPECT_TRUE(ServerAnswers());
    EXPECT_TRUE(Start()->PreviousInstance()) << "the next start finds the new lock holder";
  }
}

TEST_F(InstanceChannelTest, AnUnreadableLockWhoseInstanceAnswersIsASecondStart) {
  WriteUnreadableLock(/*ageMs=*/0);
  // A bare server without a lock of its own: the answer on the socket is the one sign that an
  // instance is running.
  RestoreServer running([this](const QString& title) { restored_.push_back(title); });
  ASSERT_EQ(running.Listen(place_.serverName), RestoreServer::ListenResult::Listening);
  EXPECT_TRUE(Start()->PreviousInstance());
  EXPECT_TRUE(ServerAnswers()) << "its socket is left to it";
}

// A lock that cannot be created or written (a full or read-only folder, or
// something else in its place): the socket decides, a live one is never
// replaced, and starts in a row all find the first.
TEST_F(InstanceChannelTest, ALockThatCannotBeWrittenStillFindsTheRunningInstance) {
  struct Case {
    const char* what;
    // Changes the place or the disk so that the lock file cannot be created: one points into a
    // folder that is never made, the other puts a directory at the lock's own path.
    std::function<void(ChannelPlace&)> spoil;
  } const cases[] = {
      {"its folder is missing",
       [&](ChannelPlace& place) { place.lockFile = dir_.filePath(QStringLiteral("gone/test.lock")); }},
      {"a folder stands in its place",
       [&](ChannelPlace& place) { ASSERT_TRUE(QDir().mkpath(place.lockFile)); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new folder for each round keeps the directory or socket of one case out of the next.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    place_ = ChannelPlaceIn(dir.path(), QStringLiteral("test"));
    c.spoil(place_);
    auto first = Start();
    ASSERT_FALSE(first->PreviousInstance());
    ASSERT_NE(first->server(), nullptr);
    // Nine later starts, each ended before the next begins. Neither their starting nor their
    // ending may take the first instance's socket away, which the request after the loop confirms.
    for (int start = 2; start <= 10; ++start) {
      SCOPED_TRACE(start);
      auto later = Start();
      EXPECT_TRUE(later->PreviousInstance());
      EXPECT_EQ(later->server(), nullptr);
    }
    restored_.clear();
    EXPECT_TRUE(ServerAnswers()) << "the first instance's socket is still its own";
  }
}

TEST_F(InstanceChannelTest, WithoutAPrivatePlaceTheProgramRunsAlone) {
  InstanceChannel alone(std::nullopt, [](const QString&) {});
  EXPECT_FALSE(alone.PreviousInstance());
  alone.SendRestore(kTitle);  // nothing to send to, nothing happens
}

// Colons, dots and slashes become underscores, and after a colon the part from the last dot on is
// dropped as the screen number. So "localhost:10.0" loses ".0" and gives "localhost_10", while
// ":0/../../x" is cut to ":0/../." and gives "_0_____". Without a colon nothing is cut, as in
// "../../etc/passwd".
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
      // One local display, however it is spelt.
      {"xcb", ":77", "xcb-_77"},
      {"xcb", ":77.0", "xcb-_77"},
      {"xcb", "unix:77", "xcb-_77"},
      {"xcb", "unix:77.0", "xcb-_77"},
      {"xcb", "unix:77.1", "xcb-_77"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.display);
    EXPECT_EQ(SessionKey(QString::fromUtf8(c.platform), QString::fromUtf8(c.display)),
              QString::fromUtf8(c.key));
  }
  // The limit of 64 covers the whole key, prefix included, so a long display name cannot make the
  // file name too long.
  EXPECT_EQ(SessionKey(QStringLiteral("xcb"), QString(500, QLatin1Char('a'))).size(), 64);
  // Two displays are two sessions; equal keys would make a start on one hand over to the other.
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
    // 0500 still counts as private, since the owner's write permission is not asked for. 0750 and
    // 0705 test the group's and the others' bits separately.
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
  // Gives the file owner-only permissions, so that it is refused for not being a folder and not
  // for its mode.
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
  // Put back before the first ASSERT, which would leave the function on failure and pass the
  // changed variable on to later tests.
  qputenv("XDG_RUNTIME_DIR", saved);
  ASSERT_TRUE(place.has_value());
  EXPECT_TRUE(place->lockFile.startsWith(runtime.path() + QLatin1Char('/')));
  EXPECT_TRUE(place->serverName.startsWith(runtime.path() + QLatin1Char('/')));
}

// A runtime folder of another user (what another local user can make in
// the shared temporary folder before this user's first start) is never
// used; the lock and socket go into a private folder of the user's own
// cache folder, and standard error says so once.
TEST(PrivateDirectory, ARuntimeFolderOfAnotherUserGivesWayToAPrivateOne) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to give a folder to another user";
  QTemporaryDir temp, cache;
  ASSERT_TRUE(temp.isValid() && cache.isValid());
  // Qt's own fallback runtime folder is named "runtime-" plus the user name in the temporary
  // folder, and this test runs as root.
  const QString theirs = temp.filePath(QStringLiteral("runtime-root"));
  ASSERT_TRUE(QDir().mkpath(theirs));
  // With mode 0700 the permissions are in order, so the owner is the one thing that can rule the
  // folder out.
  ASSERT_EQ(::chmod(QFile::encodeName(theirs).constData(), 0700), 0);
  ASSERT_EQ(::chown(QFile::encodeName(theirs).constData(), 65534, 65534), 0);  // nobody

  struct Case {
    const char* what;
    bool runtimeSet;  // XDG_RUNTIME_DIR names the folder; else unset, Qt's own in TMPDIR
  } const cases[] = {{"XDG_RUNTIME_DIR unset", false}, {"XDG_RUNTIME_DIR set", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const QByteArray savedRuntime = qgetenv("XDG_RUNTIME_DIR"), savedTmp = qgetenv("TMPDIR"),
                     savedCache = qgetenv("XDG_CACHE_HOME");
    if (c.runtimeSet) {
      qputenv("XDG_RUNTIME_DIR", QFile::encodeName(theirs));
    } else {
      qunsetenv("XDG_RUNTIME_DIR");
    }
    qputenv("TMPDIR", QFile::encodeName(temp.path()));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(cache.path()));

    // Text still buffered from earlier would otherwise end up in the captured file.
    std::fflush(stderr);
    // Redirecting the descriptor, and not a stream object, catches output whichever library writes
    // it.
    const int savedStderr = ::dup(2);
    QTemporaryFile said;
    ASSERT_TRUE(said.open());
    ::dup2(said.handle(), 2);
    const auto place = DefaultChannelPlace();
    // Flushed while descriptor 2 still points to the file, so that buffered messages are captured
    // too.
    std::fflush(stderr);
    ::dup2(savedStderr, 2);
    ::close(savedStderr);

    qputenv("XDG_RUNTIME_DIR", savedRuntime);
    qputenv("TMPDIR", savedTmp);
    qputenv("XDG_CACHE_HOME", savedCache);

    ASSERT_TRUE(place.has_value());
    const QString folder = cache.filePath(QStringLiteral("aerimon"));
    EXPECT_TRUE(place->lockFile.startsWith(folder + QLatin1Char('/'))) << place->lockFile.toStdString();
    EXPECT_TRUE(place->serverName.startsWith(folder + QLatin1Char('/')));
    EXPECT_TRUE(IsPrivateDirectory(folder));
    // The duplicated descriptor shares its offset with this file, so after the messages it stands
    // at their end.
    said.seek(0);
    const QList<QByteArray> lines = said.readAll().split('\n');
    // Counts lines by prefix, because Qt may print warnings of its own about the runtime folder.
    const auto ours = std::count_if(lines.begin(), lines.end(),
                                    [](const QByteArray& line) { return line.startsWith("aerimon:"); });
    EXPECT_EQ(ours, 1) << "said once";
  }
}

}  // namespace
}  // namespace aerimon::app
