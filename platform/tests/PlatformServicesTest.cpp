/*
 * These tests cover scripted dialogs, window messages, file names found whatever their case, the
 * XDG folders and the guard that lets one copy of the program hold a name. Several guards in one
 * process play the parts of separate copies and meet over a local socket. Because the holder lives
 * on the test's own thread, a focus request arrives only while the test runs the event loop. The
 * socket's place follows from XDG_RUNTIME_DIR, so tests that change that variable do so before
 * they ask for a path or build a guard.
 */
#include "platform/Dialogs.h"
#include "platform/FileNameResolver.h"
#include "platform/Messages.h"
#include "platform/SingleInstance.h"
#include "platform/SpecialFolders.h"
#include "testing/TestSupport.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <functional>

using namespace Platform;

namespace {

TEST(ScriptedDialogs, AnswersFromTheQueueThenWithDefaults)
{
    // The first two calls use up the queue. The third finds it empty and no default set, so it
    // takes the first button, dbYes. The fourth has a DefaultButton, which goes before the first
    // button.
    TScriptedDialogs dialogs({dbNo, dbYes});
    TDialogRequest question;
    question.Buttons = dbYes | dbNo;
    EXPECT_EQ(dialogs.Show(question), dbNo);
    EXPECT_EQ(dialogs.Show(question), dbYes);
    EXPECT_EQ(dialogs.Show(question), dbYes) << "the first button when the queue is empty";
    question.DefaultButton = dbNo;
    EXPECT_EQ(dialogs.Show(question), dbNo);
    // Shown keeps the requests answered from the queue as well as those answered by default, hence
    // four.
    EXPECT_EQ(dialogs.Shown().size(), 4);
}

TEST(DialogTitles, TheProgramsNameAndTheKind)
{
    // A caption that is empty or just spaces gives way to the word for the dialog's type. Custom
    // has no such word, so the program's name stands alone. A caption that already carries the
    // program's name is not given it twice.
    const struct {
        const char *caption;
        TDialogType type;
        const char *title;
    } cases[] = {
        {"Save Failed", TDialogType::Error, "Valdrune - Save Failed"},
        {"", TDialogType::Error, "Valdrune - Error"},
        {"", TDialogType::Confirmation, "Valdrune - Confirm"},
        {"  ", TDialogType::Warning, "Valdrune - Warning"},
        {"Valdrune Setup", TDialogType::Information, "Valdrune Setup"},
        {"", TDialogType::Custom, "Valdrune"},
    };
    for (const auto &c : cases) {
        TDialogRequest request;
        request.Caption = c.caption;
        request.Type = c.type;
        EXPECT_EQ(DialogTitle("Valdrune", request), c.title) << c.caption;
    }
}

TEST(ScriptedDialogs, ScriptsAndTheInstalledService)
{
    // Names are read without regard to case or surrounding spaces, and an unknown one is dropped:
    // of the four entries "bogus" falls out and three stay pending.
    auto scripted = TScriptedDialogs::FromScript("yes, Cancel,bogus,OK");
    EXPECT_EQ(scripted->Pending(), 3);
    EXPECT_EQ(ButtonFromName("NoToAll"), dbNoToAll);
    EXPECT_EQ(ButtonName(dbRetry), "Retry");
    {
        // The scope object installs its scripted service for the length of this block. Once it
        // ends, the installed service is null again, which the check after the block relies on.
        TScopedScriptedDialogs scoped({dbCancel});
        EXPECT_EQ(InstalledDialogService(), &*scoped);
        TDialogRequest r;
        r.Buttons = dbOK | dbCancel;
        EXPECT_EQ(Dialogs().Show(r), dbCancel);
    }
    EXPECT_EQ(InstalledDialogService(), nullptr);
    TDialogRequest r;
    EXPECT_EQ(Dialogs().Show(r), dbOK) << "without a service nothing blocks";
}

// A target that records the messages it gets in order. It stores the sum of the two parameters as
// the result, so a test can see that the sender gets back what the handler computed.
class TCounter : public QObject {
public:
    QList<uint32_t> seen;
    bool event(QEvent *e) override
    {
        // The type is tested before the cast because QObject receives other events through the
        // same method. Those go on to the base class.
        if (e->type() != TMessageEvent::MessageType())
            return QObject::event(e);
        auto *m = static_cast<TMessageEvent *>(e);
        seen << m->Msg;
        m->Result = intptr_t(m->WParam + m->LParam);
        return true;
    }
};

TEST(Messages, SendIsImmediatePostIsQueued)
{
    TCounter target;
    bool delivered = false;
    // The handler runs inside the call, so its result, 2 + 3 = 5, is there when the call returns.
    EXPECT_EQ(SendWindowMessage(&target, WM_APP + 1, 2, 3, &delivered), 5);
    EXPECT_TRUE(delivered);
    EXPECT_TRUE(PostWindowMessage(&target, WM_APP + 2, 0, 0));
    // The posted message is still in the queue here: only the sent one has been seen.
    // ProcessPendingMessages then delivers it, and the order of the two is kept.
    EXPECT_EQ(target.seen.size(), 1);
    ProcessPendingMessages();
    EXPECT_EQ(target.seen, (QList<uint32_t>{WM_APP + 1, WM_APP + 2}));
    // With no target, posting reports false at once, while sending reports through the delivered
    // flag. The flag still holds true from the first send, so the call must write false into it.
    EXPECT_FALSE(PostWindowMessage(nullptr, WM_APP, 0, 0));
    SendWindowMessage(nullptr, WM_APP, 0, 0, &delivered);
    EXPECT_FALSE(delivered);
}

// A folder whose names fill several reads of the directory: the name is found
// wherever it stands, and of two that differ only in case the smaller is taken.
TEST(FileNameResolver, FindsANameInAFolderOfManyNames)
{
    const QString dir = KyvTest::ScratchDir("resolve-many");
    QDir().mkpath(dir + "/Notes");
    // The numbers are padded to four digits and run from 0000 to 0599. The look-up of 0599 must
    // therefore succeed and that of 0600 must fail, although they differ from other names in a few
    // digits.
    for (int i = 0; i < 600; ++i)
        KyvTest::WriteAll(dir + QStringLiteral("/Notes/Note set number %1 of the library.Dat").arg(i, 4, 10, QLatin1Char('0')), "x");
    KyvTest::WriteAll(dir + "/Notes/ZZ LAST.DAT", "x");
    KyvTest::WriteAll(dir + "/Notes/zz last.dat", "x");
    EXPECT_EQ(FindNameInFolder(dir + "/Notes", "note set number 0599 of the library.dat"),
              "Note set number 0599 of the library.Dat");
    // Neither spelling equals the one asked for, so order decides: "Z" has a lower code than "z",
    // and ZZ LAST.DAT is taken.
    EXPECT_EQ(FindNameInFolder(dir + "/Notes", "Zz Last.Dat"), "ZZ LAST.DAT");
    EXPECT_EQ(FindNameInFolder(dir + "/Notes", "Note set number 0600 of the library.Dat"), "");
    EXPECT_EQ(FindNameInFolder(dir + "/Missing", "x.Dat"), "");
    // Every name once, without the folder itself and its parent.
    QStringList names;
    EXPECT_TRUE(ForEachNameInFolder(dir + "/Notes", [&](const char *name) { names << QFile::decodeName(name); }));
    // The 600 numbered files and the two spellings of the last name make 602. Comparing the size
    // of the set as well shows that no name was reported twice in place of another.
    EXPECT_EQ(names.size(), 602);
    EXPECT_EQ(QSet<QString>(names.begin(), names.end()).size(), 602);
    EXPECT_FALSE(names.contains(".") || names.contains(".."));
    EXPECT_TRUE(names.contains("zz last.dat"));
    // A folder that cannot be read is told by the return value, since the callback simply never
    // runs.
    EXPECT_FALSE(ForEachNameInFolder(dir + "/Missing", [](const char *) {}));
}

TEST(FileNameResolver, FindsNamesWhateverTheirCase)
{
    const QString dir = KyvTest::ScratchDir("resolve");
    // The folders are in mixed case, so a path can be wrong in its folder parts as well as in the
    // file name. ResolveFileName has to correct each part against the real folder before it can
    // look up the next.
    QDir().mkpath(dir + "/KJV/Sub");
    KyvTest::WriteAll(dir + "/KJV/VERSION.DAT", "x");
    KyvTest::WriteAll(dir + "/KJV/Sub/bible.ctl", "x");
    EXPECT_EQ(FindNameInFolder(dir + "/KJV", "Version.Dat"), "VERSION.DAT");
    EXPECT_EQ(FindNameInFolder(dir + "/KJV", "Missing.Dat"), "");
    EXPECT_EQ(ResolveFileName(dir + "/kjv/version.dat"), dir + "/KJV/VERSION.DAT");
    EXPECT_EQ(ResolveFileName(dir + "/kjv/sub/Bible.Ctl"), dir + "/KJV/Sub/bible.ctl");
    EXPECT_EQ(ResolveFileName(dir + "/kjv/nothing/x"), dir + "/kjv/nothing/x") << "unchanged without a match";
    // For a file about to be made, the folder is corrected and the new name is kept as written.
    // ResolveFileName would hand back the whole path unchanged here, still with the small kjv.
    EXPECT_EQ(ResolvePathInFolder(dir + "/kjv", "New.Dat"), dir + "/KJV/New.Dat");
    // Folders that exist as written, with the name under them in another case
    // or missing: the same path as a look-up from the root gives.
    EXPECT_EQ(ResolveFileName(dir + "/KJV/version.dat"), dir + "/KJV/VERSION.DAT");
    EXPECT_EQ(ResolveFileName(dir + "/KJV/SUB/Bible.Ctl"), dir + "/KJV/Sub/bible.ctl");
    // The ".." stays in the result. The part before it is already right and the part after it is
    // corrected on its own.
    EXPECT_EQ(ResolveFileName(dir + "/KJV/../kjv/version.dat"), dir + "/KJV/../KJV/VERSION.DAT");
    EXPECT_EQ(ResolveFileName(dir + "//KJV/Missing.Dat"), dir + "//KJV/Missing.Dat") << "unchanged without a match";
    // A doubled slash disappears when the path is rebuilt from a match, but stays when nothing
    // matches, because the caller's text is then returned as it came.
    EXPECT_EQ(ResolveFileName(dir + "//KJV/version.dat"), dir + "/KJV/VERSION.DAT");
    EXPECT_EQ(ResolveFileName(dir + "/KJV/Sub/Missing.Dat"), dir + "/KJV/Sub/Missing.Dat") << "unchanged without a match";
    // The trailing slash is kept, so a caller that appends a file name still gets a valid path.
    EXPECT_EQ(ResolveFileName(dir + "/KJV/sub/"), dir + "/KJV/Sub/");
}

TEST(FileNameResolver, ExactMatchWinsThenOrdinalOrder)
{
    const QString dir = KyvTest::ScratchDir("resolve2");
    KyvTest::WriteAll(dir + "/text.dat", "a");
    KyvTest::WriteAll(dir + "/Text.Dat", "b");
    KyvTest::WriteAll(dir + "/TEXT.DAT", "c");
    // TEXT.DAT comes first in code order, yet the exact spelling wins. With tExt.dAt there is no
    // exact one, and capitals sort before small letters, so TEXT.DAT is chosen.
    EXPECT_EQ(FindNameInFolder(dir, "Text.Dat"), "Text.Dat");
    EXPECT_EQ(FindNameInFolder(dir, "tExt.dAt"), "TEXT.DAT");
}

TEST(SpecialFolders, FollowXdgVariables)
{
    const QString home = KyvTest::ScratchDir("xdg");
    // Environment variables belong to the whole process, so both are unset again below before the
    // folders that need no override are asked for.
    qputenv("XDG_DATA_HOME", (home + "/data").toUtf8());
    qputenv("XDG_CONFIG_DIRS", "/etc/one:/etc/two");
    EXPECT_EQ(SpecialFolders::DataHomeFolder(), home + "/data");
    EXPECT_EQ(SpecialFolders::UserDataFolder(), home + "/data/Valdrune");
    // The variable holds a list separated by colons, and the first entry is used.
    EXPECT_EQ(SpecialFolders::SystemFolder(), "/etc/one");
    qunsetenv("XDG_DATA_HOME");
    qunsetenv("XDG_CONFIG_DIRS");
    EXPECT_FALSE(SpecialFolders::DocumentsFolder().isEmpty());
    EXPECT_EQ(SpecialFolders::PrimaryLanguageIdOfLocale("fr_CA.UTF-8"), 12);
}

TEST(SingleInstance, OneHolderPerNameAndTheBroadcastReachesIt)
{
    // The process id in the name keeps two test runs at the same time from holding each other's
    // name.
    const QString name = "Valdrune_test_" + QString::number(QCoreApplication::applicationPid());
    TSingleInstance first(name);
    TSingleInstance second(name);
    TSingleInstance elsewhere(name + "_other");
    // Building a guard claims nothing: first already exists, yet the name is still free until its
    // Claim.
    EXPECT_FALSE(second.IsHeldByOther());
    ASSERT_EQ(first.Claim(), TSingleInstance::TClaim::Claimed);
    EXPECT_TRUE(second.IsHeldByOther());
    EXPECT_EQ(second.Claim(), TSingleInstance::TClaim::HeldByOther);
    EXPECT_FALSE(elsewhere.IsHeldByOther());
    EXPECT_EQ(elsewhere.Claim(), TSingleInstance::TClaim::Claimed);

    int focus = 0;
    int elsewhereFocus = 0;
    QObject::connect(&first, &TSingleInstance::FocusRequested, [&] { ++focus; });
    QObject::connect(&elsewhere, &TSingleInstance::FocusRequested, [&] { ++elsewhereFocus; });
    EXPECT_TRUE(second.BroadcastFocus());
    // The request travels over a socket and is handled in this same thread, so the loop must
    // process events. The deadline turns a lost request into a failed check instead of an endless
    // wait.
    QDeadlineTimer deadline(10000);
    while (focus == 0 && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_EQ(focus, 1);
    EXPECT_EQ(elsewhereFocus, 0);
    // One more round gives a late second signal the chance to show up. IsHeldByOther and Claim
    // reached the holder too, and must not be counted as requests.
    QCoreApplication::processEvents();
    EXPECT_EQ(focus, 1) << "the probes of IsHeldByOther ask for nothing";
}

TEST(SingleInstance, AStaleNameIsTakenOver)
{
    const QString name = "Valdrune_stale_" + QString::number(QCoreApplication::applicationPid());
    {
        // The guard gives the name up when it is destroyed, which is why the block must close
        // before the next one claims it.
        TSingleInstance gone(name);
        ASSERT_EQ(gone.Claim(), TSingleInstance::TClaim::Claimed);
    }
    TSingleInstance next(name);
    EXPECT_FALSE(next.IsHeldByOther());
    EXPECT_EQ(next.Claim(), TSingleInstance::TClaim::Claimed);
    EXPECT_TRUE(TSingleInstance::ServerName(name).startsWith("Valdrune-"));
    // However long the name, the server name stays short, because the path of a local socket has a
    // small fixed limit.
    EXPECT_LT(TSingleInstance::ServerName(QString(500, 'x')).size(), 60);
}

// Another account can write /tmp but not the user's runtime folder: the name
// and its lock live in the private folder, and a stranger's socket or lock
// file under the old shared names changes nothing.
TEST(SingleInstance, TheNameLivesInTheUsersPrivateRuntimeFolder)
{
    // A socket's name has room for about a hundred bytes: a short folder, as
    // the system's own runtime folder is.
    QTemporaryDir scratch(QDir::tempPath() + "/kyv-rt-XXXXXX");
    const QString runtime = scratch.path();
    const auto privateMode = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    // The folder must be closed to group and others, since RuntimeFolder turns down one that
    // others may enter, as the last part of this test shows.
    ASSERT_TRUE(QFile::setPermissions(runtime, privateMode));
    const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", runtime.toUtf8());
    const QString name = "Valdrune_private_" + QString::number(QCoreApplication::applicationPid());
    const QString shortName = TSingleInstance::ServerName(name);

    QLocalServer squatter;
    // A socket file left by an earlier run would make the listen below fail, so it is removed
    // first.
    QLocalServer::removeServer(QDir::tempPath() + '/' + shortName);
    ASSERT_TRUE(squatter.listen(QDir::tempPath() + '/' + shortName));
    QFile lock(QDir::tempPath() + '/' + shortName + ".lock");
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    // A lock file of this form names a process, a program and a host. The host is not this
    // machine, so the lock cannot be dismissed by looking for the process here.
    lock.write("99999\nkyv\nelsewhere\n");
    lock.close();

    EXPECT_EQ(Platform::RuntimeFolder(), runtime + "/Valdrune");
    EXPECT_EQ(TSingleInstance::ServerPath(name), runtime + "/Valdrune/" + shortName);
    {
        TSingleInstance mine(name);
        // The squatter is listening at this moment under the same short name in the temporary
        // folder. A guard that looked there would report the name as held.
        EXPECT_FALSE(mine.IsHeldByOther());
        EXPECT_EQ(mine.Claim(), TSingleInstance::TClaim::Claimed);
        EXPECT_TRUE(QFileInfo::exists(TSingleInstance::ServerPath(name)));
        EXPECT_EQ(QFileInfo(runtime + "/Valdrune").permissions() & (QFile::ReadGroup | QFile::ReadOther), 0);
    }

    // Our folder, opened to others, is not used.
    ASSERT_TRUE(QFile::setPermissions(runtime + "/Valdrune", privateMode | QFile::ExeOther));
    // The right to enter, given to others, is enough to rule the folder out, even though they can
    // neither read nor write it. The result is empty, and Claim then answers Failed and not
    // HeldByOther: it does not fall back to a shared folder.
    EXPECT_TRUE(Platform::RuntimeFolder().isEmpty());
    TSingleInstance exposed(name);
    EXPECT_EQ(exposed.Claim(), TSingleInstance::TClaim::Failed);
    // The inner folder is closed again first, so that the next check depends on the outer folder
    // alone.
    ASSERT_TRUE(QFile::setPermissions(runtime + "/Valdrune", privateMode));
    // Nor is a runtime folder that others may enter.
    ASSERT_TRUE(QFile::setPermissions(runtime, privateMode | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther));
    // The check holds both for an empty answer and for some other folder; it just rules out the
    // exposed one.
    EXPECT_FALSE(Platform::RuntimeFolder().startsWith(runtime));

    squatter.close();
    lock.remove();
    // qgetenv gives an empty array for an unset variable as for an empty one, and both are put
    // back as unset.
    if (saved.isEmpty())
        qunsetenv("XDG_RUNTIME_DIR");
    else
        qputenv("XDG_RUNTIME_DIR", saved);
}

// A private runtime folder of the test's own for the guard's sockets.
class TPrivateRuntime {
public:
    TPrivateRuntime() : scratch_(QDir::tempPath() + "/kyv-rt-XXXXXX"), saved_(qgetenv("XDG_RUNTIME_DIR"))
    {
        QFile::setPermissions(scratch_.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", scratch_.path().toUtf8());
    }
    // This body runs before the members are destroyed, so the variable no longer names the scratch
    // folder when QTemporaryDir deletes it. A test declares this object ahead of its guards, which
    // then end first and can still clean up their sockets.
    ~TPrivateRuntime()
    {
        if (saved_.isEmpty())
            qunsetenv("XDG_RUNTIME_DIR");
        else
            qputenv("XDG_RUNTIME_DIR", saved_);
    }

private:
    QTemporaryDir scratch_;
    QByteArray saved_;
};

// Runs the event loop in slices of up to 20 ms until the condition holds or the time is up. The
// condition is asked once more at the end, so a change in the last slice still counts. With a
// condition that is never true it serves as a fixed wait, which is how the tests check that
// nothing happens.
bool PumpUntil(const std::function<bool()> &done, int ms = 5000)
{
    QDeadlineTimer deadline(ms);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

// A copy that crashed leaves its socket file behind with nobody listening:
// the next copy is not held up by it, takes the name over, and the file it
// makes is the user's alone.
TEST(SingleInstance, ASocketFileLeftByACrashedCopyIsTakenOver)
{
    TPrivateRuntime runtime;
    const QString name = "Valdrune_crashed_" + QString::number(QCoreApplication::applicationPid());
    // The bind below needs the folder of this path to exist, and no guard has been built yet, so
    // ServerPath itself has to have made it.
    const QString path = TSingleInstance::ServerPath(name);
    ASSERT_FALSE(path.isEmpty());
    {
        // Bound and listening, then gone without removing its file.
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        // The address starts as zeros and the copy stops one byte short of the field, so the path
        // always ends in a zero byte.
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, QFile::encodeName(path).constData(), sizeof address.sun_path - 1);
        ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address), 0) << std::strerror(errno);
        ASSERT_EQ(::listen(fd, 1), 0);
        ::close(fd);
    }
    struct stat left {};
    // lstat looks at the file itself and not at what a link might point to. The check makes sure
    // the stale socket is really there, as otherwise the takeover below would prove nothing.
    ASSERT_EQ(::lstat(QFile::encodeName(path).constData(), &left), 0);
    ASSERT_TRUE(S_ISSOCK(left.st_mode));

    TSingleInstance next(name);
    EXPECT_FALSE(next.IsHeldByOther()) << "nobody answers on a stale file";
    ASSERT_EQ(next.Claim(), TSingleInstance::TClaim::Claimed);
    EXPECT_TRUE(next.IsClaimed());
    struct stat made {};
    ASSERT_EQ(::lstat(QFile::encodeName(path).constData(), &made), 0);
    EXPECT_TRUE(S_ISSOCK(made.st_mode));
    // The mask removes the file type bits and leaves the permissions, which must be read and write
    // for the owner and nothing else.
    EXPECT_EQ(made.st_mode & 0777, 0600u);
    EXPECT_EQ(made.st_uid, ::geteuid());

    // The new holder answers: a third copy finds it held and reaches it.
    TSingleInstance third(name);
    EXPECT_TRUE(third.IsHeldByOther());
    EXPECT_EQ(third.Claim(), TSingleInstance::TClaim::HeldByOther);
    int focus = 0;
    QObject::connect(&next, &TSingleInstance::FocusRequested, [&] { ++focus; });
    EXPECT_TRUE(third.BroadcastFocus());
    // BroadcastFocus returning true means that the request went out. The signal comes later, once
    // the holder's events have been processed.
    EXPECT_TRUE(PumpUntil([&] { return focus == 1; }));
}

// The guard speaks as the local server of earlier builds did: a copy of such
// a build (a QLocalSocket) reaches this holder, and this copy reaches such a
// holder. A request that arrives in pieces counts once, a client that holds
// its connection open without a word blocks nobody, and only the holder's own
// socket file goes when it ends.
TEST(SingleInstance, TheRequestIsTheSameLineAsEarlierCopiesSent)
{
    TPrivateRuntime runtime;
    const QString name = "Valdrune_line_" + QString::number(QCoreApplication::applicationPid());
    const QString path = TSingleInstance::ServerPath(name);
    int focus = 0;
    {
        TSingleInstance holder(name);
        ASSERT_EQ(holder.Claim(), TSingleInstance::TClaim::Claimed);
        QObject::connect(&holder, &TSingleInstance::FocusRequested, [&] { ++focus; });

        // This client connects first and stays silent, so a holder that waited for it to speak
        // would never get to the clients after it.
        QLocalSocket silent;
        silent.connectToServer(path);
        ASSERT_TRUE(silent.waitForConnected(2000));

        QLocalSocket older;
        older.connectToServer(path);
        ASSERT_TRUE(older.waitForConnected(2000));
        // The request is the line BringToFront, ended by a newline, sent here in two parts. The
        // holder has to keep what each connection has sent so far until the newline arrives.
        older.write("BringTo");
        older.flush();
        PumpUntil([] { return false; }, 100);
        EXPECT_EQ(focus, 0) << "half a request asks for nothing";
        older.write("Front\n");
        older.flush();
        EXPECT_TRUE(PumpUntil([&] { return focus == 1; }));
        older.disconnectFromServer();

        // Any other text is no request.
        QLocalSocket other;
        other.connectToServer(path);
        ASSERT_TRUE(other.waitForConnected(2000));
        other.write("Hello\n");
        other.flush();
        other.disconnectFromServer();
        PumpUntil([] { return false; }, 100);
        EXPECT_EQ(focus, 1);
        // The silent connection must have outlived the other two. The sockets were declared after
        // the holder and therefore close before it when the block ends.
        EXPECT_EQ(silent.state(), QLocalSocket::ConnectedState);
    }
    EXPECT_FALSE(QFileInfo::exists(path)) << "the holder removes its socket when it ends";

    // An earlier build's copy holds the name: this copy finds it and asks it.
    QLocalServer earlier;
    earlier.setSocketOptions(QLocalServer::UserAccessOption);
    ASSERT_TRUE(earlier.listen(path));
    TSingleInstance second(name);
    EXPECT_TRUE(second.IsHeldByOther());
    EXPECT_EQ(second.Claim(), TSingleInstance::TClaim::HeldByOther);
    QByteArray received;
    QObject::connect(&earlier, &QLocalServer::newConnection, [&] {
        // Several connections may be waiting behind one signal, so the loop takes them until there
        // are none. The probes connect as well, and their sockets are read in the same way.
        while (QLocalSocket *socket = earlier.nextPendingConnection())
            QObject::connect(socket, &QLocalSocket::readyRead, [&received, socket] { received += socket->readAll(); });
    });
    EXPECT_TRUE(second.BroadcastFocus());
    EXPECT_TRUE(PumpUntil([&] { return received.contains("BringToFront\n"); })) << received.constData();
    // Exact equality shows that IsHeldByOther and Claim, which ran before, sent no bytes of their
    // own.
    EXPECT_EQ(received, "BringToFront\n");

    // A holder that took the name over from this one keeps its socket file
    // when this one ends.
    earlier.close();
    QLocalServer later;
    {
        TSingleInstance first(name);
        ASSERT_EQ(first.Claim(), TSingleInstance::TClaim::Claimed);
        // The order matters: first claims, its file is unlinked by hand, and later then listens at
        // the same path. When first ends, the path names a socket that is not its own, so it has
        // to compare the file and not just the name before removing it.
        ASSERT_EQ(::unlink(QFile::encodeName(path).constData()), 0);
        ASSERT_TRUE(later.listen(path));
    }
    EXPECT_TRUE(QFileInfo::exists(path));
    later.close();
}

} // namespace
