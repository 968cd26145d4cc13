#pragma once
// TTextOpt: a module's frequent-word cache ("TextOpt.Dat"). For up to 896 word
// codes chosen by the compiler it keeps the word's text, so the verse builder
// need not read Tokens.Dat for the commonest words. The compiler fills and
// saves it; the engine loads it when a module opens.
#include "engine/MappedFile.h"
#include "engine/ModuleLayout.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <bitset>
#include <memory>

class TDBControl;

// The cache's words by slot, made at the first write: a module record that
// never shows a frequent word (a search, a placeholder record) does not make
// room for 1024 texts. A slot not written reads as empty.
class TSlotWords {
public:
    static constexpr int Slots = ModuleLayout::TextOptLastSlot + 1;
    QString &operator[](size_t slot)
    {
        if (!words_)
            words_ = std::make_unique<std::array<QString, Slots>>();
        return (*words_)[slot];
    }
    const QString &operator[](size_t slot) const
    {
        static const QString empty;
        return words_ ? (*words_)[slot] : empty;
    }
    void fill(const QString &text)
    {
        if (!words_ && text.isEmpty())
            return;
        if (!words_)
            words_ = std::make_unique<std::array<QString, Slots>>();
        words_->fill(text);
    }

private:
    std::unique_ptr<std::array<QString, Slots>> words_;
};

class TTextOpt {
public:
    // The version record of the module the cache belongs to (for the legacy
    // test and the legacy-token translation); may be null.
    explicit TTextOpt(const TDBControl *owner = nullptr) : owner_(owner) {}

    // The highest slot in use (128..1023 when loaded; 0 for an empty cache).
    qint32 Count = 0;
    // Indexed by slot; slots below 128 are never used.
    std::array<qint32, ModuleLayout::TextOptLastSlot + 1> Key{};
    std::array<quint8, ModuleLayout::TextOptLastSlot + 1> CaseType{};
    // The words as the program shows them. After LoadCache a slot is empty
    // until Word() first reads it from the file's bytes: read loaded words
    // through Word().
    TSlotWords Words;

    void Clear();
    // Clears the cache and gives it to Owner's module.
    void Reset(const TDBControl *owner)
    {
        Clear();
        owner_ = owner;
    }
    // Loads Folder + "TextOpt.Dat" (Folder ends in a separator). False when
    // the file is missing (reported unless the module is a legacy one),
    // damaged (reported: also keys that are no word codes or do not
    // ascend) or its Count lies outside 128..1023.
    bool LoadCache(const QString &folder);
    // True when every key is a word code up to LastWordCode; else Why.
    bool KeysBelow(qint32 lastWordCode, QString &why) const;
    // Writes the Unicode form when any word holds a character above 127,
    // else the ANSI form; false (reported) when the file cannot be written.
    bool SaveCache(const QString &folder) const;
    // Binary search of Key[128..Count]; on a hit the slot's case byte and text.
    bool FindCacheToken(qint32 wordNo, quint8 &caseType, QString &text);
    // The word of Slot, converted from its stored form on first use.
    const QString &Word(int slot);
    // A text dump of the cache into Path.
    bool ToStrings(const QString &path) const;

private:
    // The word of Slot as Word() gives it, without keeping the conversion.
    QString WordOf(int slot) const;
    // The stored text of a slot whose word has not been converted yet.
    QString StoredText(int slot) const;

    const TDBControl *owner_;
    // Slots whose Words entry still holds the stored text: most of the 896
    // words are never shown by a request, so opening a module converts none.
    std::bitset<ModuleLayout::TextOptLastSlot + 1> stored_;
    // Slots whose stored text is still only in the loaded file's bytes.
    std::bitset<ModuleLayout::TextOptLastSlot + 1> inFile_;
    TMappedFile mapped_;   // the file, when mapped; file_ then reads it in place
    QByteArray file_;
    bool unicode_ = false;
};
