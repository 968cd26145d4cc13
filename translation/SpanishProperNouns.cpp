// The proper-noun work list: every capitalised word of the English Bible
// with the verses it occurs in, and the capitalised words of the same
// verses in the target Bible as its Spanish candidates. Verses and search
// hits come from the program's own request interpreter, called in-process.
#include "translation/Spanish.h"

#include "core/DllMisc.h"
#include "core/StrngLstFiles.h"
#include "core/StrngLstHelpers.h"
#include "core/UniCodeMarkup.h"
#include "engine/BibleFil.h"
#include "engine/DLLCalls.h"
#include "shell/FServer.h"

namespace Spanish {

namespace {

constexpr int StatusInterval = 100;

void ShowStatus(const QString &Text)
{
    if (Context().Status)
        Context().Status(Text);
}

// The reply without its status; Error set for an error reply.
QString Request(const QString &Text, bool &Error)
{
    if (!FServer::IsServerOpen())
        FServer::OpenServerLocal();
    const QString reply = FServer::ExecuteRemoteRequest(Text);
    Error = FServer::IsError(reply);
    // The interpreter writes characters beyond ASCII, the separators of a
    // list included, as references.
    return Error ? QString()
                 : UniCode::ConvertStringHTMLCodesToUniCode(FServer::DeleteStatusIndicator(reply), 0).trimmed();
}

QString Quoted(const QString &Text) { return QLatin1Char('"') + Text + QLatin1Char('"'); }

int TokenCount(const QString &Text)
{
    int n = 0;
    while (!DllMisc::Token(Text, n + 1).isEmpty())
        ++n;
    return n;
}

// The quoted references of a name list entry: each holds a blank between
// book and chapter, so they are taken by their quotes, not by blanks.
QStringList QuotedReferences(const QString &Entry)
{
    const QStringList pieces = Entry.split(QLatin1Char('"'));
    QStringList references;
    for (qsizetype i = 1; i + 1 < pieces.size(); i += 2)
        if (!pieces[i].trimmed().isEmpty())
            references << pieces[i].trimmed();
    return references;
}

} // namespace

QString GetReferenceForToken(const QString &Token, const QString &Module)
{
    bool error = false;
    const QString reply = Request(QStringLiteral("GetSearchList ") + Module + QLatin1Char(' ') + Token +
                                      QStringLiteral(" F"),
                                  error);
    if (error || reply.isEmpty())
        return QStringLiteral("***");
    // The interpreter puts its separator between the references; a book
    // name may hold a blank ("1 Chronicles"), so the references are taken
    // whole, not as pairs of words.
    const QString separator = FServer::ReplySeparator();
    QStringList references;
    if (!separator.trimmed().isEmpty() || separator.contains(QLatin1Char('\n'))) {
        for (const QString &reference : reply.split(separator))
            if (!reference.trimmed().isEmpty())
                references << reference.simplified();
    } else {
        // A separator of blanks: the references are pairs of words.
        const int count = TokenCount(reply);
        references << DllMisc::Token(reply, 1) + QLatin1Char(' ') + DllMisc::Token(reply, 2);
        if (count > 2)
            references << DllMisc::Token(reply, count - 1) + QLatin1Char(' ') + DllMisc::Token(reply, count);
    }
    if (references.isEmpty())
        return QStringLiteral("***");
    QString result = Quoted(references.first());
    if (references.size() > 1)
        result += QLatin1Char(' ') + Quoted(references.last());
    return result;
}

QString GetVerseText(const QString &Bible, const QString &Reference)
{
    // The interpreter writes characters beyond ASCII as references; the
    // candidate search wants the letters themselves.
    return UniCode::ConvertStringHTMLCodesToUniCode(FServer::LocalVerseText(Bible, Reference), 0);
}

bool GetProperNamesForBible(const QString &Module, TStringList &List)
{
    List.Clear();
    TNotePtr notePtr = -1;
    bool compiled = false;
    bool found = false;
    if (const BibleFil::TModuleLookup entry(Module, BibleFil::TModuleLookup::AnyEntry);
        entry && entry->GetModuleNoteType() == VSN) {
        found = true;
        notePtr = entry->GetModuleNotePtr();
        compiled = entry->GetModuleDBCode() == dbBinary;
    }
    if (!found) {
        SysLog(QStringLiteral("Note Module not defined: ") + Module);
        return false;
    }
    if (!compiled) {
        SysLog(QStringLiteral("Module not in compiled format ") + Module);
        return false;
    }
    QString word;
    for (int i = 0; DLLCalls::ReadTokenFile(VSN, notePtr, i, word); ++i) {
        if (i % StatusInterval == 0)
            ShowStatus(QString::number(i) + QLatin1Char(' ') + word);
        if (word.isEmpty() || !word[0].isUpper())
            continue;
        const QString name = word.left(1) + word.mid(1).toLower();
        List.Add(name + QLatin1Char(' ') + GetReferenceForToken(name, Module));
    }
    StrngLst::SortAndCheckStringList(List);
    ShowStatus(QString());
    return true;
}

bool PrepareProperNounReplaceLst(const QString &)
{
    TStringList english;
    if (!GetProperNamesForBible(EnglishBible(), english))
        return false;
    TStringList work;
    int manual = 0;
    for (int i = 0; i < english.Count(); ++i) {
        const QString &entry = english[i];
        const QString word = DllMisc::Token(entry, 1);
        const QStringList references = QuotedReferences(entry);
        const QString first = references.value(0);
        QString last = references.value(1);
        if (i % StatusInterval == 0)
            ShowStatus(QString::number(i) + QLatin1Char(' ') + word);
        const QString firstText = GetVerseText(Context().TargetBible, first);
        QStringList candidates = GetProperNamesForText(ExtractAlphaCharacters(firstText));
        if (!last.isEmpty()) {
            candidates << GetProperNamesForText(ExtractAlphaCharacters(GetVerseText(Context().TargetBible, last)));
            candidates = EliminateNamesThatOnlyOccurOnce(candidates);
            last = QLatin1Char(' ') + Quoted(last);
        }
        candidates = EliminateNames(word, candidates);
        const QString referencePart = QStringLiteral(" \"#") + first + QLatin1Char('"') + last;
        if (candidates.size() == 1) {
            work.Add(word + QLatin1Char(' ') + candidates.first() + QLatin1Char(' ') + referencePart);
            continue;
        }
        ++manual;
        if (!candidates.isEmpty()) {
            work.Add(word + QLatin1Char(' ') + candidates.join(QLatin1Char(' ')) + QStringLiteral(" ??? ") + referencePart);
            continue;
        }
        work.Add(word + QStringLiteral(" ??? ") + referencePart);
        QString englishText = GetVerseText(EnglishBible(), first);
        const qsizetype at = englishText.indexOf(word);
        englishText.insert(at < 0 ? 0 : at, QLatin1Char('*'));
        for (const QString &text : {ExtractAlphaCharacters(firstText), englishText})
            for (const QString &line : FormatLongLine(QStringLiteral("   <") + text + QLatin1Char('>')).split(u'\n'))
                work.Add(line);
    }
    ShowStatus(QStringLiteral("Count=") + QString::number(english.Count()) + QStringLiteral(" Manual Count=") +
               QString::number(manual));
    if (StrngLst::SaveToFile(work, ReplaceListFilename(), false))
        return true;
    SysLog(QStringLiteral("*** Unable to save file <") + ReplaceListFilename() + QLatin1Char('>'));
    return false;
}

} // namespace Spanish
