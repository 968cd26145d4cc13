#pragma once
// An engine test's world: a catalogue of its own, module folders written
// through the layout library, a scripted dialog service that keeps every
// report, file faults that a test may set and retry waits that cost nothing.
#include "ModuleFixture.h"
#include "engine/tests/EngineWorld.h"

#include "core/KyvTypes.h"
#include "engine/BibleFil.h"
#include "engine/DLLCalls.h"
#include "engine/DLLInit.h"
#include "engine/DLLSrchArea.h"
#include "engine/DLLVTxt.h"
#include "engine/DLLVrsn.h"
#include "platform/Dialogs.h"
#include "platform/FileFaults.h"
#include "testing/TestSupport.h"

#include <gtest/gtest.h>

// ---- reading a module the way the program does

// The codes of entry N of the current module as the program reads them
// (Getext, with the module's options).
inline QList<qint32> TextCodes(int n)
{
    const TKyv &kyv = DLLVrsn::MdsPtr->Kyv;
    DLLVTxt::Getext(kyv.NoteType, kyv.NotePtr, n);
    const TVerseCodes &codes = DLLInit::TextArea.verse_data;
    return codes.mid(1, codes.value(0));
}

// Written codes as Getext hands them on: a Bible's end-of-record codes
// are no part of its text.
inline QList<qint32> CodesAsRead(QList<qint32> written)
{
    const TKyv &kyv = DLLVrsn::MdsPtr->Kyv;
    if (!DLLVrsn::MdsPtr->Version->NotesDataBaseFlg() && kyv.EndOfRecordMark >= 0)
        written.removeAll(kyv.EndOfRecordMark);
    return written;
}

// The occurrence list of Length bytes at Offset of Xref.Dat as the search
// decodes it (ListXref); Error is its result, 0 when the list is sound.
inline QList<qint32> OccurrenceList(qint32 offset, int length, int &error)
{
    DLLInit::ListInit();
    const QByteArray bytes = DLLVrsn::DRead(ModuleLayout::ftXref, length, offset);
    error = DLLSrch::Area::ListXref(0, reinterpret_cast<const quint8 *>(bytes.constData()), length);
    const TListArea &area = *DLLInit::ListArea;
    return error == 0 ? QList<qint32>(area.begin() + 1, area.begin() + 1 + area[0]) : QList<qint32>{};
}

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        root_ = KyvTest::ScratchDir(QStringLiteral("engine"));
        Platform::FileFaults::SetRetrySleep([](int) {});
        world_.Open(root_);
    }

    void TearDown() override { world_.Close(); }

    // Writes a module folder and catalogues it; returns its handle.
    TModuleHandle AddModule(const ModuleFixture::TSource &source, TDataBaseType storage = dbBinary)
    {
        const QString folder = root_ + QLatin1Char('/') + source.Abbreviation + QLatin1Char('/');
        ModuleFixture::TWritten written;
        QString why;
        EXPECT_TRUE(ModuleFixture::Write(source, folder, written, why)) << why.toStdString();
        modules_[source.Abbreviation] = written;
        return Catalogue(source.Abbreviation, source.ModuleCode, folder, storage);
    }

    TModuleHandle Catalogue(const QString &abbr, TModuleCode code, const QString &folder, TDataBaseType storage = dbBinary)
    {
        TBibleCtl &catalogue = *BibleFil::BibleCtl;
        catalogue.AddModuleWithModuleCode(abbr, code);
        catalogue.SetModuleCode(code);
        catalogue.SetModuleDBCode(storage);
        catalogue.SetModulePath(folder);
        catalogue.SetModuleTitle(abbr + QStringLiteral(" title"));
        const TModuleHandle handle = catalogue.GetModuleHandle();
        catalogue.EndAccess();
        return handle;
    }

    static ModuleFixture::TSource Source(const QString &abbr, const QStringList &verses)
    {
        ModuleFixture::TSource source;
        source.Abbreviation = abbr;
        source.Verses = verses;
        return source;
    }

    static QStringList SampleVerses()
    {
        return {QStringLiteral("In the beginning God created the heaven and the earth."),
                QStringLiteral("And the earth was without form, and void; and darkness was upon the face of the deep."),
                QStringLiteral("And the Spirit of God moved upon the face of the waters."),
                QStringLiteral("And God said, Let there be light: and there was light."),
                QStringLiteral("And God saw the light, that it was good: and God divided the light from the darkness.")};
    }

    QStringList Reported() const
    {
        QStringList texts;
        for (const Platform::TDialogRequest &request : dialogs_->Shown())
            texts << request.Text;
        return texts;
    }

    const ModuleFixture::TWritten &Written(const QString &abbr) { return modules_[abbr]; }
    QString Folder(const QString &abbr) const { return root_ + QLatin1Char('/') + abbr + QLatin1Char('/'); }

    QString root_;
    mutable Platform::TScopedScriptedDialogs dialogs_;
    Platform::FileFaults::Scope faults_;
    QHash<QString, ModuleFixture::TWritten> modules_;
    TEngineWorld world_;
};
