#include "notes/AutoFmtLists.h"

#include "compiler/BMChkVrs.h"
#include "compiler/BuildServices.h"
#include "core/DllMisc.h"
#include "core/IOLibSignal.h"
#include "core/StrngLst.h"
#include "core/StrngLstFiles.h"
#include "core/UniCode.h"
#include "engine/BibleFil.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>

namespace AutoFmt {

namespace {

const QString ReplaceListName = QStringLiteral("Replace.Lst");
const QString BookNameListName = QStringLiteral("BookName.Lst");

bool IsFile(const QString &path) { return !path.isEmpty() && QFileInfo(path).isFile(); }

// A list already in Unicode (a byte-order mark, or valid UTF-8) must not go
// through the DOS code page conversion: its accented letters would turn into
// box-drawing characters, and the sorted save would keep them so.
bool IsUnicodeFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    if (bytes.startsWith("\xEF\xBB\xBF") || bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF"))
        return true;
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder(bytes);
    Q_UNUSED(text);
    return !decoder.hasError();
}

QString ReplaceListFile(TNoteType NoteType, TNotePtr NotePtr)
{
    if (NoteType != ntUndefined) {
        const QString own = BMChkVrs::GetFileNameForList(NoteType, NotePtr, ReplaceListName);
        if (IsFile(own))
            return own;
    }
    return BuildServices::UserDataFolder() + ReplaceListName;
}

// The list in the order of the engine's reader of "Replace.Lst", so that one
// file serves both; an entry keeps its place among equal ones.
void SortLikeTheEngine(TStringList &Lines)
{
    QStringList lines = Lines.ToQStringList();
    std::stable_sort(lines.begin(), lines.end(),
                     [](const QString &a, const QString &b) { return BibleFil::SortCompare(a, b) < 0; });
    Lines.SetLines(lines);
}

// Every occurrence of Old by New, left to right, not overlapping.
void ReplaceEvery(QString &Text, const QString &Old, const QString &New)
{
    if (!Old.isEmpty())
        Text.replace(Old, New, Qt::CaseSensitive);
}

void ApplyPair(QString &Text, const QString &Old, const QString &New)
{
    ReplaceEvery(Text, Old, New);
    // A blank at either end of the entry stands for a word boundary, which
    // the start and the end of a line are as well.
    if (Old.startsWith(u' ')) {
        const QString old = QChar(u'\n') + Old.mid(1);
        const QString with = New.startsWith(u' ') ? QChar(u'\n') + New.mid(1) : QChar(u'\n') + New;
        ReplaceEvery(Text, old, with);
    }
    if (Old.endsWith(u' ')) {
        const QString old = Old.left(Old.size() - 1) + QChar(u'\r');
        const QString with = New.endsWith(u' ') ? New.left(New.size() - 1) + QChar(u'\r') : New + QChar(u'\r');
        ReplaceEvery(Text, old, with);
    }
}

} // namespace

QString ReplaceStrings(const QString &Text, TNoteType NoteType, TNotePtr NotePtr)
{
    const QString fileName = ReplaceListFile(NoteType, NotePtr);
    if (!IsFile(fileName))
        return Text;
    const QString owner = QStringLiteral("Autofmt.ReplaceStrings:Reps");
    TStringList *reps = StrngLst::TStringListCreate(owner);
    QString text = Text;
    if (StrngLst::LoadFromFile(*reps, fileName)) {
        if (!IsUnicodeFile(fileName))
            UniCode::ConvertAsciiToUnicode(*reps);
        SortLikeTheEngine(*reps);
        StrngLst::SaveToFile(*reps, fileName, true);
        for (int i = 0; i < reps->Count(); ++i) {
            const QString oldText = DllMisc::Token(reps->Strings(i), 1);
            const QString newText = DllMisc::Token(reps->Strings(i), 2);
            // An entry whose old text lies inside its new text would grow the
            // note on every run.
            if (oldText.isEmpty() || newText.isEmpty() || newText.contains(oldText))
                continue;
            ApplyPair(text, oldText, newText);
        }
    }
    StrngLst::TStringListFreeAndNil(owner, reps);
    return text;
}

void LoadBookNameReplacements(TNoteType NoteType, TNotePtr NotePtr, TBookNameReplacements &Replacements)
{
    Replacements = {};
    const QString fileName = BMChkVrs::GetFileNameForList(NoteType, NotePtr, BookNameListName);
    if (!IsFile(fileName))
        return;
    const QString owner = QStringLiteral("Autofmt.LoadBookNameReplacements:Names");
    TStringList *lines = StrngLst::TStringListCreate(owner);
    if (StrngLst::LoadFromFile(*lines, fileName)) {
        for (int i = 0; i < lines->Count(); ++i) {
            const QString oldName = DllMisc::Token(lines->Strings(i), 1);
            const QString newName = DllMisc::Token(lines->Strings(i), 2);
            if (oldName.isEmpty() || newName.isEmpty())
                continue; // a line of one token names no pair
            if (oldName.contains(u' '))
                IOLib::SignalContinue(
                    QStringLiteral("Old Bookname contains a blank character. Move entry to Replace.Lst. <") + oldName +
                    QStringLiteral(">"));
            if (newName.contains(u' '))
                IOLib::SignalContinue(
                    QStringLiteral("New Bookname contains a blank character. Move entry to Replace.Lst. <") + newName +
                    QStringLiteral(">"));
            Replacements.OldName.append(oldName);
            Replacements.NewName.append(newName);
        }
    }
    StrngLst::TStringListFreeAndNil(owner, lines);
}

QString BookNameReplacments(const QString &Name, const TBookNameReplacements &Replacements)
{
    const qsizetype at = Replacements.OldName.indexOf(Name);
    return at >= 0 && at < Replacements.NewName.size() ? Replacements.NewName[at] : Name;
}

} // namespace AutoFmt
