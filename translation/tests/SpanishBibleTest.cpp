// The proper-noun work list and the name standardisation on a Spanish Bible
// of our own (a few verses of Genesis, Exodus, Matthew, Acts and Hebrews in
// our own Spanish words, every other verse a filler word) compiled by our
// compiler, against the King James module as the English Bible "AV".
// (Built outside the unity files, as the engine's fixtures require.)
#include "engine/tests/CompiledKjvFixture.h"

#include "compiler/KjvModule.h"
#include "core/NeighbourServices.h"
#include "core/StrngLstFiles.h"
#include "translation/Spanish.h"
#include "translation/SpanishBibleNames.h"

#include <QDir>
#include <QMap>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

// Verses of our own, by book file and verse id.
const QMap<QString, QMap<QString, QString>> &SpanishVerses()
{
    // Built on the first call and kept for the whole run, so the returned reference stays valid.
    // The outer key must equal a source file's name and the inner key the first word of its line,
    // letter for letter: the lookup in SetUpTestSuite falls back to filler words, so a mistyped
    // key loses its verse without any message.
    static const QMap<QString, QMap<QString, QString>> verses{
        {"Ge",
         {{"1:1", QStringLiteral("En el principio Dios hizo los cielos y la tierra.")},
          {"17:5", QStringLiteral("Y no te llamar\u00E1s m\u00E1s Abram, sino que tu nombre ser\u00E1 Abraham, "
                                  "porque te he puesto por padre de muchos pueblos.")}}},
        {"Ex",
         {{"4:14", QStringLiteral("Y el Se\u00F1or se enoj\u00F3 contra Mois\u00E9s y dijo: \u00BFNo es Aar\u00F3n el "
                                  "levita tu hermano? Yo s\u00E9 que \u00E9l habla bien.")},
          {"6:20", QStringLiteral("Y Amram tom\u00F3 por mujer a Jocabed, y ella le dio a Aar\u00F3n y a Mois\u00E9s.")}}},
        {"Mt",
         {{"10:3", QStringLiteral("Felipe y Bartolom\u00E9, Tom\u00E1s y Mateo el cobrador, Jacobo hijo de Alfeo, y "
                                  "Tadeo;")}}},
        {"Ac",
         {{"12:20", QStringLiteral("Y Herodes estaba enojado con los de Tiro y de Sid\u00F3n; pero ellos vinieron a "
                                   "\u00E9l de acuerdo, y ganado Blasto, el camarero del rey, ped\u00EDan paz.")},
          {"21:8", QStringLiteral("Al otro d\u00EDa salimos y llegamos a Cesarea, y entramos en la casa de Felipe el "
                                  "evangelista, que era uno de los siete, y nos quedamos con \u00E9l.")}}},
        {"Heb",
         {{"7:11", QStringLiteral("Si la perfecci\u00F3n fuera por el sacerdocio, \u00BFqu\u00E9 falta hab\u00EDa de "
                                  "otro sacerdote, y no seg\u00FAn el orden de Aar\u00F3n?")},
          {"9:4", QStringLiteral("La cual ten\u00EDa el incensario de oro y el arca, y la vara de Aar\u00F3n que "
                                 "reverdeci\u00F3.")}}},
    };
    return verses;
}

// Lower-case words of our own for the verses we do not write: the compiler
// wants a vocabulary of some size, and none of them is a name.
QString FillerWords(int Verse)
{
    // Each piece but the last has to end in a blank, since adjacent literals are joined as they
    // stand and two words would otherwise fuse. SkipEmptyParts drops the empty entry that the
    // final blank would give.
    static const QStringList words = QStringLiteral(
        "agua aire alto amigo arena arbol barco blanco boca bueno caballo cabeza calle camino campo "
        "casa cielo claro color comida corazon corto cosa cuerpo dedo diente dinero dulce duro espada "
        "fiesta fruta fuego fuerte grande guerra hierba hierro hijo hombre hora huevo idea isla jardin "
        "joven juego lado largo leche lengua libro limpio llave lluvia luna madre mano mar mesa miel "
        "monte mujer mundo nieve noche nombre nube nuevo ojo oro oveja padre pan papel pared pastor paz "
        "pecho perro piedra pierna plata pluma pobre pozo pueblo puerta rama rey rico rio roca rojo "
        "ropa sal sangre seco semilla silla sol sombra sonido sueno tarde techo tiempo tierra toro "
        "trigo valle vaso verde viento vino voz zapato abierto alegre antiguo ancho azul bajo bello "
        "breve caliente cerca cierto comun debil delgado digno doble facil feliz fino frio gordo grueso "
        "hondo igual junto lejos lento libre lleno malo manso mayor menor mismo negro noble pesado "
        "pleno primero propio pronto quieto raro recto sabio sano santo solo suave sucio tierno "
        "tranquilo triste ultimo util vacio viejo vivo ")
                                         .split(u' ', Qt::SkipEmptyParts);
    // Two indexes that advance at different speeds vary the pairs. Verse 1 takes words 1 and 10,
    // "aire caballo"; verse 2 takes words 2 and 17, "alto claro". The modulo keeps both in range
    // for a Verse of zero or more.
    return words[Verse % words.size()] + u' ' + words[(Verse * 7 + 3) % words.size()];
}

// The compiled module's folder, shared by the tests of the suite. SetUpTestSuite writes it through
// the reference and SetUp reads it; an empty string means there is no module.
QString &SpanishModule()
{
    static QString folder;
    return folder;
}

// Compiles the Spanish Bible once for the suite, then gives each test its own temporary conversion
// folder and a fresh Spanish context that logs into the fixture's members. Tests only read the
// shared module, so their order does not matter.
class SpanishBibleTest : public CompiledKjvTest {
protected:
    static void SetUpTestSuite()
    {
        // The folder outlives the suite, so a repeated run in the same process does not compile
        // again.
        if (!SpanishModule().isEmpty())
            return;
        QString error;
        const QString kjv = KjvModule::SourceFolder(&error);
        // Without the King James source nothing is compiled and the folder stays empty, which
        // SetUp turns into a skip rather than a failure.
        if (kjv.isEmpty())
            return;
        // Every book whole (the compiler checks the versification): the
        // verse ids of the King James source, our verses where we have them.
        QMap<QString, QString> books;
        // Runs on through all books instead of restarting in each, so neighbouring books do not
        // open with the same filler.
        int verse = 0;
        for (const QString &name : QDir(kjv).entryList(QDir::Files)) {
            // Book files are taken to be those without a dot in the name; Copyrite.Dat and the
            // definition are supplied separately below.
            if (name.endsWith(QLatin1String(".Def"), Qt::CaseInsensitive) || name.contains(QLatin1Char('.')))
                continue;
            QStringList lines = QString::fromUtf8(KyvTest::ReadAll(kjv + name)).split(u'\n');
            const QMap<QString, QString> own = SpanishVerses().value(name);
            for (QString &line : lines) {
                // The id is the text before the first blank, such as "4:14". The empty piece after
                // a closing line feed has no id and is left as it is, so the join restores the
                // file's line structure.
                const QString id = line.section(u' ', 0, 0);
                // The English text is dropped and only the id survives. The default argument is
                // evaluated even when we have a verse of our own, so the counter moves on every
                // line with an id, and adding a verse above does not shift the filler of the
                // others.
                if (!id.isEmpty())
                    line = id + u' ' + own.value(id, FillerWords(++verse));
            }
            books.insert(name, lines.join(u'\n'));
        }
        books.insert(QStringLiteral("Copyrite.Dat"), QStringLiteral("Texto de prueba\n"));
        const QString def = QStringLiteral("* A Spanish Bible of our own for the conversion tests\r\n"
                                           "ModuleTitle \"Biblia de Prueba\"\r\nModuleShortTitle \"BDP\"\r\n"
                                           "ModuleCode Bible\r\nLanguageCode Spanish\r\nMixedCaseTokens\r\n");
        const QString root = KyvTest::ScratchDir(QStringLiteral("spanish_fixture_bible"));
        const KjvModule::TCompileResult result = KjvModule::CompileSource(
            QStringLiteral("BDP"), def, books, root + QStringLiteral("/source/"), root + QStringLiteral("/module/"));
        // ADD_FAILURE records the compiler's messages without stopping; the folder stays empty, so
        // the tests that follow skip instead of failing one after another for the same cause.
        if (result.Ok)
            SpanishModule() = result.ModuleFolder;
        else
            ADD_FAILURE() << result.Error.toStdString() << "\n" << result.ErrorLines.join("\n").toStdString();
    }

    void SetUp() override
    {
        CompiledKjvTest::SetUp();
        // A skip inside the base SetUp only returns from that function, so it has to be asked for
        // here before the rest is prepared.
        if (IsSkipped())
            return;
        if (SpanishModule().isEmpty())
            GTEST_SKIP() << "the Spanish fixture Bible did not compile";
        Catalogue(QStringLiteral("AV"), mcBible, kjv_);
        Catalogue(QStringLiteral("BDP"), mcBible, SpanishModule());
        // The same folder under a second name gives the comparison test two Bibles whose texts
        // cannot differ.
        Catalogue(QStringLiteral("BDPS"), mcBible, SpanishModule());
        // The closing slash is needed because file names are appended directly to this path.
        Conversion = folder_.path() + QStringLiteral("/");
        // Every registry read answers with an empty string, so settings on the machine running the
        // tests cannot alter the results.
        Services::ShellQueries.IniRegistryRead.Set([](const QString &) { return QString(); });
        // The context is global: it is cleared first so that no field of an earlier test remains.
        Spanish::Context() = {};
        Spanish::Context().ConversionFolder = Conversion;
        Spanish::Context().TargetBible = QStringLiteral("BDP");
        Spanish::Context().Log = [this](const QString &Text) { Log << Text; };
        Spanish::Context().Status = [this](const QString &Text) { Status = Text; };
    }
    void TearDown() override
    {
        // The two callbacks hold this fixture's address, so they must go before the fixture does.
        // googletest also calls TearDown after a skipped SetUp, when there may be nothing to
        // clear.
        Spanish::Context() = {};
        Services::ShellQueries.IniRegistryRead.Reset();
        CompiledKjvTest::TearDown();
    }
    static QStringList FileLines(const QString &path)
    {
        TStringList lines;
        StrngLst::LoadFromFileExtended(lines, path);
        return lines.ToQStringList();
    }

    QTemporaryDir folder_;
    QString Conversion;
    QStringList Log;
    QString Status;
};

TEST_F(SpanishBibleTest, TheFixtureBibleReadsBackInSpanish)
{
    // Only the beginning is compared, which leaves room for whatever follows the verse in the
    // returned text.
    EXPECT_TRUE(Spanish::GetVerseText(QStringLiteral("BDP"), QStringLiteral("\"Acts 12:20\""))
                    .startsWith(SpanishVerses()["Ac"]["12:20"]));
    EXPECT_EQ(Spanish::GetReferenceForToken(QStringLiteral("Blastus"), QStringLiteral("AV")), QStringLiteral("\"Acts 12:20\""));
}

TEST_F(SpanishBibleTest, WorkListOfTheEnglishNamesWithTheirSpanishCandidates)
{
    ASSERT_TRUE(Spanish::PrepareProperNounReplaceLst(QStringLiteral("BibleId.Txt"))) << Log.join(u'\n').toStdString();
    const QStringList work = FileLines(Conversion + QStringLiteral("Replace.Txt"));
    // Two references, the candidates of both verses kept where they agree.
    EXPECT_TRUE(work.contains(QStringLiteral("Aaron Aar\u00F3n  \"#Exodus 4:14\" \"Hebrews 7:11\"")))
        << work.filter(QStringLiteral("Aaron")).join(u'\n').toStdString();
    // Philip folds to Filip and so takes Felipe.
    EXPECT_TRUE(work.contains(QStringLiteral("Philip Felipe  \"#Matthew 10:3\" \"Acts 21:8\"")))
        << work.filter(QStringLiteral("Philip")).join(u'\n').toStdString();
    // A name of one verse: one reference, no second verse to agree with.
    EXPECT_TRUE(work.contains(QStringLiteral("Blastus Blasto  \"#Acts 12:20\"")))
        << work.filter(QStringLiteral("Blastus")).join(u'\n').toStdString();
    // No stop word is ever a candidate.
    for (const QString &line : work) {
        // Lines indented by three blanks carry verse text below an entry, not an entry.
        if (line.startsWith(QLatin1String("   ")))
            continue;
        const QString candidates = line.section(QLatin1Char('"'), 0, 0).section(u' ', 1);
        for (const QString &stop : Spanish::StopWords())
            EXPECT_FALSE(candidates.split(u' ', Qt::SkipEmptyParts).contains(stop)) << line.toStdString();
    }
    // A name without a candidate gets both verses to decide by hand.
    qsizetype moses = -1;
    for (qsizetype i = 0; i < work.size() && moses < 0; ++i)
        if (work[i].startsWith(QLatin1String("Moses ")))
            moses = i;
    // Has to stop the test, because the index is used directly on the next line.
    ASSERT_GE(moses, 0);
    // Both verses named here are filler in our Bible, all in lower case, so they offer no name.
    // The verses of Exodus that do contain the Spanish form are not the ones consulted.
    EXPECT_EQ(work[moses], QStringLiteral("Moses ???  \"#Exodus 2:10\" \"Revelation 15:3\""));
    EXPECT_TRUE(work.value(moses + 1).startsWith(QStringLiteral("   <"))) << work.value(moses + 1).toStdString();
    const QString english = work.mid(moses + 1, 6).join(u'\n');
    EXPECT_TRUE(english.contains(QStringLiteral("*Moses"))) << english.toStdString();
    // A book name of two words keeps its number: the references are whole.
    EXPECT_TRUE(work.contains(QStringLiteral("Aaronites ???  \"#1 Chronicles 12:27\" \"1 Chronicles 27:17\"")))
        << work.filter(QStringLiteral("Aaronites")).join(u'\n').toStdString();
    // Status keeps only the latest message, so this is the closing count.
    EXPECT_TRUE(Status.startsWith(QStringLiteral("Count="))) << Status.toStdString();
    EXPECT_TRUE(Status.contains(QStringLiteral(" Manual Count="))) << Status.toStdString();
}

TEST_F(SpanishBibleTest, OneBibleAsEveryVersionReportsNothing)
{
    TStringList valid;
    // Each line pairs an English name with its Spanish form in lower case, the layout of the
    // finished replacement list.
    valid.SetLines({"Aaron aar\u00F3n", "Moses mois\u00E9s", "Abraham abraham", "Abram abram", "Amram amram",
                    "Jochebed jocabed", "Lord se\u00F1or"});
    ASSERT_TRUE(StrngLst::SaveToFile(valid, Conversion + QStringLiteral("Replace.Lst"), false));
    ASSERT_TRUE(Spanish::StandardizeBibleNames(QStringLiteral("BDP"), QStringLiteral("BDPS"), QStringLiteral("BDP")))
        << Log.join(u'\n').toStdString();
    // With identical texts on both sides, any logged line would be a false difference. The failure
    // message is cut to twenty lines.
    EXPECT_TRUE(Log.isEmpty()) << Log.mid(0, 20).join(u'\n').toStdString();
    const QStringList primary = FileLines(Conversion + QStringLiteral("BDP.Txt"));
    const QStringList secondary = FileLines(Conversion + QStringLiteral("BDPS.Txt"));
    ASSERT_EQ(primary.value(0), QStringLiteral("BDP"));
    ASSERT_EQ(secondary.value(0), QStringLiteral("BDPS"));
    // The first line of each report is its Bible's name and must differ, so the comparison starts
    // at the second.
    EXPECT_EQ(primary.mid(1), secondary.mid(1));
}

} // namespace
