// Raw byte strings of records, sizes, and the UTF-8 header of text files.
#include "core/UniCode.h"

#include "core/CodePages.h"
#include "core/IOLibSignal.h"
#include "core/SafeSave.h"

#include <QFile>

namespace UniCode {

// Each byte pair forms one UTF-16 unit, low byte first, so 0x14 0x20 becomes U+2014. The halved
// size drops an odd last byte.
QString RawStringToUnicode(const ShortString &raw)
{
    QString text(raw.size() / 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) {
        // The casts keep a byte above 127 from being sign-extended where char is signed, which
        // would spoil the combined value.
        const auto low = uint8_t(raw[2 * i]);
        const auto high = uint8_t(raw[2 * i + 1]);
        text[i] = QChar(char16_t(low | (high << 8)));
    }
    return text;
}

QString RawStringToUTF8(const ShortString &raw)
{
    return QString::fromUtf8(raw);
}

QString ShortStringToUnicode(const ShortString &raw)
{
    return CodePages::Decode(raw, CodePages::kSystemAnsi);
}

ShortString UnicodeToRawString(const QString &s)
{
    // 127 units make 254 raw bytes, the same byte limit UTF8ToRawString checks. Nothing is cut
    // here: if Signal returns, the whole string is converted.
    if (s.size() >= 128)
        IOLib::Signal(QStringLiteral("Unicode:UnicodeToRawString: Input String larger than 127. Size: ") +
                      QString::number(s.size()) + QStringLiteral(" <") + s + QLatin1Char('>'));
    ShortString raw;
    raw.reserve(2 * s.size());
    for (QChar c : s) {
        raw.append(char(c.unicode() & 0xFF));
        raw.append(char(c.unicode() >> 8));
    }
    return raw;
}

ShortString UTF8ToRawString(const QString &s)
{
    // The limit counts encoded bytes, not characters: 85 characters of three bytes each make 255
    // and are signalled.
    const QByteArray utf8 = s.toUtf8();
    if (utf8.size() > 254)
        IOLib::Signal(QStringLiteral("Unicode:UTF8ToRawString: Input String larger than 254. Size: ") +
                      QString::number(utf8.size()) + QStringLiteral(" <") + s + QLatin1Char('>'));
    return utf8;
}

int SizeOfString(const QString &s)
{
    return int(s.size()) * 2;
}

int SizeOfString(const QByteArray &utf8)
{
    return int(utf8.size());
}

void SetUnicodeStringToReadSize(QString &s, int bytes)
{
    // Turns a byte count into UTF-16 units: 7 bytes give 3 units, a negative count gives an empty
    // string.
    s.resize(std::max(bytes, 0) / 2);
}

const QChar *Address(const QString &s)
{
    return s.isEmpty() ? nullptr : s.constData();
}

const char *Address(const QByteArray &bytes)
{
    return bytes.isEmpty() ? nullptr : bytes.constData();
}

// The source file is not changed. True with an empty newFileName means IsUnicodeUTF8File already
// accepted the content; true with a name means the copy was written there. After a failed read the
// name is empty, after a failed write it is still set.
bool AddUnicodeUTF8HeaderToFile(const QString &fileName, QString &newFileName)
{
    newFileName.clear();
    QFile source(fileName);
    if (!source.open(QIODevice::ReadOnly))
        return false;
    const QByteArray content = source.readAll();
    if (source.error() != QFileDevice::NoError)
        return false;
    source.close();
    if (IsUnicodeUTF8File(content))
        return true;

    newFileName = fileName + QStringLiteral(".UNC");
    const bool written = SafeSave::ReplaceFile(newFileName, QByteArray("\xEF\xBB\xBF", 3) + content);
    if (!written)
        IOLib::SignalContinue(QStringLiteral("Unicode.AddUnicodeUTF8HeaderToFile: UTF8 header not for file: ") + newFileName);
    return written;
}

} // namespace UniCode
