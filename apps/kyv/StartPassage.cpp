#include "apps/kyv/StartPassage.h"

#include "core/Colours.h"
#include "core/KyvTypes.h"
#include "core/MainForm.h"
#include "core/WinSysLog.h"
#include "engine/BibleFil.h"
#include "engine/DLLCalls.h"
#include "textwin/ui/MdiCTL.h"
#include "textwin/ui/Mdicform.h"
#include "textwin/ui/RichBox.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QTimer>

#include <functional>

#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace StartPassage {

namespace {

constexpr int RetryMs = 50;
constexpr int PictureDelayMs = 300;
constexpr int PaintPollMs = 2;
constexpr int PictureGiveUpMs = 20000;
constexpr int SettleMs = 500;

// The King James Bible when catalogued, else the default Bible; -1 for none.
TNotePtr DefaultBible()
{
    TBibleCtl *catalogue = BibleFil::BibleCtl;
    if (!catalogue)
        return -1;
    TNotePtr version = -1;
    if (catalogue->FindModule(QStringLiteral("KJV")) && catalogue->GetModuleNoteType() == VSN)
        version = catalogue->GetModuleNotePtr();
    catalogue->EndAccess();
    if (version < 0 && catalogue->FindModuleType(VSN, KyvTypes::CurrentBibleVersion))
        version = KyvTypes::CurrentBibleVersion;
    catalogue->EndAccess();
    return version;
}

int StartVerse(TNotePtr version)
{
    const QString reference = qEnvironmentVariable("KYV_OPEN_PASSAGE").trimmed();
    if (reference.isEmpty())
        return 1;
    int verse = 0;
    try {
        verse = DLLCalls::ReferencePassageToVerseNumber(VSN, version, reference);
    } catch (const std::exception &) {
        verse = 0;
    }
    if (verse > 0)
        return verse;
    WinSys::StartupLog(QStringLiteral("Kyv: KYV_OPEN_PASSAGE \"") + reference +
                       QStringLiteral("\" is not a passage of the default Bible; Genesis 1:1 opens"));
    return 1;
}

// The whole screen: the main window with its menus, tool bar and client
// area, and the text windows over it.
void SaveScreenPicture()
{
    const QString path = qEnvironmentVariable("KYV_SCREEN_PICTURE");
    if (path.isEmpty())
        return;
    // Later than the window's own picture: the screen is not painted on demand.
    QTimer::singleShot(4 * PictureDelayMs, [path] {
        QScreen *screen = QGuiApplication::primaryScreen();
        const bool saved = screen && screen->grabWindow(0).save(path);
        WinSys::StartupLog(QStringLiteral("Kyv: screen picture ") +
                           (saved ? QStringLiteral("saved: ") : QStringLiteral("NOT saved: ")) + path);
    });
}

// Calls Then (told whether the window has gone meanwhile) once the window's
// text box has painted once: looked at every PollMs milliseconds, given up
// after PictureGiveUpMs.
void WhenPainted(QPointer<TMdiChild> child, int pollMs, std::function<void(bool gone)> then)
{
    auto *poll = new QTimer(qApp);
    auto *waited = new QElapsedTimer;
    waited->start();
    QObject::connect(poll, &QTimer::timeout, [poll, waited, child, then = std::move(then)] {
        const bool gone = !child || !child->MWPBox;
        if (!gone && child->MWPBox->PaintCount() == 0 && waited->elapsed() < PictureGiveUpMs)
            return;
        poll->stop();
        poll->deleteLater();
        delete waited;
        then(gone);
    });
    poll->start(pollMs);
}

// The peak resident memory of this process (its VmHWM) in kB, -1 when
// unknown. Not getrusage's: its maximum is kept across exec, so a program
// started by a large one would report its starter's.
qlonglong PeakMemoryKB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

// The passage's text has painted and no picture of it has been made: the
// moment the start-up bench times. With KYV_END_WHEN_PAINTED set (the bench's
// runs) the line gives the peak memory and the program ends there, so that
// nothing after the moment is counted.
void LogPainted()
{
    if (qEnvironmentVariableIsEmpty("KYV_END_WHEN_PAINTED")) {
        WinSys::StartupLog(QStringLiteral("Kyv: passage painted"));
        return;
    }
    WinSys::StartupLog(QStringLiteral("Kyv: passage painted; peak memory %1 kB").arg(PeakMemoryKB()));
    std::_Exit(0);
}

// The picture of the window, when one is asked for.
void SavePicture(QPointer<TMdiChild> child)
{
    const QString path = qEnvironmentVariable("KYV_PASSAGE_PICTURE");
    if (path.isEmpty() || !child)
        return;
    child->MWPBox->PaintRichBoxNow();
    const bool saved = child->Frame()->grab().save(path);
    WinSys::StartupLog(QStringLiteral("Kyv: passage picture ") + (saved ? QStringLiteral("saved: ")
                                                                        : QStringLiteral("NOT saved: ")) + path);
}

// The start's passing work (files read whole, pictures of the windows at the
// sizes they had on the way, the desktop's parsing) leaves freed memory in
// the heap that the allocator keeps for later; a moment after the first
// passage is painted it goes back to the system, once.
void ReturnStartMemory()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

// Once the window's text box has painted: the moment logged, then the
// picture, then the start's memory returned.
void FollowFirstPaint(QPointer<TMdiChild> child)
{
    WhenPainted(child, PaintPollMs, [child](bool gone) {
        if (!gone) {
            LogPainted();
            SavePicture(child);
        }
        QTimer::singleShot(SettleMs, ReturnStartMemory);
    });
}

void Open()
{
    // The user's colours come with the configuration; until it is read, the
    // window kinds get their default colours rather than text in the
    // colour of its background.
    TOpt &opt = KyvTypes::Opt;
    if (opt.BackColor[wcPassageWindow] == opt.TextColor[wcPassageWindow])
        Colours::SetDefaultColours();
    // The desktop has restored the last session's windows: they stay where
    // they were, unless an automatic run names its passage.
    if (qEnvironmentVariable("KYV_OPEN_PASSAGE").trimmed().isEmpty() && MdiCTL::GetChildCount() > 0) {
        TMdiChild *shown = MdiCTL::GetActiveChild() ? MdiCTL::GetActiveChild() : MdiCTL::GetChildren(0);
        WinSys::StartupLog(QStringLiteral("Kyv: passage window opened: ") + (shown ? shown->FormCaption : QString()) +
                           QStringLiteral(" (the desktop's)"));
        FollowFirstPaint(shown);
        SaveScreenPicture();
        return;
    }
    const TNotePtr version = DefaultBible();
    if (version < 0) {
        WinSys::StartupLog(QStringLiteral("Kyv: no Bible in the catalogue; no passage window opens"));
        QTimer::singleShot(SettleMs, ReturnStartMemory);
        return;
    }
    // The default Bible is the application shell's to choose; until it does,
    // new windows take the Bible opened here.
    if (BibleFil::BibleCtl && !BibleFil::BibleCtl->FindModuleType(VSN, KyvTypes::CurrentBibleVersion))
        KyvTypes::CurrentBibleVersion = version;
    BibleFil::BibleCtl->EndAccess();
    TMdiChild *child = MdiCTL::TB_Text(nullptr, StartVerse(version), version, {}, KyvTypes::DataBaseOptions);
    if (!child) {
        WinSys::StartupLog(QStringLiteral("Kyv: the passage window could not be made"));
        QTimer::singleShot(SettleMs, ReturnStartMemory);
        return;
    }
    WinSys::StartupLog(QStringLiteral("Kyv: passage window opened: ") + child->FormCaption);
    FollowFirstPaint(child);
    SaveScreenPicture();
}

} // namespace

void OpenWhenShown()
{
    if (!MdiForm)
        return;
    if (!MdiForm->FormShowExitCompleted) {
        QTimer::singleShot(RetryMs, [] { OpenWhenShown(); });
        return;
    }
    Open();
}

} // namespace StartPassage
