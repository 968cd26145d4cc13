#pragma once
// The text maker: reads the module's source a second time, cuts every line
// into tokens exactly as the tokenizer did and writes each token as its code
// ("Text.Dat": control codes, hot tokens, word numbers, Strong's codes), one
// run per verse or note, with the offset of every run ("TextNdx.Dat", 4 bytes
// each, packed afterwards). Words are looked up in the "Tokens.Dat" and
// "XrefNdx.Dat" the optimiser has just written, through the layout library.
// It also completes the frequent-word cache with the words' numbers.
#include <QHash>
#include <QString>
#include <QStringList>

namespace BMmktx {

// Control codes of Text.Dat.
enum : int { kFootnote = 0, kCapitalFirst = 1, kAllCapitals = 2, kVariant = 4 };
constexpr int kTokenWorkLimit = 2048;
constexpr int kFirstWordNumber = 257;

bool MakeText();

// The words of a compiled module as the engine finds them: the compared form
// (first letter upper case in a module whose searches ignore case) to the
// word number and whether the stored form begins with anything but a
// lower-case letter.
struct TWordEntry {
    int Number = 0;
    bool StoredCapitalised = false;
};
class TCompiledWords {
public:
    // Reads Folder's XrefNdx.Dat and Tokens.Dat, whose words are UTF-16 when
    // UnicodeTokens (the version record's flag); false with a reason on damage.
    bool Load(const QString &folder, bool caseSensitive, bool unicodeTokens, QString &why);
    // Exact look-up; false when the word is not in the module.
    bool Find(const QString &word, TWordEntry &entry) const;
    int Count() const { return int(m_words.size()); }
    const QStringList &Words() const { return m_words; }   // in word-number order
    // The character size the engine will read Tokens.Dat with.
    bool Unicode() const { return m_unicode; }

private:
    QHash<QString, TWordEntry> m_index;
    QStringList m_words;
    bool m_unicode = false;
    bool m_caseSensitive = false;
};

} // namespace BMmktx
