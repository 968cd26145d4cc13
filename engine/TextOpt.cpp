/*
 * Loads, searches, saves and dumps a module's frequent words, which sit in slots ordered by word
 * code. Loading checks the file and copies the keys and case bytes, but leaves the words in the
 * file's bytes; two bit sets record which slots still wait there. A look-up finds the slot by
 * binary search and converts just that word, which then stays in Words. Saving and dumping convert
 * waiting words without keeping them, so they leave the cache unchanged.
 */
#include "engine/TextOpt.h"

#include "core/IOLibSignal.h"
#include "core/StrngLstFiles.h"
#include "core/UniCode.h"
#include "core/WinSysNames.h"
#include "engine/BibleDat.h"
#include "engine/BibleDatServices.h"
#include "platform/ReadOnlyFile.h"

#include <QtEndian>


using namespace ModuleLayout;

namespace {
constexpr qint32 FirstWordCode = 257;   // codes below are control codes and hot tokens
}

void TTextOpt::Clear()
{
    Count = 0;
    Key.fill(0);
    CaseType.fill(0);
    Words.fill(QString());
    stored_.reset();
    // file_ may point straight into the mapping, so it is emptied before the mapping goes.
    file_.clear();
    mapped_.Unmap();
    inFile_.reset();
}

QString TTextOpt::StoredText(int slot) const
{
    // Words in the file are counted from 0, so slot 128 is word 0 there.
    return inFile_.test(size_t(slot)) ? TextOptWord(file_, unicode_, slot - TextOptFirstSlot) : Words[size_t(slot)];
}

// The first call converts the word and clears both bits; later calls return the kept text. The
// reference points into Words, so a later Clear empties the text behind it.
const QString &TTextOpt::Word(int slot)
{
    if (stored_.test(size_t(slot))) {
        Words[size_t(slot)] = BibleDat::ShownToken(StoredText(slot));
        stored_.reset(size_t(slot));
        inFile_.reset(size_t(slot));
    }
    return Words[size_t(slot)];
}

QString TTextOpt::WordOf(int slot) const
{
    return stored_.test(size_t(slot)) ? BibleDat::ShownToken(StoredText(slot)) : Words[size_t(slot)];
}

// The cache is cleared first and its members are filled only after the last check, so a failed
// load leaves it empty and look-ups simply miss.
bool TTextOpt::LoadCache(const QString &folder)
{
    Clear();
    const QString path = WinSys::ResolveFileName(folder + TextOptFileName);
    Platform::TReadOnlyFile file(path);
    // Mapped, else read whole in one go.
    if (!file.IsOpen()) {
        if (!(owner_ && owner_->LegacyVersion))
            IOLib::SignalContinue(QStringLiteral("Unable to Open File ") + path);
        return false;
    }
    TMappedFile mapped;
    const qint64 size = file.Size();
    bool read = true;
    // fromRawData copies nothing: when the file is mapped, bytes is valid only as long as the
    // mapping is.
    const QByteArray bytes = size > 0 && mapped.Map(file.Handle(), std::size_t(size))
                                 ? QByteArray::fromRawData(mapped.Data(), qsizetype(size))
                                 : file.ReadAll(read);
    bool unicode = false;
    QString why;
    if (bytes.isEmpty() && read)
        why = QStringLiteral("the file is empty");
    // The words stay in the file's bytes until one is asked for: a module
    // open makes none of its 896 words.
    if (!why.isEmpty() || !read || !CheckTextOpt(bytes, unicode, why)) {
        IOLib::SignalContinue(QStringLiteral("TextOpt:LoadCache - Damaged file ") + path + QStringLiteral(": ") + why);
        return false;
    }
    // CheckTextOpt found the file long enough for its words, which follow
    // the keys and the case bytes: those are read straight from its bytes.
    const auto *data = reinterpret_cast<const uchar *>(bytes.constData());
    // Keys are 32-bit little-endian numbers beginning with the first slot's, so slot 130 is read 8
    // bytes after the start of the keys.
    const auto keyOf = [data](int slot) {
        return qint32(qFromLittleEndian<quint32>(data + TextOptKeysOffset + 4 * (slot - TextOptFirstSlot)));
    };
    const qint32 count = qint32(qFromLittleEndian<quint32>(data));
    // A small module has fewer frequent words than the cache's first slot:
    // its count below the first slot means an empty cache, not damage.
    if (count < 0 || count > TextOptLastSlot) {
        IOLib::SignalContinue(QStringLiteral("TextOpt:LoadCache - Damaged file ") + path +
                              QStringLiteral(": it counts %1 words; its slots end at %2").arg(count).arg(TextOptLastSlot));
        return false;
    }
    if (count < TextOptFirstSlot)
        return false;
    // The look-up is a binary search: keys out of order, or no word codes,
    // would give other words' text without any sign of damage.
    qint32 previous = FirstWordCode - 1;
    for (int slot = TextOptFirstSlot; slot <= count; ++slot) {
        const qint32 key = keyOf(slot);
        if (key <= previous) {
            IOLib::SignalContinue(QStringLiteral("TextOpt:LoadCache - Damaged file ") + path +
                                  QStringLiteral(": slot %1 holds the word code %2, which does not follow %3")
                                      .arg(slot).arg(key).arg(previous));
            return false;
        }
        previous = key;
    }
    Count = count;
    // Slots above Count are filled too, though their keys were not checked for order; look-ups
    // must stop at Count.
    for (int slot = TextOptFirstSlot; slot <= TextOptLastSlot; ++slot) {
        Key[size_t(slot)] = keyOf(slot);
        CaseType[size_t(slot)] = data[TextOptCaseOffset + (slot - TextOptFirstSlot)];
        stored_.set(size_t(slot));
        inFile_.set(size_t(slot));
    }
    // The mapping moves into the member along with the bytes that may lie in it; left in the local
    // variable, it would end with this call while file_ still pointed there.
    mapped_ = std::move(mapped);
    file_ = bytes;
    unicode_ = unicode;
    return true;
}

bool TTextOpt::KeysBelow(qint32 lastWordCode, QString &why) const
{
    // A key equal to lastWordCode is allowed; why names the first slot that goes beyond it.
    for (int slot = TextOptFirstSlot; slot <= qMin(Count, TextOptLastSlot); ++slot)
        if (Key[size_t(slot)] > lastWordCode) {
            why = QStringLiteral("slot %1 holds the word code %2; the module's last word is %3")
                      .arg(slot).arg(Key[size_t(slot)]).arg(lastWordCode);
            return false;
        }
    return true;
}

bool TTextOpt::SaveCache(const QString &folder) const
{
    TTextOptImage image;
    image.Count = Count;
    bool unicode = false;
    for (int slot = TextOptFirstSlot; slot <= qMin(Count, TextOptLastSlot); ++slot) {
        const size_t i = size_t(slot - TextOptFirstSlot);
        image.Key[i] = Key[size_t(slot)];
        image.CaseType[i] = CaseType[size_t(slot)];
        image.Words[i] = WordOf(slot);
        // One word that needs Unicode switches the whole file to that form, since the encoding is
        // chosen once for all words.
        unicode = unicode || UniCode::IsUnicode(image.Words[i]);
    }
    const QString path = folder + TextOptFileName;
    if (!BibleDatServices::SaveFileAtomically(path, EncodeTextOpt(image, unicode))) {
        IOLib::SignalContinue(QStringLiteral("Unable to Open File ") + path);
        return false;
    }
    return true;
}

// Relies on ascending keys. With Count 131 and the wanted code in slot 130, it tries 129, moves
// low to 130 and hits. An empty cache has high at 0, below low, so the loop never runs; on a miss
// caseType and text keep their values.
bool TTextOpt::FindCacheToken(qint32 wordNo, quint8 &caseType, QString &text)
{
    int low = TextOptFirstSlot;
    int high = qMin(Count, TextOptLastSlot);
    while (low <= high) {
        const int middle = (low + high) / 2;
        const qint32 key = Key[size_t(middle)];
        if (key == wordNo) {
            caseType = CaseType[size_t(middle)];
            // The legacy translation is applied to the result at each hit and is not kept in
            // Words.
            text = BibleDat::TranslateLegacyTokens(Word(middle), owner_);
            return true;
        }
        if (key < wordNo)
            low = middle + 1;
        else
            high = middle - 1;
    }
    return false;
}

bool TTextOpt::ToStrings(const QString &path) const
{
    TStringList lines;
    lines.Add(QStringLiteral("Count: ") + QString::number(Count));
    // Case bytes other than 1 are all shown as LowerCase.
    for (int slot = TextOptFirstSlot; slot <= qMin(Count, TextOptLastSlot); ++slot)
        lines.Add(QString::number(slot) + QLatin1Char(' ') + QString::number(Key[size_t(slot)]) +
                  (CaseType[size_t(slot)] == 1 ? QStringLiteral(" UpperCase") : QStringLiteral(" LowerCase")) +
                  QStringLiteral(" <") + WordOf(slot) + QLatin1Char('>'));
    return StrngLst::SaveToFile(lines, path, false);
}
