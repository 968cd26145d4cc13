/*
 * Turns one request text into one encoded reply and keeps the state that lasts between requests.
 * ExecuteRemoteRequest sets up the dialog and report guards, RunRequest checks the size, parses
 * the text and checks that the server is open, RunCommand picks the routine, and FrameReply adds
 * the prefix and encodes. The Bible-version commands that take a version first select the module,
 * because Version() reads through the engine's global MdsPtr, and then resolve any reference. On
 * the way they record in FailurePoint which error a thrown exception should become. The separator,
 * the search hits and the search range stay behind after a request.
 */
#include "shell/FServer.h"
#include "core/HookGroup.h"

#include "core/DllMisc.h"
#include "core/IOLibSignal.h"
#include "core/MainForm.h"
#include "core/MsgIds.h"
#include "core/Msgs.h"
#include "core/NeighbourServices.h"
#include "core/StrngLstFiles.h"
#include "core/UniCode.h"
#include "core/WinSysLog.h"
#include "core/debug.h"
#include "engine/BibleDat.h"
#include "engine/BibleFil.h"
#include "engine/CommonModuleQueries.h"
#include "engine/DLLCalls.h"
#include "engine/DLLCallsSearch.h"
#include "engine/DLLSrch.h"
#include "engine/DLLVTxt.h"
#include "engine/DLLVrsn.h"
#include "platform/Dialogs.h"
#include "shell/FServerEx.h"
#include "shell/MdiFormState.h"

#include <QElapsedTimer>
#include <QStringList>

namespace FServer {

namespace FServerUnit {

const QString CrLf = QStringLiteral("\r\n");

// One record serves the whole program, so a setting made by one request is still in force for the
// next. ResetServerState replaces the record as a whole, which makes the initialisers here the
// start-up values.
struct TServerState {
    bool Open = false;
    // Set by OpenServerLocal; GetVerseText then leaves out the conversion to extended ANSI.
    bool Local = false;
    // Counts OpenServer commands not yet matched by a CloseServer. OpenServerLocal leaves it
    // alone.
    int OpenCount = 0;
    QString Separator = CrLf;
};

TServerState &Server()
{
    static TServerState state;
    return state;
}

// The error a failure raised inside a command turns into: error 1 while the
// module is being opened, error 2 once a value of the request is being read.
struct TFailurePoint {
    // Zero means that the running command has announced no step yet; FailureReply turns that into
    // error 2 with no argument.
    int Number = 0;
    QString Argument;
};

TFailurePoint &FailurePoint()
{
    static TFailurePoint point;
    return point;
}

// Must run before the step that may throw. Each call overwrites the one before, so the record
// describes the latest step announced: SelectVersion sets error 1, and ResolveReference then
// replaces it with error 2 and the reference.
void ExpectFailure(int number, const QString &argument)
{
    FailurePoint() = {number, argument};
}

// While a request runs, a box that a routine would show is logged and
// answered with its default button: a remote client cannot answer it, and a
// box waiting on the screen would hold up every further request.
class TLoggedRequestDialogs : public Platform::TDialogService {
public:
    // Remembers the service that was installed before, so the destructor can put it back however
    // the request ends, including by an exception.
    TLoggedRequestDialogs() : previous_(Platform::InstalledDialogService()) { Platform::SetDialogService(this); }
    ~TLoggedRequestDialogs() override { Platform::SetDialogService(previous_); }
    // A copy would restore the previous service a second time when destroyed, possibly while the
    // first guard is still in use.
    TLoggedRequestDialogs(const TLoggedRequestDialogs &) = delete;
    TLoggedRequestDialogs &operator=(const TLoggedRequestDialogs &) = delete;

    Platform::TDialogButton Show(const Platform::TDialogRequest &request) override
    {
        // The box's text may quote the request: only that a box was passed over
        // is logged.
        const Platform::TDialogButton answer = Platform::DefaultAnswer(request);
        WinSys::StartupLog(QStringLiteral("FServer: a box \"") + request.Caption +
                           QStringLiteral("\" was not shown during a request (") + Platform::ButtonName(answer) +
                           QStringLiteral(")"));
        return answer;
    }

private:
    // Borrowed, not owned: it is handed back in the destructor and never deleted here.
    Platform::TDialogService *previous_;
};

// The Bible version named by the first word of Version, made the current
// module; false when it is not an active catalogue entry or cannot be opened.
bool SelectVersion(const QString &version, TNotePtr &notePtr)
{
    // Announced before the lookup, so an exception from the catalogue or from opening the module
    // also ends as error 1 with the version text.
    ExpectFailure(1, version);
    {
        // The inner block limits the life of the lookup: the note pointer is copied out, and the
        // lookup object is destroyed before SetMdsPtr opens the module.
        const BibleFil::TModuleLookup found(DllMisc::Token(version, 1));
        if (!found)
            return false;
        notePtr = found->GetModuleNotePtr();
    }
    // The order matters: SetMdsPtr has to run before MdsPtr is looked at. The two null tests are
    // what allow Version() to dereference without checking.
    return DLLCalls::SetMdsPtr(VSN, notePtr, {}, 0) && DLLVrsn::MdsPtr && DLLVrsn::MdsPtr->Version;
}

// Valid only after SelectVersion has returned true. It follows whatever module MdsPtr refers to at
// the moment of the call, so a later SetMdsPtr for another module changes what it returns.
const TDBControl &Version() { return *DLLVrsn::MdsPtr->Version; }

// The absolute verse of Reference in the version; below 1 when it does not resolve.
int ResolveReference(TNotePtr notePtr, const QString &reference)
{
    ExpectFailure(2, reference);
    return DLLCalls::ReferencePassageToVerseNumber(VSN, notePtr, reference);
}

// Books are numbered from 0 here, while the book numbers from ReferenceToBookNumber are used as
// counting from 1. The default abbreviations do not depend on the version, but the version must
// still open because it supplies the number of books.
QString BookList(const QString &version, bool ownNames)
{
    TNotePtr notePtr = 0;
    if (!SelectVersion(version, notePtr))
        return ErrorMessage(1, version);
    QStringList items;
    for (int book = 0; book < Version().TotalBooks(); ++book)
        items << (ownNames ? Version().GetBooks(book) : BibleDat::DefaultBookAbbreviation(book));
    return Detail::JoinItems(items);
}

QString GetChapterCountForBook(const QString &version, const QString &book)
{
    TNotePtr notePtr = 0;
    if (!SelectVersion(version, notePtr))
        return ErrorMessage(1, version);
    // The book is resolved by way of its first verse: "Ge" becomes "Ge 1:1". If that fails, the
    // error quotes this built reference, not the bare book name the client sent.
    const QString reference = book + QStringLiteral(" 1:1");
    const int verse = ResolveReference(notePtr, reference);
    if (verse < 1)
        return ErrorMessage(2, reference);
    const int b = DLLCalls::ReferenceToBookNumber(VSN, notePtr, verse);
    // Version() depends on the global MdsPtr, so the module is selected again after the engine
    // calls and before its tables are read.
    DLLCalls::SetMdsPtr(VSN, notePtr, {}, 1);
    // GetBookChapterIndex gives a running total of chapters up to a book, so the difference of two
    // neighbours is one book's count. With 50 chapters in Genesis and 90 up to the end of Exodus,
    // b = 2 gives 90 - 50 = 40.
    return QString::number(Version().GetBookChapterIndex(b) - Version().GetBookChapterIndex(b - 1));
}

QString GetVerseCountForChapter(const QString &version, const QString &book, const QString &chapter)
{
    TNotePtr notePtr = 0;
    if (!SelectVersion(version, notePtr))
        return ErrorMessage(1, version);
    const QString reference = book + u' ' + chapter + QStringLiteral(":1");
    const int verse = ResolveReference(notePtr, reference);
    bool number = false;
    // The chapter is needed twice, as part of the reference and as a number for the table index.
    // Text that is not a whole number is refused with error 2 even if the engine could resolve the
    // reference.
    const int chapterNo = chapter.trimmed().toInt(&number);
    if (verse < 1 || !number)
        return ErrorMessage(2, reference);
    const int b = DLLCalls::ReferenceToBookNumber(VSN, notePtr, verse);
    DLLCalls::SetMdsPtr(VSN, notePtr, {}, 1);
    // GetVersesPerChapter counts chapters from 0 through the whole version. For Exodus 3, with 50
    // chapters before Exodus, the index is 50 + 3 - 1 = 52; Genesis 1 has index 0.
    return QString::number(Version().GetVersesPerChapter(Version().GetBookChapterIndex(b - 1) + chapterNo - 1));
}

// The version made current and the verse of Reference in it; false with the
// error reply (1 or 2) in Error.
bool SelectVerse(const QString &version, const QString &reference, TNotePtr &notePtr, int &verse, QString &error)
{
    if (!SelectVersion(version, notePtr)) {
        error = ErrorMessage(1, version);
        return false;
    }
    verse = ResolveReference(notePtr, reference);
    if (verse < 1) {
        error = ErrorMessage(2, reference);
        return false;
    }
    return true;
}

QString GetVerseText(const QString &version, const QString &reference)
{
    TNotePtr notePtr = 0;
    int verse = 0;
    QString error;
    // On failure the error text is already complete, so it is returned unchanged as the command's
    // reply.
    if (!SelectVerse(version, reference, notePtr, verse, error))
        return error;
    Common::HTPRT(VSN, notePtr);
    QString text;
    const int read = DLLVTxt::VerseTxt(VSN, notePtr, verse, {}, text, fmRawNothing, false, {}, false, true);
    // Only text that VerseTxt reports as built is converted, and only when the server was not
    // opened for local callers. For other results the text is returned as VerseTxt left it.
    if (read == DLLVTxt::vtBuilt && !Server().Local)
        text = UniCode::UnicodeToExtentedAnsi(text);
    return text;
}

// The selected catalogue entries of NoteType in catalogue order: their
// abbreviations, or their titles.
QStringList SelectedModules(TNoteType noteType, bool titles)
{
    QStringList items;
    TBibleCtl *catalogue = BibleFil::BibleCtl;
    if (!catalogue)
        return items;
    // FindModuleType also makes entry p the current one, which GetModuleSelected and GetModuleAbr
    // then read without an argument. The loop ends at the first number that is not found;
    // unselected entries are skipped, not taken as the end.
    for (TNotePtr p = 0; catalogue->FindModuleType(noteType, p); ++p) {
        if (!catalogue->GetModuleSelected())
            continue;
        items << (titles ? catalogue->Title(noteType, p) : catalogue->GetModuleAbr());
    }
    // Ends the catalogue access begun by the loop. If something above throws, this line is skipped
    // and ExecuteRemoteRequest makes the call instead.
    catalogue->EndAccess();
    return items;
}

// "1", "T", "t": a phrase; "0", "F", "f", a blank or nothing: words; any
// other flag is logged and read as words.
bool ReadPhraseFlag(const QString &flag)
{
    // Only the first character counts, so "True" and "t" both mean a phrase, while "yes" is logged
    // and read as words. The blank stands in for an empty flag, which has no character 0 to read.
    const QChar first = flag.isEmpty() ? QChar(u' ') : flag[0];
    if (first == u'1' || first == u'T' || first == u't')
        return true;
    if (first != u'0' && first != u'F' && first != u'f' && first != u' ')
        IOLib::SignalContinueWarning(QStringLiteral("StrToBool Conversion Error <") + flag + u'>');
    return false;
}

// Why Text is refused before any search runs; empty when it may run.
QString OversizedQuery(const QString &text)
{
    // The length is tested first, so the word count below works on at most MaxSearchChars
    // characters. The limits themselves are allowed: 1000 characters and 50 words pass, 1001 or 51
    // do not.
    if (text.size() > MaxSearchChars)
        return QStringLiteral("search text longer than ") + QString::number(MaxSearchChars) +
               QStringLiteral(" characters");
    // The words the engine will look up, split as the engine splits them: a
    // comma or any other separator parts words as a blank does.
    if (DLLSrch::QueryTermCount(text) > MaxSearchWords)
        return QStringLiteral("search text of more than ") + QString::number(MaxSearchWords) + QStringLiteral(" words");
    return QString();
}

// Works in stages, each with its own error: size (8), version (1), range (5), search (4), no hits
// (3). The engine's search fills the program-wide hit list, a second pass may drop hits that do
// not stand up to VerseHit, and the rest are written as references.
QString GetSearchList(const QString &version, const QString &text, const QString &phraseFlag, const QString &range)
{
    const QString oversized = OversizedQuery(text);
    if (!oversized.isEmpty())
        return ErrorMessage(TooLargeError, oversized);
    QElapsedTimer clock;
    // Started before the module is selected, so the time spent opening and searching counts
    // towards MaxRequestMs. The limit is compared only in the loop over the hits.
    clock.start();
    const bool phrase = ReadPhraseFlag(phraseFlag);
    TNotePtr notePtr = 0;
    if (!SelectVersion(version, notePtr))
        return ErrorMessage(1, version);
    // Errors 5 and 4 are used when the engine reports failure by its result. An exception in the
    // same step is answered as error 2 with this argument, because FailureReply knows only 1 and
    // 2.
    ExpectFailure(5, range);
    int first = 0, last = 0;
    if (!DLLCalls::SearchRg(VSN, notePtr, range, Msgs::GetMessage(Msgs::ControlDefaultBibleRanges), first, last))
        return ErrorMessage(5, range);
    TMdiFormState &state = Detail::State();
    // The range is kept in the main window's state as well as given to the search engine, so it
    // remains set there after the request.
    state.SearchLow = first;
    state.SearchHigh = last;
    DLLSrch::SetRange(first, last);

    ExpectFailure(4, text);
    const TDataBaseOptions options = KyvTypes::DataBaseOptions;
    // A reference to the program-wide list, not a copy: this search replaces the hits of the one
    // before.
    TVerseListArray &hits = KyvTypes::SearchVerseList;
    // Element 0 holds the number of hits and the verses start at element 1, so {0} is a valid
    // empty list.
    hits = {0};
    const int result = phrase ? DLLSrch::SearchPh(VSN, notePtr, options, text, hits)
                              : DLLSrch::SearchWd(VSN, notePtr, options, text, hits);
    if (result != 0)
        return ErrorMessage(4, text);
    if (DLLCalls::DoElm(VSN, notePtr, 3)) {
        DLLCalls::SetMdsPtr(VSN, notePtr, options, 0);
        // The index moves on only when a hit is kept, since removal brings the next hit to the
        // same place. With {3, 10, 20, 30} and 20 rejected at i = 2, the list becomes {2, 10, 30}
        // and i stays 2, so 30 is tested next. The count in element 0 must drop with each removal,
        // or the loop would read past the end.
        for (int i = 1; i <= hits.value(0);) {
            if (clock.elapsed() > MaxRequestMs)
                return ErrorMessage(TooLargeError, QStringLiteral("search longer than ") +
                                                       QString::number(MaxRequestMs / 1000) + QStringLiteral(" s"));
            if (DLLCallsSearch::VerseHit(VSN, notePtr, hits[i], options, hits, {}) != 0) {
                hits.removeAt(i);
                --hits[0];
            } else {
                ++i;
            }
        }
    }
    // Reached both when the search found nothing and when the pass above removed every hit.
    if (hits.value(0) < 1)
        return ErrorMessage(3, text);
    QStringList references;
    for (int i = 1; i <= hits[0]; ++i)
        references << DLLCalls::VrsToRef(VSN, notePtr, hits[i], state.MenuBookNames);
    return Detail::JoinItems(references);
}

QString ShowPassage(const QString &version, const QString &reference)
{
    TNotePtr notePtr = 0;
    int verse = 0;
    QString error;
    if (!SelectVerse(version, reference, notePtr, verse, error))
        return error;
    // The window is moved only once the version and the verse have been resolved, so a bad request
    // leaves the display alone. The empty result reaches the client as a bare "Reply: ".
    WindowHooks().SyncToVerseNumber(notePtr, verse);
    return QString();
}

// Each call adds one to the open count and sets the separator back to CR LF, even when the server
// is already open.
QString OpenServer()
{
    TServerState &server = Server();
    server.Open = true;
    WindowHooks().ServeMinimised();
    ++server.OpenCount;
    server.Separator = CrLf;
    return QStringLiteral("4.00");
}

// The program is asked to close only when the last open is matched. With a count of 2 the first
// CloseServer leaves 1 and does nothing more; the second reaches 0 and calls CloseProgram. Open
// stays true throughout.
QString CloseServer()
{
    TServerState &server = Server();
    if (--server.OpenCount < 1) {
        // Keeps the count from going negative when CloseServer arrives without an OpenServer;
        // otherwise the next open would bring it only back to 0.
        server.OpenCount = 0;
        WindowHooks().CloseProgram();
    }
    return QStringLiteral("CloseServer");
}

// A separator is repeated between every item of a list reply: a long one
// would multiply the reply's size.
QString SetSeparator(const QString &separator)
{
    // Tested before the assignment, so a refused separator leaves the old one in force. An empty
    // separator is accepted, and list items then follow each other with nothing between.
    if (separator.size() > MaxSeparatorChars)
        return ErrorMessage(TooLargeError, QStringLiteral("separator longer than ") + QString::number(MaxSeparatorChars) +
                                               QStringLiteral(" characters"));
    Server().Separator = separator;
    return QString();
}

// Token 0 is the command word, so arguments start at t[1]; GetSearchList uses the array to its
// last element, t[4]. Commands whose argument is free text or a list of any length take Rest
// instead.
QString RunCommand(int command, const TRemoteRequest &r)
{
    const auto &t = r.Tokens;
    switch (command) {
    case rcGetBookAbbreviationsForVersion: return BookList(t[1], false);
    case rcGetBookNamesForVersion: return BookList(t[1], true);
    case rcGetChapterCountForBook: return GetChapterCountForBook(t[1], t[2]);
    case rcGetPassage: {
        const QString passage = WindowHooks().CurrentPassage();
        // With no current passage the client still gets a usable reference.
        return passage.isEmpty() ? QStringLiteral("Ge 1:1") : passage;
    }
    case rcGetSearchList: return GetSearchList(t[1], t[2], t[3], t[4]);
    case rcGetVerseCountForChapter: return GetVerseCountForChapter(t[1], t[2], t[3]);
    case rcGetVerseText: return GetVerseText(t[1], t[2]);
    case rcGetVersionList: return Detail::JoinItems(SelectedModules(VSN, false));
    case rcGetVersionTitleList: return Detail::JoinItems(SelectedModules(VSN, true));
    case rcShowPassage: return ShowPassage(t[1], t[2]);
    case rcOpenServer: return OpenServer();
    case rcOptions: return SetSeparator(t[1]);
    case rcCloseServer: return CloseServer();
    case rcGetModuleList: return FServerEx::GetModuleList(t[1]);
    case rcGetModuleLastNote: return FServerEx::GetModuleLastNote(t[1]);
    case rcGetModuleTitle: return FServerEx::GetModuleTitle(t[1]);
    case rcGetModuleText: return FServerEx::GetModuleText(t[1], t[2]);
    case rcGetHyperText: return FServerEx::GetHyperText(r.Rest);
    case rcSetModuleOptions: return FServerEx::SetModuleOptions(r.Rest);
    default: return ErrorMessage(0, QString());
    }
}

// A failure inside a command: the module could not be opened (1) or a
// value of the request did not resolve (2).
QString FailureReply()
{
    const TFailurePoint &point = FailurePoint();
    // Every number other than 1 becomes 2, including 0 when no step was announced and the 4 and 5
    // set by GetSearchList.
    const int number = point.Number == 1 ? 1 : 2;
    return ErrorMessage(number, point.Argument);
}

} // namespace FServerUnit

using namespace FServerUnit;

namespace FServerUnit {

QString TooLarge(const QString &what) { return ErrorMessage(TooLargeError, what); }

QString RunRequest(const QString &Request, QString &word)
{
    // Refused before parsing, and the error gives only the length, so an oversized text is not
    // echoed back.
    if (Request.size() > MaxRequestChars)
        return TooLarge(QStringLiteral("request of ") + QString::number(Request.size()) + QStringLiteral(" characters"));
    QString reply = ErrorMessage(0, Request);
    const TRemoteRequest request = ParseRequest(Request);
    const int command = FindCommand(request.Tokens[0]);
    // A word that is no command is the client's text, not logged.
    word = command < 0 ? QStringLiteral("?") : CommandWord(command);
    WinSys::StartupLog(QStringLiteral("Command <") + word + u'>');
    if (command < 0)
        return reply;
    // OpenServer is the one command accepted while the server is closed. An unknown word has
    // already been answered with error 0 by then, open or not.
    if (!Server().Open && command != rcOpenServer)
        return ErrorMessage(6, Request);
    // Cleared for each request; otherwise a command that never calls ExpectFailure could report
    // the argument of an earlier request.
    FailurePoint() = {};
    try {
        return RunCommand(command, request);
    } catch (const std::bad_alloc &) {
        throw;
    } catch (const std::exception &) {
        // What failed may quote the request; IOLib logged that it failed.
        WinSys::StartupLog(QStringLiteral("FServer: the request <") + word + QStringLiteral("> failed"));
    }
    return FailureReply();
}

// The reply framed and encoded, or error 8 when it would pass the limit.
QString FrameReply(QString reply)
{
    // The prefix is added before encoding, so it counts towards MaxReplyChars. Error replies
    // already carry their own prefix and are left as they are.
    if (!IsError(reply))
        reply.prepend(QStringLiteral("Reply: "));
    QString encoded;
    if (EncodeReplyWithin(reply, MaxReplyChars, encoded))
        return encoded;
    // Releases the partly encoded text, which may be close to the limit, before the short error
    // reply is built.
    encoded.clear();
    return EncodeReply(TooLarge(QStringLiteral("reply longer than ") + QString::number(MaxReplyChars) +
                                QStringLiteral(" characters")));
}

} // namespace FServerUnit

QString ExecuteRemoteRequest(const QString &Request)
{
    // Both guards are declared outside the try block, so they stay in force while the
    // out-of-memory reply is built and are undone when the function returns.
    const TLoggedRequestDialogs logged;
    const IOLib::TWithheldReports withheld;
    QString word;
    QString reply;
    // A request that runs out of memory anywhere (reading a module, joining
    // a list, encoding the reply) is answered; the program goes on.
    try {
        reply = FrameReply(RunRequest(Request, word));
    } catch (const std::bad_alloc &) {
        reply.clear();
        reply = EncodeReply(TooLarge(QStringLiteral("not enough memory")));
    }
    // Runs after success and failure alike, because a command that threw may have left a catalogue
    // access open.
    if (BibleFil::BibleCtl)
        BibleFil::BibleCtl->EndAccess();
    WinSys::StartupLog(QStringLiteral("FServer.ExecuteRemoteRequest <") + word + QStringLiteral("> reply of ") +
                       QString::number(reply.size()) + QStringLiteral(" characters"));
    return reply;
}

// Unlike OpenServer it does not touch the open count or minimise the window, so it can be called
// before every local request.
QString OpenServerLocal()
{
    TServerState &server = Server();
    server.Open = true;
    server.Local = true;
    server.Separator = CrLf;
    return QStringLiteral("4.00");
}

bool IsServerOpen() { return Server().Open; }

QString ErrorMessage(int Number, const QString &Argument)
{
    // Places the message reader at the error list. The calls that follow step through it in order,
    // so no other GetMessage call may come between them.
    Msgs::GetMessage(Msgs::ControlProtocolErrorMessages);
    QString line;
    for (int i = 0; i <= Number; ++i)
        line = Msgs::GetMessage(Msgs::mgNextMessage);
    // A message file of an older release has no line for the size error.
    if (Number == TooLargeError && (line.isEmpty() || line.startsWith(u'_')))
        line = QStringLiteral("The request or its reply is too large.");
    QString reply = QStringLiteral("Error: (") + QString::number(Number) + QStringLiteral(") ") + line;
    if (!Argument.isEmpty())
        reply += QStringLiteral(" <") + Argument + u'>';
    return reply;
}

QString LocalVerseText(const QString &Abbreviation, const QString &Reference)
{
    OpenServerLocal();
    QString reference = Reference;
    // The reference is sent between quotes to keep "Ge 1:1" together as one token, so quotes
    // inside it are removed first.
    reference.remove(u'"');
    const QString reply = ExecuteRemoteRequest(QStringLiteral("GetVerseText ") + Abbreviation + QStringLiteral(" \"") +
                                               reference.trimmed() + u'"');
    // Any error reply becomes an empty string, so the caller cannot tell a missing version from a
    // bad reference. Characters outside 32..127 are still in their "&#n;" form here.
    return IsError(reply) ? QString() : DeleteStatusIndicator(reply).trimmed();
}

// Built on the first call, so code that runs at start-up in another source file can set a hook
// before this file's own globals exist.
TWindowHooks &WindowHooks()
{
    static TWindowHooks hooks;
    return hooks;
}
const Services::THookGroup WindowHooksGroup([] { WindowHooks(); });

void ResetWindowHooks()
{
    TWindowHooks &h = WindowHooks();
    // The hooks are listed by hand: one added to TWindowHooks keeps its setting through a reset
    // until its address is added here.
    for (Services::THookBase *hook : std::initializer_list<Services::THookBase *>{
             &h.CurrentPassage, &h.SyncToVerseNumber, &h.ServeMinimised, &h.CloseProgram, &h.State})
        hook->Reset();
}

void ResetServerState() { Server() = TServerState(); }

int OpenCount() { return Server().OpenCount; }

QString ReplySeparator() { return Server().Separator; }

void SetReplySeparator(const QString &Separator) { Server().Separator = Separator; }

void InstallServiceHooks() { Services::ShellQueries.RemoveFormattingCodes.Set(&RemoveFormattingCodes); }

namespace Detail {

// An empty list gives an empty string, which the client sees as "Reply: " with nothing after it.
QString JoinItems(const QStringList &Items) { return Items.join(Server().Separator); }

// Tries the hook first, then the main form if it is of this type, and last a private object. The
// private one is static, so a search range stored in it is still there for later requests. A null
// MdiForm simply fails the cast.
TMdiFormState &State()
{
    if (TMdiFormState *state = WindowHooks().State())
        return *state;
    if (auto *state = dynamic_cast<TMdiFormState *>(MdiForm))
        return *state;
    static TMdiFormState own;
    return own;
}

} // namespace Detail

// ---- self tests

namespace FServerUnit {

struct TCheck {
    const char *Label;
    const char *Request;
};

// Opens the server by setting the flag directly, which leaves the open count and the window alone.
// For each check it writes the label and then the encoded reply.
void RunChecks(std::initializer_list<TCheck> checks, TStringList &out)
{
    Server().Open = true;
    for (const TCheck &check : checks) {
        out.Add(QStringLiteral("***Command: ") + QString::fromLatin1(check.Label));
        out.Add(ExecuteRemoteRequest(QString::fromLatin1(check.Request)));
    }
}

void WriteChecks(const QString &fileName, const TStringList &out)
{
    StrngLst::SaveToFile(out, debug::DebugPathAndFileName(fileName), false);
}

} // namespace FServerUnit

void CheckServer()
{
    TStringList out;
    RunChecks({{"GetVerseCountForChapter AV Ex 3", "GetVerseCountForChapter AV Ex 3"},
               {"GetBookAbbreviationsForVersion AV", "GetBookAbbreviationsForVersion AV"},
               {"GetBookNamesForVersion AV", "GetBookNamesForVersion AV"},
               {"GetChapterCountForBook AV Ge", "GetChapterCountForBook AV Ge"},
               {"GetGetSearchList AV Noah F", "GetSearchList AV Noah F"},
               {"GetVerseCountForChapter AV Ge 1", "GetVerseCountForChapter AV Ge 1"},
               {"GetVerseText AV \"Ge 1:1\"", "GetVerseText AV \"Ge 1:1\""},
               {"GetVersionList", "GetVersionList"},
               {"GetVersionTitleList", "GetVersionTitleList"}},
              out);
    WriteChecks(QStringLiteral("FServer.Txt"), out);
}

void CheckServerEx()
{
    TStringList out;
    RunChecks({{"GetModuleList GRK", "GetModuleList NTS"},
               {"GetModuleLastNote Analytical", "GetModuleLastNote Analytical"},
               {"GetModuleTitle Analytical", "GetModuleTitle Analytical"},
               {"GetModuleText Analytical \"Ge 1:5\"", "GetModuleText Analytical \"Ge 1:5\""},
               {"SetModuleOptions Strongs Footnotes Variants GrammarSymbols",
                "SetModuleOptions Strongs Footnotes Variants GrammarSymbols"},
               {"GetHyperText #Ge 1:1-1:5", "GetHyperText #Ge 1:1-1:5"},
               {"See Analytical \"Ge 2:3\"", "GetHyperText See Analytical \"Ge 2:3\""}},
              out);
    // The last reply is run as a request of its own; then the module text it
    // names is read by number and by the quoted reference.
    const QString reply = out[out.Count() - 1];
    out.Add(ExecuteRemoteRequest(reply));
    out.Add(QStringLiteral("***Answer <") + reply + u'>');
    // Cuts off the status word. TokenPos counts from 1 and mid from 0: in "Reply: Analytical 34"
    // the second token is at position 8, so mid(7) starts at "Analytical". Without a second token
    // the rest is empty.
    const int second = DllMisc::TokenPos(reply, 2);
    const QString rest = second > 0 ? reply.mid(second - 1) : QString();
    out.Add(QStringLiteral("***Hypertext <") + rest + u'>');
    const QString byNumber =
        QStringLiteral("GetModuleText ") + DllMisc::Token(rest, 1) + u' ' + DllMisc::Token(rest, 2);
    out.Add(QStringLiteral("***Command: ") + byNumber);
    out.Add(ExecuteRemoteRequest(byNumber));
    const QString byReference =
        QStringLiteral("GetModuleText ") + DllMisc::Token(rest, 1) + QStringLiteral(" \"") + DllMisc::Token(rest, 3);
    out.Add(QStringLiteral("***Command: ") + byReference);
    out.Add(ExecuteRemoteRequest(byReference) + u'"');
    WriteChecks(QStringLiteral("FServerEx.Txt"), out);
}

} // namespace FServer
