/*
 * Reads a compiled module's folder back into text so that tests can compare it with their source.
 * Load has to succeed first, because it fills the version data, the word list and the raw text and
 * index bytes that the other calls use. A verse number is looked up in the index, its slice of the
 * text is split into codes, and the codes are turned into hot tokens or words with their capitals
 * restored. LetterWords cuts ordinary text into comparable words.
 */
#pragma once
// A small reader of compiled modules for the compiler's tests: verse codes
// back to words through the layout library, so a test can check what a
// compile wrote without the engine.
#include "compiler/BMmktx.h"
#include "engine/BibleDat.h"
#include "engine/ModuleLayout.h"
#include "testing/TestSupport.h"

#include <QStringList>

class TCompiledModule {
public:
    bool Load(const QString &folder)
    {
        m_folder = folder;
        QString why;
        if (!m_version.VersionLoad(folder, folder))
            return false;
        m_text = KyvTest::ReadAll(folder + "Text.Dat");
        m_index = KyvTest::ReadAll(folder + "TextNdx.Dat");
        return m_words.Load(folder, m_version.CaseSensitiveSearchesFlg(), m_version.UnicodeTokens(), why);
    }
    const TDBControl &Version() const { return m_version; }
    const BMmktx::TCompiledWords &Words() const { return m_words; }
    QByteArray TextIndex() const { return m_index; }

    // The codes of verse N (from 1).
    QList<qint32> Codes(quint32 n) const
    {
        using namespace ModuleLayout;
        TIndexEntry entry;
        QString why;
        const TIndexHeader header = ReadIndexHeader(m_index);
        bool ok = false;
        if (header.Form == ifUnpacked) {
            ok = UnpackedEntry(m_index, 4, n, entry, why);
        } else {
            TPackedIndexView view{m_index, header.Part1Length, 0, header.Part1Length};
            ok = view.Entry(n, entry, why);
        }
        QList<qint32> codes;
        if (ok)
            ForEachTextCode(Slice(m_text, entry.Offset, entry.Length),
                            CodeWidthOf(m_version.LargeDatabaseFlg(), m_version.MediumDataBaseFlg()),
                            [&codes](qint32 code) { codes.append(code); }, why);
        return codes;
    }

    // Verse N as its words and pieces, case codes applied, blanks between.
    QString Verse(quint32 n) const
    {
        const QStringList &words = m_words.Words();
        QStringList out;
        int caseCode = 0;
        for (qint32 code : Codes(n)) {
            if (code == 1 || code == 2) {
                caseCode = code;
                continue;
            }
            QString text;
            if (code >= 5 && code <= 127)
                text = m_version.GetHotTokens(code);
            else if (code >= 257 && code - 257 < words.size())
                text = words.at(code - 257);
            else
                continue;
            if (!m_version.CaseSensitiveSearchesFlg() && !text.isEmpty() && text[0].isLetter()) {
                const bool stored = code <= 127 ? m_version.GetHotTokensCase(code) : storedCapital(code);
                text = text.toLower();
                if (caseCode == 2)
                    text = text.toUpper();
                else if (caseCode == 1 || stored)
                    text[0] = text[0].toUpper();
            }
            caseCode = 0;
            out << text.trimmed();
        }
        return out.join(u' ');
    }

private:
    bool storedCapital(qint32 code) const
    {
        BMmktx::TWordEntry entry;
        return m_words.Find(m_words.Words().at(code - 257), entry) && entry.StoredCapitalised;
    }

    QString m_folder;
    TDBControl m_version;
    BMmktx::TCompiledWords m_words;
    QByteArray m_text, m_index;
};

// The words of a text: runs of letters, as written.
inline QStringList LetterWords(const QString &text)
{
    QStringList words;
    QString word;
    for (QChar c : text + u' ') {
        if (c.isLetter()) {
            word += c;
        } else if (!word.isEmpty()) {
            words << word;
            word.clear();
        }
    }
    return words;
}
