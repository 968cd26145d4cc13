#pragma once
// A runner with its log files in a scratch user data folder, for the
// compiler's tests; the current runner while it lives.
#include "compiler/BuildServices.h"
#include "compiler/SysTool.h"
#include "engine/BibleFil.h"
#include "testing/TestSupport.h"

#include <QDir>
#include <memory>
#include <ostream>

// Readable QString values in failure messages; control characters as <n>.
inline void PrintTo(const QString &s, std::ostream *os)
{
    QString out;
    for (QChar c : s)
        out += c.unicode() < 32 ? QStringLiteral("<%1>").arg(c.unicode()) : QString(c);
    *os << '"' << out.toStdString() << '"';
}

class ScratchRunner {
public:
    explicit ScratchRunner(const QString &name)
        : folder(KyvTest::ScratchDir(name))
    {
        BuildServices::SetUserDataFolder(folder);
        BuildServices::InitialUnicodeTranslationTables();
        RememberedToolPaths() = TToolPathMemory();
        runner = std::make_unique<TSystemTools>();
        SystemTools = runner.get();
    }
    ~ScratchRunner()
    {
        runner.reset();
        BuildServices::EndBuildRecord();
        BuildServices::SetDeveloperMode(false);
        BuildServices::SetCodePage(CDPG_English);
    }
    // All lines written to the log view so far, without their time stamps.
    QStringList logLines() const
    {
        QStringList out;
        for (const QString &line : runner->SystemLog)
            out << line.mid(9);
        return out;
    }

    QString folder;
    std::unique_ptr<TSystemTools> runner;
};

// A catalogue of the test's own while it lives (the one before is put back),
// into which text note sets are entered.
class ScratchCatalogue {
public:
    ScratchCatalogue() : m_saved(BibleFil::BibleCtl) { BibleFil::BibleCtl = new TBibleCtl; }
    ~ScratchCatalogue()
    {
        delete BibleFil::BibleCtl;
        BibleFil::BibleCtl = m_saved;
    }
    ScratchCatalogue(const ScratchCatalogue &) = delete;
    ScratchCatalogue &operator=(const ScratchCatalogue &) = delete;

    // Enters a commentary-kind text note set kept at Path (its language
    // left as entered unless given); its note pointer.
    TNotePtr AddTextSet(const QString &abbreviation, TModuleCode code, const QString &path,
                        TLanguageCode language = lcUndefined)
    {
        TBibleCtl &catalogue = *BibleFil::BibleCtl;
        catalogue.AddModuleWithNoteType(abbreviation, NTS);
        catalogue.SetModuleCode(code);
        catalogue.SetModuleDBCode(dbText);
        catalogue.SetModulePath(path);
        if (language != lcUndefined)
            catalogue.SetModuleLanguageCode(language);
        const TNotePtr pointer = catalogue.GetModuleNotePtr();
        catalogue.EndAccess();
        return pointer;
    }

private:
    TBibleCtl *m_saved;
};
