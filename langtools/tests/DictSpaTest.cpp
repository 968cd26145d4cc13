// The link check of the Spanish dictionary on a small dictionary of our own:
// its entries written through the notes engine, its index built by the
// builders' dictionary index tool, looked up as the program looks up a
// dictionary word. The entries are invented for the test in the style of a
// Bible dictionary.
#include "langtools/DictSpa.h"

#include "builders/BmIndex.h"
#include "compiler/BuildServices.h"
#include "compiler/SysTool.h"
#include "core/NeighbourServices.h"
#include "core/Services.h"
#include "core/tests/MessageFileFixture.h"
#include "engine/DLLNotes.h"
#include "engine/tests/NoteSetFixture.h"
#include "platform/Dialogs.h"
#include "platform/StringList.h"
#include "search/DictCtl.h"
#include "search/SearchInstall.h"
#include "testing/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Entry number, then its lines: the headword in bold on the first line, links
// underlined ("\%"), one of them across a line break.
struct TEntry {
    int Number;
    QStringList Lines;
};

// Built on the first call and shared by reference. The numbers run from 1 to 26 without a gap, so
// entry n stands at index n - 1; the read-back of entry 19 relies on that.
const QList<TEntry> &SpanishEntries()
{
    static const QList<TEntry> entries = {
        {1, {"\\\\Agua\\\\ Elemento indispensable para la vida en las tierras de la Biblia. Las lluvias de otoño y "
             "primavera llenaban las \\%cisternas\\% y los pozos.",
             "Jesús se llama a sí mismo el \\%agua viva\\% (Jn 4:10)."}},
        {2, {"\\\\Altar\\\\ Mesa de piedra o de tierra sobre la cual se ofrecían los \\%sacrificios\\%. Véase "
             "\\%Templo\\%."}},
        {3, {"\\\\Ángel\\\\ Mensajero de Dios enviado a los hombres. Los \\%querubines\\% guardaban el camino del "
             "árbol de la vida; véase \\%Querubín\\%."}},
        {4, {"\\\\Arca\\\\ 1. La nave que \\%Noé\\% construyó por mandato de Dios.",
             "2. El cofre sagrado del \\%arca del pacto\\%, cubierto de oro."}},
        {5, {"\\\\Bautismo\\\\ Lavamiento con agua como señal de arrepentimiento, predicado por \\%Juan el "
             "Bautista\\% en el Jordán."}},
        {6, {"\\\\Cisterna\\\\ Depósito cavado en la roca para recoger el \\%agua\\% de lluvia."}},
        {7, {"\\\\Cordero\\\\ Animal del sacrificio diario y de la \\%Pascua\\%. Juan llama a Jesús el \\%cordero de "
             "Dios\\%."}},
        {8, {"\\\\Cruz\\\\ Instrumento de muerte de los romanos. Jesús fue crucificado en el \\%Gólgota\\%."}},
        {9, {"\\\\Diezmo\\\\ La décima parte de los frutos, dada a los hijos de \\%Leví\\%."}},
        {10, {"\\\\Espíritu\\\\ El Espíritu Santo descendió sobre los discípulos en \\%Pentecostés\\%."}},
        {11, {"\\\\Fe\\\\ Confianza en Dios y en sus promesas; por la \\%gracia\\% sois salvos por medio de la fe."}},
        {12, {"\\\\Gracia\\\\ Favor inmerecido de Dios, contrario a las obras de la \\%ley\\%; se recibe por la "
              "\\%fe\\%."}},
        {13, {"\\\\Jerusalén\\\\ Ciudad de David, edificada sobre el monte \\%Sion\\%, donde Salomón levantó el "
              "\\%Templo\\%."}},
        {14, {"\\\\Ley\\\\ Los mandamientos dados por medio de \\%Moisés\\% en el Sinaí como parte del \\%pacto\\%."}},
        {15, {"\\\\Maná\\\\ Pan que Dios dio a Israel en el \\%desierto\\% durante cuarenta años."}},
        {16, {"\\\\Moisés\\\\ Caudillo que sacó al pueblo de \\%Egipto\\% y por cuyo medio fue dada la \\%ley.\\%"}},
        {17, {"\\\\Noé\\\\ Varón justo que halló gracia ante Dios y fue salvado del \\%diluvio\\% en el \\%arca\\%."}},
        {18, {"\\\\Oración\\\\ Conversación del creyente con Dios, hecha con \\%fe\\%."}},
        {19, {"\\\\Pacto\\\\ Alianza de Dios con \\%Abraham\\% y su descendencia; sus tablas se guardaban en el "
              "\\%arca del",
              "pacto\\%."}},
        {20, {"\\\\Pan\\\\ Alimento principal del pueblo. Véase \\%maná\\% y los \\%panes de la proposición\\%."}},
        {21, {"\\\\Pascua\\\\ Fiesta que recuerda la salida de \\%Egipto\\%, cuando se sacrificaba un \\%Cordero\\%."}},
        {22, {"\\\\Sacrificio\\\\ Ofrenda presentada a Dios sobre el \\%altar\\%."}},
        {23, {"\\\\Sábado\\\\ El séptimo día de la semana, día de \\%reposo\\% para Israel."}},
        {24, {"\\\\Templo\\\\ Casa de Dios en Jerusalén, edificada por \\%Salomón\\%, con su \\%altar\\% de bronce."}},
        {25, {"\\\\Vid\\\\ Planta de la tierra prometida; de su fruto se hace el \\%vino\\%."}},
        {26, {"\\\\Vino\\\\ Bebida del fruto de la \\%vid\\%, señal de alegría."}},
    };
    return entries;
}

class TDictionaryHost : public MsgsTest::TTestMainForm {
public:
    TDictionaryHost() { DictionaryIndices = new TStringList; }
    ~TDictionaryHost() override
    {
        // The unloading comes first, while DictionaryIndices still points to a live list.
        DictCtl::UnloadDictionaries();
        delete DictionaryIndices;
    }
};

// Builds on the note set catalogue of the base fixture and adds what the dictionary tools need
// around it: the main form, the search services, a system tools object and a temporary folder for
// the report. The dictionary itself is not made here, so a test can run without it.
class SpanishDictionaryTest : public NoteSetCatalogueTest {
protected:
    void SetUp() override
    {
        // The base is set up first and taken down last, so the form and the tools object come and
        // go while the base's own set-up still stands.
        NoteSetCatalogueTest::SetUp();
        host_ = std::make_unique<TDictionaryHost>();
        Search::InstallServices();
        ASSERT_TRUE(work_.isValid());
        Services::ShellQueries.IniRegistryRead.Set(
            [this](const QString &key) { return key == "DeveloperWorkFolder" ? work_.path() : QString(); });
        BuildServices::SetUserDataFolder(work_.path() + "/User/");
        QDir().mkpath(work_.path() + "/User/");
        runner_ = std::make_unique<TSystemTools>();
        SystemTools = runner_.get();
        runner_->Caption = "Build Dictionary Index";
        runner_->ErrorFileName = "t.txt";
        runner_->SysLogOpen();
    }
    void TearDown() override
    {
        // SystemTools points at the object that runner_ owns, without owning it, so it is cleared
        // before the object is deleted.
        SystemTools = nullptr;
        runner_.reset();
        Services::ShellQueries.IniRegistryRead.Reset();
        // The form's destructor unloads the dictionaries, so it runs before the base fixture takes
        // its own set-up down.
        host_.reset();
        NoteSetCatalogueTest::TearDown();
    }

    // "_DctSpa" with its entries and the index the builders' tool makes.
    void MakeDictionary()
    {
        const TNotePtr set = CreateSet("_DctSpa", 4, mcDictionary);
        // Note 0 is kept for the index, and the entries follow under their own numbers from 1.
        // Until the index tool has run, it holds just this one line.
        Write(set, 0, {"$Index"});
        for (const TEntry &entry : SpanishEntries())
            Write(set, entry.Number, entry.Lines);
        // The tool takes its input from the runner and not from arguments, so Source is set before
        // the call.
        runner_->Source = "_DctSpa/";
        ASSERT_TRUE(BmIndex::BuildDictionaryIndex()) << runner_->SystemLog.join('\n').toStdString();
        QString header;
        TStringList index;
        ASSERT_TRUE(DLLNotes::NoteTextRead(TPC, set, 0, header, index));
        // 26 entries have to give 27 lines, one more than there are entries. A shorter index means
        // that an entry was not taken in, and links to it could then be reported as missing.
        ASSERT_EQ(index.Count(), SpanishEntries().size() + 1) << index.ToQStringList().join('|').toStdString();
    }
    // A failed ASSERT here returns from this helper alone; MakeDictionary goes on with the next
    // entry, and the test is still marked as failed.
    static void Write(TNotePtr set, int number, const QStringList &lines)
    {
        TStringList list;
        list.SetLines(lines);
        ASSERT_TRUE(DLLNotes::NoteTextWrite(TPC, set, number, list, QString(), false, true));
    }

    QTemporaryDir work_;
    std::unique_ptr<TDictionaryHost> host_;
    std::unique_ptr<TSystemTools> runner_;
    Platform::TScopedScriptedDialogs dialogs_;
};

} // namespace

// Links whose first word is an entry (also through the plural and the
// punctuation the look-up passes over, and across a line break) are not
// reported; the others are, each with its entry's number, in entry order.
TEST_F(SpanishDictionaryTest, ReportGolden)
{
    MakeDictionary();
    // Some links traced: "cisternas" in entry 1 is found as Cisterna through the plural, "ley." in
    // entry 16 as Ley past the full stop, "arca del pacto" in entry 19 as Arca across its two
    // lines. "Juan el Bautista" in entry 5 is reported, since Juan is no entry.
    ASSERT_TRUE(DictSpa::CheckSpanishDictionary()) << dialogs_->Shown().value(0).Text.toStdString();
    EXPECT_TRUE(dialogs_->Shown().isEmpty()) << dialogs_->Shown().value(0).Text.toStdString();
    const QByteArray report = KyvTest::ReadAll(work_.filePath("Report.Txt"));
    const QByteArray golden =
        KyvTest::ReadAll(QString::fromLocal8Bit(qgetenv("KYV_SOURCE_DIR")) + "/langtools/tests/data/dictionary/Report.Golden.Txt");
    // An empty golden would match an empty report, and the test would pass without having compared
    // a single link.
    ASSERT_FALSE(golden.isEmpty());
    EXPECT_EQ(report, golden) << report.toStdString();
    // the entries are left as they were
    QString header;
    TStringList lines;
    // Entry 19 is the one whose link runs over a line break, so a check that joined its lines and
    // wrote them back would show here. It stands at index 18.
    ASSERT_TRUE(DLLNotes::NoteTextRead(TPC, BibleFil::BibleCtl->DefaultDictionary(), 19, header, lines));
    EXPECT_EQ(lines.ToQStringList(), SpanishEntries()[18].Lines);
}

TEST_F(SpanishDictionaryTest, WithoutTheDictionaryNothingIsWritten)
{
    // MakeDictionary is not called, so this test has written no "_DctSpa": the check returns false
    // after one message and leaves no report.
    EXPECT_FALSE(DictSpa::CheckSpanishDictionary());
    ASSERT_EQ(dialogs_->Shown().size(), 1);
    EXPECT_EQ(dialogs_->Shown()[0].Text, "DictSpa.CheckHyperlinks Dictionary note found: _DctSpa");
    EXPECT_FALSE(QFile::exists(work_.filePath("Report.Txt")));
}
