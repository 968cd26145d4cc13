// TextOpt.Dat: the frequent-word cache file in its ANSI and Unicode forms.
#include "engine/ModuleLayout.h"

namespace ModuleLayout {

namespace {

// A word cell: a length byte (bytes that follow) and the word's bytes, the
// rest of the cell zero.
QByteArray WordCell(const QString &stored, bool unicode)
{
    const int cellSize = unicode ? TextOptUnicodeWordSize : TextOptAnsiWordSize;
    // One byte goes to the length. In the Unicode form the rest is halved and rounded down, so a
    // spare odd byte stays zero.
    const int maxChars = unicode ? (cellSize - 1) / 2 : cellSize - 1;
    QByteArray bytes;
    // A word too long for the cell is cut without notice, and in the ANSI form a character above
    // 0xFF becomes a question mark.
    for (QChar c : stored.left(maxChars)) {
        if (unicode)
            PutU16(bytes, c.unicode());
        else
            PutU8(bytes, c.unicode() <= 0xFF ? c.unicode() : '?');
    }
    QByteArray cell;
    // The length counts bytes, not characters: a five-letter word has length 5 in the ANSI form
    // and 10 in the Unicode form.
    PutU8(cell, quint32(bytes.size()));
    cell += bytes;
    cell.append(QByteArray(cellSize - cell.size(), '\0'));
    Q_ASSERT(cell.size() == cellSize);
    return cell;
}

int CellSize(bool unicode) { return unicode ? TextOptUnicodeWordSize : TextOptAnsiWordSize; }

// The cell must lie inside the file, which CheckForm settles beforehand; just the length byte is
// judged here.
bool CheckWordCell(QByteArrayView file, qint64 at, bool unicode, QString &why)
{
    const quint32 length = GetU8(file, at);
    // An odd length in the Unicode form would split a two-byte character.
    if (length > quint32(CellSize(unicode) - 1) || (unicode && length % 2 != 0)) {
        why = QStringLiteral("a word at byte %1 has the impossible length %2").arg(at).arg(length);
        return false;
    }
    return true;
}

bool CheckForm(QByteArrayView file, bool &unicode, QString &why)
{
    // The exact ANSI size is the sole sign of that form. Anything else is taken as Unicode and
    // must have at least the full Unicode size; extra bytes at the end are accepted and ignored.
    unicode = file.size() != TextOptAnsiSize;
    if (unicode && file.size() < TextOptUnicodeSize) {
        why = QStringLiteral("its size %1 is neither %2 nor %3 bytes").arg(file.size()).arg(TextOptAnsiSize).arg(TextOptUnicodeSize);
        return false;
    }
    return true;
}

bool ReadWordCell(QByteArrayView file, qint64 at, bool unicode, QString &stored, QString &why)
{
    if (!CheckWordCell(file, at, unicode, why))
        return false;
    // The length has passed CheckWordCell, so the reads below stay within the cell. ANSI bytes
    // become characters of the same value, with no code page applied.
    const quint32 length = GetU8(file, at);
    stored.clear();
    if (unicode) {
        for (quint32 i = 0; i < length; i += 2)
            stored += QChar(char16_t(GetU16(file, at + 1 + i)));
    } else {
        for (quint32 i = 0; i < length; ++i)
            stored += QChar(char16_t(GetU8(file, at + 1 + i)));
    }
    return true;
}

} // namespace

QByteArray EncodeTextOpt(const TTextOptImage &image, bool unicode)
{
    // Parts are written in file order with no padding, and the assertions tie each part's end to
    // the offset that DecodeTextOpt reads from.
    QByteArray file;
    PutU32(file, quint32(image.Count));
    for (qint32 key : image.Key)
        PutU32(file, quint32(key));
    Q_ASSERT(file.size() == TextOptCaseOffset);
    for (quint8 caseType : image.CaseType)
        PutU8(file, caseType);
    Q_ASSERT(file.size() == TextOptWordsOffset);
    for (const QString &word : image.Words)
        file += WordCell(word, unicode);
    Q_ASSERT(file.size() == (unicode ? TextOptUnicodeSize : TextOptAnsiSize));
    return file;
}

bool DecodeTextOpt(QByteArrayView file, TTextOptImage &image, bool &unicode, QString &why)
{
    // A bad word cell stops the decoding midway, leaving the count, keys, case types and earlier
    // words filled in, so the image counts only on success.
    image = {};
    if (!CheckForm(file, unicode, why))
        return false;
    image.Count = qint32(GetU32(file, 0));
    for (int i = 0; i < TextOptSlots; ++i) {
        image.Key[size_t(i)] = qint32(GetU32(file, TextOptKeysOffset + 4 * i));
        image.CaseType[size_t(i)] = quint8(GetU8(file, TextOptCaseOffset + i));
    }
    const int cellSize = unicode ? TextOptUnicodeWordSize : TextOptAnsiWordSize;
    for (int i = 0; i < TextOptSlots; ++i)
        if (!ReadWordCell(file, TextOptWordsOffset + qint64(i) * cellSize, unicode, image.Words[size_t(i)], why))
            return false;
    return true;
}

bool CheckTextOpt(QByteArrayView file, bool &unicode, QString &why)
{
    // Makes the same tests as DecodeTextOpt without building any strings. Once they pass,
    // TextOptWord can read single words from the same file, given the form found here.
    if (!CheckForm(file, unicode, why))
        return false;
    for (int i = 0; i < TextOptSlots; ++i)
        if (!CheckWordCell(file, TextOptWordsOffset + qint64(i) * CellSize(unicode), unicode, why))
            return false;
    return true;
}

QString TextOptWord(QByteArrayView file, bool unicode, int i)
{
    // An invalid cell yields an empty word and its reason is dropped. The index must be from 0 to
    // below TextOptSlots.
    QString stored;
    QString why;
    ReadWordCell(file, TextOptWordsOffset + qint64(i) * CellSize(unicode), unicode, stored, why);
    return stored;
}

} // namespace ModuleLayout
