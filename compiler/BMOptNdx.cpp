#include "compiler/BMOptNdx.h"

#include "compiler/BMBldMod.h"
#include "compiler/BuildFileIO.h"
#include "compiler/BuildServices.h"
#include "compiler/SysTool.h"
#include "engine/BibleDat.h"
#include "engine/ModuleLayout.h"

#include <QDir>
#include <QFile>

using namespace BuildServices;
using namespace ModuleLayout;
using BuildFileIO::ReadFileBytes;
using BuildFileIO::WriteFileBytes;

namespace BMOptNdx {

namespace {

constexpr quint32 kTextIndexLimit = 0x1000000;   // 3-byte offsets
constexpr quint32 kTextStepLimit = 65536;

TSystemTools &runner()
{
    Q_ASSERT(SystemTools);
    return *SystemTools;
}

QString destination() { return runner().Destination; }
QString working() { return runner().Working; }

void logError(const QString &text) { SysTool::SysLog(text, miError); }
void logStatus(const QString &text) { SysTool::SysLog(text, miStatus); }

QString formName(int recordLength)
{
    switch (recordLength) {
    case Packed08: return QStringLiteral("Opt 08");
    case Packed12: return QStringLiteral("Opt 12");
    default: return QStringLiteral("Opt 16");
    }
}

// One packing attempt. Deltas too large for the form (or an 08 base of 8 MiB
// or more) abandon it quietly so the caller can try the next form.
bool optIndexForm(int recordLength, const QString &inFile, const QString &outFile)
{
    const QString name = formName(recordLength);
    QByteArray input;
    if (!ReadFileBytes(inFile, input)) {
        logError(name + " - Unable to open input file - " + inFile);
        return false;
    }
    if (!BuildFileIO::CreateEmptyFile(outFile)) {
        logError(name + " - Unable to open output file - " + outFile);
        return false;
    }
    const QList<quint32> offsets = ReadOffsets(input);
    if (offsets.isEmpty()) {
        logError(name + " - Unable to open input file - " + inFile);
        return false;
    }
    quint32 spread = 0;
    for (qsizetype i = 1; i < offsets.size(); ++i) {
        if (offsets[i] < offsets[i - 1]) {
            logError(name + " - Offsets out of order at No. " + QString::number(i) + " File " + inFile);
            return false;
        }
        const quint32 delta = offsets[i] - offsets[i - 1];
        if (delta > DeltaLimit(recordLength)) {
            if (recordLength == Packed16) {
                QFile::remove(inFile);
                QFile::remove(outFile);
                logStatus(name + " - Index > 64K " + outFile + " No. " + QString::number(i + 1));
            }
            return false;
        }
        spread = qMax(spread, delta);
    }
    QByteArray packed;
    QString why;
    if (!PackOffsetList(offsets, recordLength, packed, why)) {
        if (recordLength != Packed08)
            logError(name + " - " + why + " File " + inFile);
        return false;
    }
    if (!WriteFileBytes(outFile, packed)) {
        logError(name + " - Disk full - 2 " + outFile);
        return false;
    }
    logStatus(name + " - Count - " + QString::number(offsets.size()) + ", Spread - " + QString::number(spread)
              + " File " + inFile);
    return true;
}

bool readDestination(const QString &name, QByteArray &bytes)
{
    return ReadFileBytes(ResolveFileName(destination() + name), bytes);
}

bool renameOver(const QString &from, const QString &to)
{
    if (!QFile::exists(from))
        return true;
    QFile::remove(to);
    return QFile::rename(from, to);
}

void deleteWorkFiles()
{
    for (const QString &name : BMBldMod::WorkingFileNames())
        if (name.startsWith(QLatin1String("ix")))
            QFile::remove(working() + name);
    QFile::remove(destination() + "xrefndx.opt");
}

// The words of the merge's Tokens.Dat in their stored form, in order.
struct TMergedWords {
    QStringList Stored;
    quint32 Count = 0;
};

bool storedForm(const QString &token, bool capitalised, bool unicode, QString &stored)
{
    QString word = token;
    if (!BuildRecord().CaseSensitiveSearchesFlg() && !capitalised && !word.isEmpty())
        word = ToLower(word.left(1)) + word.mid(1);
    if (unicode) {
        stored = word;
        return true;
    }
    return TextToAnsiStored(word, stored);
}

} // namespace

QList<quint32> ReadOffsets(const QByteArray &bytes)
{
    QList<quint32> offsets;
    offsets.reserve(bytes.size() / 3);
    for (qint64 at = 0; at + 3 <= bytes.size(); at += 3)
        offsets.append(GetU24(bytes, at));
    return offsets;
}

bool OptIndex08(const QString &inFile, const QString &outFile) { return optIndexForm(Packed08, inFile, outFile); }
bool OptIndex12(const QString &inFile, const QString &outFile) { return optIndexForm(Packed12, inFile, outFile); }
bool OptIndex16(const QString &inFile, const QString &outFile) { return optIndexForm(Packed16, inFile, outFile); }

bool OptIndex(bool allow08, const QString &inFile, const QString &outFile)
{
    if (allow08 && OptIndex08(inFile, outFile))
        return true;
    return OptIndex12(inFile, outFile) || OptIndex16(inFile, outFile);
}

bool OptSplit()
{
    QByteArray index;
    if (!readDestination("XrefNdx.Dat", index)) {
        logError("Unable to Open file XrefNdx.Dat");
        return false;
    }
    QByteArray a, b, c;
    for (qint64 at = 0; at + XrefIndexRecordSize <= index.size(); at += XrefIndexRecordSize) {
        a += index.mid(at, 3);
        b += index.mid(at + 3, 1);
        c += index.mid(at + 4, 3);
    }
    const QString work = working();
    const std::pair<const char *, const QByteArray *> files[] = {{"ixa.dat", &a}, {"ixb.dat", &b}, {"ixc.dat", &c}};
    for (const auto &[name, bytes] : files)
        if (!WriteFileBytes(work + name, *bytes)) {
            logError(QStringLiteral("Disk Full for file ") + name);
            return false;
        }
    return true;
}

bool OptTokens(bool unicodeTokens)
{
    logStatus("Optimizing Tokens");
    auto finish = [](bool ok) {
        logStatus("Optimizing Tokens - Finished");
        return ok;
    };
    const QString work = working();
    QByteArray lengths, offsetBytes, tokens;
    if (!ReadFileBytes(work + "ixb.dat", lengths)) {
        logError("OptTok Unable to Open file ixb.dat");
        return finish(false);
    }
    if (!ReadFileBytes(work + "ixc.dat", offsetBytes)) {
        logError("OptTok Unable to Open file ixc.opt");
        return finish(false);
    }
    if (!readDestination("Tokens.Dat", tokens)) {
        logError("OptTok Unable to Open file Tokens.Dat");
        return finish(false);
    }
    const QList<quint32> offsets = ReadOffsets(offsetBytes);
    QStringList stored;
    QString previous;
    bool firstDisorder = true;
    for (qsizetype i = 0; i < lengths.size(); ++i) {
        const int signedLength = qint8(lengths[i]);
        if (signedLength == 0)
            break;
        if (i >= offsets.size()) {
            logError("OptTok End of File Reading ixc.opt");
            return finish(false);
        }
        const qint64 bytes = 2 * qint64(qAbs(signedLength));
        if (!Fits(tokens, offsets[i], bytes)) {
            logError("OptTok End of File Reading Tokens.Dat");
            return finish(false);
        }
        QString token;
        for (qint64 at = offsets[i]; at < offsets[i] + bytes; at += 2)
            token += QChar(char16_t(GetU16(tokens, at)));
        if (token.compare(previous) < 0) {
            // Markup pieces come before the words; the one step between them is expected.
            if (!firstDisorder)
                logError("OptTok - Sequence Error at " + token + " " + previous);
            firstDisorder = false;
        }
        previous = token;
        QString word;
        if (!storedForm(token, signedLength > 0, unicodeTokens, word)) {
            logError("OptTok - The word \"" + token + "\" has characters outside the ANSI code page");
            return finish(false);
        }
        stored << word;
    }
    TTokenFiles files;
    QString why;
    if (!BuildTokenFiles(stored, unicodeTokens, files, why)) {
        logError("OptTok - " + why);
        return finish(false);
    }
    if (!WriteFileBytes(destination() + "tokens.opt", files.Tokens)) {
        logError("OptTok Out of Disk Space writing tokens.opt");
        return finish(false);
    }
    if (!WriteFileBytes(work + "ixe.opt", files.TokenIndex)) {
        logError("OptTok Out of Disk Space writing ixe.opt");
        return finish(false);
    }
    return finish(true);
}

bool OptJoin()
{
    const QString work = working();
    QByteArray xrefPart, tokenPart, merged;
    if (!ReadFileBytes(work + "ixa.opt", xrefPart)) {
        logError("Unable to Open Output file ixa.opt");
        return false;
    }
    if (!ReadFileBytes(work + "ixc.opt", tokenPart)) {
        logError("Unable to Open Output file ixc.opt");
        return false;
    }
    readDestination("XrefNdx.Dat", merged);
    const quint32 tokenCount = quint32(qMax<qsizetype>(merged.size() / XrefIndexRecordSize - 1, 0));
    const int length = ReadIndexHeader(xrefPart).Part1Length;
    if (length < Packed12) {
        logError("OPTJOIN - Index Cross Reference List too Small " + QString::number(length));
        return false;
    }
    QByteArray joined;
    QString why;
    if (!JoinXrefIndex(tokenPart, xrefPart, tokenCount, joined, why)) {
        logError("Premature EndofFile on ixc.opt: " + why);
        return false;
    }
    if (!WriteFileBytes(destination() + "xrefndx.new", joined)) {
        logError("Disk File Writing File xrefndx.new");
        return false;
    }
    return true;
}

bool OptXrefIndex()
{
    SysTool::SysStatus("OptXrefIndex Starting");
    const QString dest = destination(), work = working();
    bool ok = OptSplit();
    if (ok && QFile::exists(ResolveFileName(dest + "XrefNdxs.Dat"))
        && !OptIndex(true, ResolveFileName(dest + "XrefNdxs.Dat"), dest + "xrefndxs.opt")) {
        logError("XrefNdxs.Dat - Not Optimized");
        ok = false;
    }
    if (ok && !OptIndex(false, work + "ixa.dat", work + "ixa.opt")) {
        logError("Xref.Dat (ixa.dat) - Not Optimized");
        ok = false;
    }
    if (ok && !OptTokens(BuildRecord().UnicodeTokens())) {
        logError("Tokens.Dat - Not Optimized");
        ok = false;
    }
    if (ok && !renameOver(work + "ixe.opt", work + "ixc.opt"))
        ok = false;
    if (ok && !OptJoin()) {
        logError("Xref.Dat - Not Optimized");
        ok = false;
    }
    if (ok)
        ok = renameOver(dest + "xrefndxs.opt", ResolveFileName(dest + "XrefNdxs.Dat"))
            && renameOver(dest + "xrefndx.new", ResolveFileName(dest + "XrefNdx.Dat"))
            && renameOver(dest + "tokens.opt", ResolveFileName(dest + "Tokens.Dat"));
    deleteWorkFiles();
    if (ok)
        SysTool::SysStatus("OptXrefIndex Ending");
    return ok;
}

bool OptTextIndex()
{
    SysTool::SysStatus("OptTextIndex Starting");
    const QString dest = destination();
    const QString index = ResolveFileName(dest + "TextNdx.Dat");
    QByteArray wide;
    if (!ReadFileBytes(index, wide)) {
        logError("TextNdx.Dat - File Note Found");
        return false;
    }
    QByteArray narrow;
    bool complete = wide.size() % 4 == 0;
    quint32 previous = 0;
    for (qint64 at = 0; complete && at < wide.size(); at += 4) {
        const quint32 value = GetU32(wide, at);
        if (value >= kTextIndexLimit) {
            logError("TextNdx.Dat - Entry > 16 megs");
            complete = false;
        } else if (at > 0 && value - previous >= kTextStepLimit) {
            complete = false;
        } else {
            PutU24(narrow, value);
        }
        previous = value;
    }
    const QString big = dest + "textndx.big", packed = dest + "textndx.opt";
    if (!complete) {
        // The module keeps its 4-byte index, which the engine reads as well.
        QFile::remove(big);
        logError("TextNdx.Dat:a - Not Optimized");
        return false;
    }
    if (!WriteFileBytes(big, narrow)) {
        logError("TextNdx.Big - Unable to create file");
        return false;
    }
    const bool ok = OptIndex(true, big, packed);
    QFile::remove(big);
    if (!ok || !renameOver(packed, index)) {
        logError("TextNdx.Dat:b - Not Optimized");
        QFile::remove(packed);
        return false;
    }
    SysTool::SysStatus("OptTextIndex Ending");
    return true;
}

} // namespace BMOptNdx
