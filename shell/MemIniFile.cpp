/*
 * Holds an ini file as a list of sections, each a list of lines that carry both the raw bytes and
 * the decoded text. The constructor puts in an unnamed section for the lines before the first
 * header and Parse fills the rest, so the list is never empty. Look-ups go through Find and
 * KeyLine on the decoded text, while ToBytes joins the raw bytes, which is why MakeLine builds
 * both from one text. Changes stay in memory until UpdateFile is called.
 */
#include "shell/MemIniFile.h"

#include "core/CodePages.h"
#include "core/SafeSave.h"

#include <QFile>
#include <QStringDecoder>

namespace {

// A configuration file is small; anything far larger is not one of ours, and
// reading it whole would only cost memory.
constexpr qint64 MaxIniFileSize = 16 * 1024 * 1024;

// A line in UTF-8 when it is valid UTF-8, else in the system's ANSI code
// page: files written by older versions mix both.
QString DecodeLine(const QByteArray &raw)
{
    // Stateless makes an incomplete sequence at the end of the line an error instead of a wait for
    // more bytes: a line ending in the lone byte E9 then falls through to code page 1252.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(raw);
    if (!utf8.hasError())
        return text;
    return CodePages::Decode(raw, 1252);
}

bool IsHeader(const QString &trimmed) { return trimmed.startsWith(QLatin1Char('[')) && trimmed.endsWith(QLatin1Char(']')); }

QString KeyOf(const QString &text)
{
    const qsizetype eq = text.indexOf(QLatin1Char('='));
    return eq < 0 ? QString() : text.left(eq).trimmed();
}

} // namespace

TMemIniFile::TMemIniFile(const QString &Path) : path_(Path)
{
    sections_.append(TSection{});
    QFile file(Path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > MaxIniFileSize)
        return;
    Parse(file.readAll());
}

void TMemIniFile::Parse(const QByteArray &Bytes)
{
    QByteArray bytes = Bytes;
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        utf8Bom_ = true;
        bytes.remove(0, 3);
    } else if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        // UTF-16 files are turned into UTF-8 lines once; they are written back as UTF-8.
        QStringDecoder utf16(bytes.startsWith("\xFF\xFE") ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE);
        // The two mark bytes are cut off before decoding, and utf8Bom_ stays false, so such a file
        // is written back without a mark.
        bytes = QString(utf16.decode(bytes.mid(2))).toUtf8();
    }
    qsizetype start = 0;
    while (start < bytes.size()) {
        qsizetype end = bytes.indexOf('\n', start);
        if (end < 0)
            end = bytes.size();
        QByteArray raw = bytes.mid(start, end - start);
        if (raw.endsWith('\r'))
            raw.chop(1);
        // A last line without a line feed ends at the size, and one past it stops the loop; a
        // final line feed adds no empty line.
        start = end + 1;
        TLine line{raw, DecodeLine(raw)};
        const QString trimmed = line.Text.trimmed();
        if (IsHeader(trimmed))
            sections_.append(TSection{trimmed.mid(1, trimmed.size() - 2).trimmed(), {line}});
        else
            sections_.last().Lines.append(line);
    }
}

const TMemIniFile::TSection *TMemIniFile::Find(const QString &Section) const
{
    // Starts at 1 to pass over the unnamed section; of two sections with one name the first is
    // found.
    for (qsizetype i = 1; i < sections_.size(); ++i)
        if (sections_[i].Name.compare(Section, Qt::CaseInsensitive) == 0)
            return &sections_[i];
    return nullptr;
}

TMemIniFile::TSection *TMemIniFile::Find(const QString &Section)
{
    return const_cast<TSection *>(std::as_const(*this).Find(Section));
}

int TMemIniFile::KeyLine(const TSection &Section, const QString &Key)
{
    for (qsizetype i = 1; i < Section.Lines.size(); ++i)
        if (KeyOf(Section.Lines[i].Text).compare(Key, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

TMemIniFile::TLine TMemIniFile::MakeLine(const QString &Text) { return TLine{Text.toUtf8(), Text}; }

bool TMemIniFile::SectionExists(const QString &Section) const { return Find(Section) != nullptr; }

bool TMemIniFile::ValueExists(const QString &Section, const QString &Key) const
{
    const TSection *section = Find(Section);
    return section && KeyLine(*section, Key) >= 0;
}

QString TMemIniFile::ReadString(const QString &Section, const QString &Key, const QString &Default) const
{
    const TSection *section = Find(Section);
    const int line = section ? KeyLine(*section, Key) : -1;
    if (line < 0)
        return Default;
    const QString &text = section->Lines[line].Text;
    // Only the first equals sign splits the line: Path = a=b gives a=b.
    return text.mid(text.indexOf(QLatin1Char('=')) + 1).trimmed();
}

int TMemIniFile::ReadInteger(const QString &Section, const QString &Key, int Default) const
{
    bool ok = false;
    const int value = ReadString(Section, Key, QString()).toInt(&ok);
    return ok ? value : Default;
}

bool TMemIniFile::ReadBool(const QString &Section, const QString &Key, bool Default) const
{
    return ReadInteger(Section, Key, Default ? 1 : 0) != 0;
}

QStringList TMemIniFile::ReadSection(const QString &Section) const
{
    QStringList keys;
    if (const TSection *section = Find(Section))
        for (qsizetype i = 1; i < section->Lines.size(); ++i)
            if (const QString key = KeyOf(section->Lines[i].Text); !key.isEmpty())
                keys.append(key);
    return keys;
}

void TMemIniFile::WriteString(const QString &Section, const QString &Key, const QString &Value)
{
    TSection *section = Find(Section);
    if (!section) {
        sections_.append(TSection{Section, {MakeLine(QLatin1Char('[') + Section + QLatin1Char(']'))}});
        // Taken after the append, since a growing list may move its elements and leave older
        // pointers dangling.
        section = &sections_.last();
    }
    const TLine line = MakeLine(Key + QLatin1Char('=') + Value);
    const int at = KeyLine(*section, Key);
    if (at >= 0) {
        section->Lines[at] = line;
        return;
    }
    // After the last key, so blank lines that close the section stay below it.
    qsizetype insert = section->Lines.size();
    // With a header, one key and one blank line the count starts at 3 and stops at 2, so the new
    // key goes above the blank; in a section of nothing but blank lines it stops at 1, just below
    // the header.
    while (insert > 1 && section->Lines[insert - 1].Text.trimmed().isEmpty())
        --insert;
    section->Lines.insert(insert, line);
}

void TMemIniFile::WriteInteger(const QString &Section, const QString &Key, int Value)
{
    WriteString(Section, Key, QString::number(Value));
}

void TMemIniFile::WriteBool(const QString &Section, const QString &Key, bool Value)
{
    WriteString(Section, Key, Value ? QStringLiteral("1") : QStringLiteral("0"));
}

void TMemIniFile::EraseSection(const QString &Section)
{
    // A file may hold a section twice; keys left in a second one would take
    // the erased ones' place at the next read.
    for (qsizetype i = sections_.size() - 1; i >= 1; --i)
        if (sections_[i].Name.compare(Section, Qt::CaseInsensitive) == 0)
            sections_.removeAt(i);
}

QByteArray TMemIniFile::ToBytes() const
{
    QByteArray bytes;
    if (utf8Bom_)
        bytes += "\xEF\xBB\xBF";
    // Each line gets CRLF, the last one included, whatever line end it was read with.
    for (const TSection &section : sections_)
        for (const TLine &line : section.Lines)
            bytes += line.Raw + "\r\n";
    return bytes;
}

bool TMemIniFile::UpdateFile() const { return SafeSave::ReplaceFile(path_, ToBytes()); }

QStringList TMemIniFile::Lines() const
{
    QStringList lines;
    for (const TSection &section : sections_)
        for (const TLine &line : section.Lines)
            lines.append(line.Text);
    return lines;
}
