#pragma once
// A compiled module read back through the engine's own verse reader, as
// "scripts/bench verses" reads it: each verse built as raw marked-up text,
// then its plain text. The compiler's tests compare that with the source.
#include "core/KyvTypes.h"
#include "engine/BibleDat.h"
#include "engine/BibleFil.h"
#include "engine/DLLCalls.h"
#include "engine/DLLInit.h"
#include "engine/DLLVTxt.h"
#include "engine/DLLVrsn.h"
#include "engine/MarkupCodes.h"

#include <QDir>
#include <QRegularExpression>

class TEngineReadBack {
public:
    // Opens the module in Folder as the only Bible of a catalogue of its own.
    bool Open(const QString &folder, QString &why)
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
        catalogue.AddModuleWithModuleCode(version.ModuleAbr(), mcBible);
        catalogue.SetModuleCode(mcBible);
        catalogue.SetModuleDBCode(dbBinary);
        catalogue.SetModulePath(path);
        catalogue.SetModuleTitle(version.ModuleTitle());
        catalogue.EndAccess();
        DLLInit::Initial();
        m_open = true;
        if (!DLLCalls::SetMdsPtr(VSN, 0, {}, 0)) {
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
        delete BibleFil::BibleCtl;
        BibleFil::BibleCtl = m_savedCatalogue;
        KyvTypes::CurrentBibleVersion = m_savedBible;
    }
    int TotalVerses() const { return DLLVrsn::MdsPtr ? DLLVrsn::MdsPtr->Version->TotalVerses() : 0; }

    // Verse N as plain text; empty when it cannot be built.
    QString Verse(int n) const
    {
        QString text;
        if (DLLVTxt::VerseTxt(VSN, 0, n, {}, text, fmRawNothing) != DLLVTxt::vtBuilt)
            return QString();
        return MarkupCodes::PlainText(text);
    }

private:
    bool m_open = false;
    TNotePtr m_savedBible = 0;
    TBibleCtl *m_savedCatalogue = nullptr;
};

// The one list of differences a verse read back may show against its source
// text: the typographic forms the engine gives (a right quotation mark for an
// apostrophe, an em dash for a double hyphen) and the blanks between pieces
// (runs of blanks read as one; a blank the compiler keeps between a dash and
// the punctuation after it). Letters, their case and every other character
// must come back exactly.
inline QString WithAllowedDifferences(const QString &text)
{
    static const QRegularExpression dashBlank(QStringLiteral("-- ([;:,.?!)])"));
    return QString(text)
        .replace(QChar(0x2019), u'\'')
        .replace(QString(QChar(0x2014)), QStringLiteral("--"))
        .replace(dashBlank, QStringLiteral("--\\1"))
        .simplified();
}
