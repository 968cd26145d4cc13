#pragma once
// A compiled module read back through the engine's own verse reader, as
// "scripts/bench verses" reads it: each verse built as raw marked-up text,
// then its plain text. The compiler's tests compare that with the source.
#include "core/KyvTypes.h"
#include "core/Services.h"
#include "engine/BibleDat.h"
#include "engine/BibleFil.h"
#include "engine/DLLCalls.h"
#include "engine/DLLInit.h"
#include "engine/DLLSrch.h"
#include "engine/DLLVTxt.h"
#include "engine/DLLVrsn.h"
#include "engine/MarkupCodes.h"

#include <QDir>
#include <QRegularExpression>

class TEngineReadBack {
public:
    // Opens the module in Folder as the only module of a catalogue of its
    // own: a Bible, or (Code mcBook) a topical book, whose entries are its topics.
    bool Open(const QString &folder, QString &why, TModuleCode code = mcBible)
    {
        QString path = QDir(folder).absolutePath();
        if (!path.endsWith(u'/'))
            path += u'/';
        TDBControl version;
        if (!version.VersionLoad(path, path)) {
            why = path + ": no readable version record (" + version.LastLoadError() + ")";
            return false;
        }
        m_savedBible = KyvTypes::CurrentBibleVersion;
        m_savedCatalogue = BibleFil::BibleCtl;
        KyvTypes::CurrentBibleVersion = 0;
        BibleFil::BibleCtl = new TBibleCtl;
        TBibleCtl &catalogue = *BibleFil::BibleCtl;
        catalogue.AddModuleWithModuleCode(version.ModuleAbr(), code);
        catalogue.SetModuleCode(code);
        catalogue.SetModuleDBCode(dbBinary);
        catalogue.SetModulePath(path);
        catalogue.SetModuleTitle(version.ModuleTitle());
        m_type = code == mcBible ? VSN : TPC;
        m_pointer = catalogue.GetModuleNotePtr();
        catalogue.EndAccess();
        DLLInit::Initial();
        DLLSrch::ClearRange();
        m_open = true;
        // Read as an English reader sees it: a language that sets its dashes
        // apart (French) would add blanks around them.
        if (Services::Shell.OptLanguage.IsStandIn()) {
            Services::Shell.OptLanguage.Set([] { return QStringLiteral("Eng"); });
            m_language = true;
        }
        if (!DLLCalls::SetMdsPtr(m_type, m_pointer, {}, 0)) {
            why = path + ": the module cannot be opened " + DLLVrsn::LastDoInitError();
            return false;
        }
        return true;
    }
    ~TEngineReadBack()
    {
        if (!m_open)
            return;
        DLLCalls::ShutDownAllDatabases();
        DLLInit::FreeWorkAreas();
        if (m_language)
            Services::Shell.OptLanguage.Reset();
        delete BibleFil::BibleCtl;
        BibleFil::BibleCtl = m_savedCatalogue;
        KyvTypes::CurrentBibleVersion = m_savedBible;
    }
    int TotalVerses() const { return DLLVrsn::MdsPtr ? DLLVrsn::MdsPtr->Version->TotalVerses() : 0; }

    // Verse N as plain text (footnotes shown with dbFootNotes among Options);
    // empty when it cannot be built.
    QString Verse(int n, TDataBaseOptions options = {}) const
    {
        QString text;
        if (DLLVTxt::VerseTxt(m_type, m_pointer, n, options, text, fmRawNothing) != DLLVTxt::vtBuilt)
            return QString();
        return MarkupCodes::PlainText(text);
    }

    // The verses a search for one word finds, ascending; empty, with the
    // engine's reason in Why, when the search does not find it.
    QList<int> Found(const QString &word, QString &why) const
    {
        TVerseListArray list;
        QList<int> verses;
        const int result = DLLSrch::DoSearch(word, list, false);
        why = DLLSrch::LastSearchError();
        if (result != DLLSrch::srFound)
            return verses;
        for (int i = 1; i <= list.value(0); ++i)
            verses << list[i];
        return verses;
    }

private:
    bool m_open = false;
    TNoteType m_type = VSN;
    TNotePtr m_pointer = 0;
    bool m_language = false;   // the reader's language was set for the read
    TNotePtr m_savedBible = 0;
    TBibleCtl *m_savedCatalogue = nullptr;
};

// The one list of differences a text read back may show against its source:
// the typographic forms the engine gives. A double backquote becomes an
// opening quotation mark and two apostrophes a closing one; an apostrophe or
// a backquote becomes an opening single quotation mark at the start, after a
// blank or an opening bracket, else a closing one (an apostrophe); a double
// hyphen becomes an em dash. An opening parenthesis alone is stored as the
// leading piece of the next word and a closing one alone opens a group the
// reader writes without a blank before it, so "( x )" reads back "(x)"; the
// reader writes an opening quotation mark alone between blanks joined to
// what follows it, so "\u201C \u2018" reads back "\u201C\u2018". A closing
// mark alone keeps its blank ("me?\u2019 \u201D"). Every other
// character (straight double quotes too), letters and their case, and every
// blank must come back exactly.
inline QString ExpectedReadBack(const QString &source)
{
    static const QString openingAfter = QStringLiteral(" ([{\u2014\u201C");
    QString text = source;
    text.replace(QStringLiteral("( "), QStringLiteral("("));
    text.replace(QStringLiteral(" )"), QStringLiteral(")"));
    text.replace(QStringLiteral("\u201C \u2018"), QStringLiteral("\u201C\u2018"));
    text.replace(QStringLiteral("--"), QString(QChar(0x2014)));
    text.replace(QStringLiteral("``"), QString(QChar(0x201C)));
    text.replace(QStringLiteral("''"), QString(QChar(0x201D)));
    // Three dots are the ellipsis character.
    text.replace(QStringLiteral("..."), QString(QChar(0x2026)));
    for (qsizetype i = 0; i < text.size(); ++i) {
        const bool opening = i == 0 || openingAfter.contains(text[i - 1]);
        if (text[i] == u'\'' || text[i] == u'`')
            text[i] = opening ? QChar(0x2018) : QChar(0x2019);
    }
    return text;
}

// Verse N (from 0) of the filler that makes a small source big enough to
// compile: ten words of four letters ("zqaa zqab ...") for each of the first
// sixteen verses, 160 words in all, then "zqaa" alone.
inline QString FillerVerse(qsizetype n)
{
    if (n >= 16)
        return QStringLiteral("zqaa");
    QStringList words;
    for (qsizetype i = n * 10; i < n * 10 + 10; ++i)
        words << QStringLiteral("zq") + QChar(u'a' + int(i / 26)) + QChar(u'a' + int(i % 26));
    return words.join(u' ');
}
