#pragma once
// Dictionaries made from real data: the King James module compiled by our own
// compiler is the default Bible (VSN 0), and text note sets written through
// the notes engine hold indexes of its words. "OTW" indexes every Old
// Testament word and "NTW" every New Testament word, each headword pointing
// at the first KJV verse that holds it (slot 1); a few headwords point at
// entry notes of the set itself. A main window holds the index cache.
#include "engine/tests/CompiledKjvFixture.h"
#include "engine/tests/NoteStateReset.h"

#include "core/CommonNoteSets.h"
#include "core/MainForm.h"
#include "core/tests/MessageFileFixture.h"
#include "engine/BibleDatServices.h"
#include "engine/BibleFilNoteControl.h"
#include "engine/DLLNotes.h"
#include "platform/StringList.h"
#include "search/DictCtl.h"
#include "testing/TestSupport.h"

#include <QMap>
#include <QRegularExpression>

class TDictionaryTestHost : public MsgsTest::TTestMainForm {
public:
    TDictionaryTestHost() { DictionaryIndices = new TStringList; }
    ~TDictionaryTestHost() override
    {
        DictCtl::UnloadDictionaries();
        delete DictionaryIndices;
    }
};

// Every word of the verses First..Last (1-based) in lower case, with the
// first verse that holds it; made once per run.
inline const QMap<QString, int> &DictionaryFixtureWords(bool newTestament)
{
    static QMap<QString, int> words[2];
    QMap<QString, int> &map = words[newTestament ? 1 : 0];
    if (map.isEmpty()) {
        const QStringList &verses = KyvTest::KjvVerses();
        const int first = newTestament ? 23146 : 1;
        const int last = newTestament ? int(verses.size()) : 23145;
        static const QRegularExpression word(QStringLiteral("[A-Za-z]+"));
        for (int v = first; v <= last; ++v) {
            auto it = word.globalMatch(verses[v - 1]);
            while (it.hasNext()) {
                const QString w = it.next().captured().toLower();
                if (!map.contains(w))
                    map.insert(w, v);
            }
        }
    }
    return map;
}

class DictionaryWorldTest : public CompiledKjvTest {
protected:
    void SetUp() override
    {
        CompiledKjvTest::SetUp();
        if (IsSkipped())
            return;
        BibleDatServices::ResetHooks();
        BibleDatServices::Hooks().IsValidCategory.Set([](int) { return true; });
        BibleFil::InstallNoteSetCatalogue();
        DLLNotes::ResetHooks();
        DLLNotes::InitializationDLLNotes();
        host_ = std::make_unique<TDictionaryTestHost>();
    }
    void TearDown() override
    {
        host_.reset();
        ResetNoteState();
        Common::ResetNoteSetCatalogue();
        BibleDatServices::ResetHooks();
        CompiledKjvTest::TearDown();
    }

    // A text note set in the data folder, registered and selected.
    TNotePtr CreateTextSet(const QString &abbr, TModuleCode code = mcDictionary, TLanguageCode language = lcEnglish,
                           const QString &title = QString(), const QString &author = QString())
    {
        TNoteControl control;
        BibleFil::InitNotesCtl(control);
        control.ModuleAbr = abbr;
        control.ModuleCode = code;
        control.NoteType = BibleFil::ModuleCodeToNoteType(code);
        control.Language = language;
        control.Title = title.isEmpty() ? abbr + QStringLiteral(" words") : title;
        control.Author = author;
        const QString path = root_ + QStringLiteral("/Data/") + abbr;
        EXPECT_TRUE(
            BibleFil::SaveNotesCtl(path + "00/" + BibleFil::GetModuleSuffix(control.NoteType) + "03000", control));
        EXPECT_TRUE(BibleFil::BibleCtl->AddModuleFromNoteControlData(control, path));
        BibleFil::BibleCtl->SetModuleSelected(true);
        const TNotePtr notePtr = BibleFil::BibleCtl->GetModuleNotePtr();
        BibleFil::BibleCtl->EndAccess();
        return notePtr;
    }

    static void WriteNote(TNotePtr notePtr, int noteNmbr, const QStringList &lines)
    {
        TStringList list;
        list.SetLines(lines);
        ASSERT_TRUE(DLLNotes::NoteTextWrite(TPC, notePtr, noteNmbr, list, QString(), false, true));
    }

    // The index note of a word set in its stored (internal) form: "love"
    // and two headwords that repeat it point at entry notes 1 to 3, the rest
    // at KJV verses.
    static QStringList WordIndex(bool newTestament)
    {
        QStringList lines{QStringLiteral("$Index"), QStringLiteral("$Index 1 KJV")};
        const QMap<QString, int> &words = DictionaryFixtureWords(newTestament);
        for (auto it = words.begin(); it != words.end(); ++it) {
            if (it.key() == QLatin1String("love")) {
                lines << QStringLiteral("00001 love");
                lines << QStringLiteral("00002 love, of God");
                lines << QStringLiteral("00003 love feast");
                continue;
            }
            lines << QString::number(100000 + it.value()) + QLatin1Char(' ') + it.key();
        }
        return lines;
    }

    // Writing a whole word index through the notes engine takes seconds
    // under the sanitizers, so the first set written is kept and later sets
    // of the same testament get a copy of its note file.
    TNotePtr CreateWordSet(const QString &abbr, bool newTestament, TLanguageCode language = lcEnglish)
    {
        static QByteArray written[2];
        QByteArray &kept = written[newTestament ? 1 : 0];
        const TNotePtr notePtr = CreateTextSet(abbr, mcDictionary, language);
        const QString noteFile = root_ + QStringLiteral("/Data/") + abbr + QStringLiteral("00/") +
                                 BibleFil::GetModuleSuffix(TPC) + QStringLiteral("00000");
        if (!kept.isEmpty()) {
            EXPECT_TRUE(KyvTest::WriteAll(noteFile, kept));
            return notePtr;
        }
        WriteNote(notePtr, 0, WordIndex(newTestament));
        for (int n = 1; n <= 3; ++n)
            WriteNote(notePtr, n, {QStringLiteral("Entry %1").arg(n)});
        kept = KyvTest::ReadAll(noteFile);
        return notePtr;
    }

    std::unique_ptr<TDictionaryTestHost> host_;
};
