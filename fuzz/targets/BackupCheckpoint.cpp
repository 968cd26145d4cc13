// The directory backup's checkpoint "KyvCheckPoint.Dat": read through the
// form's restore; a record that reads is written and read again and must give
// the same fields, and no text ever comes back longer than 255 units.
#include "fuzz/FuzzSupport.h"
#include "core/KyvTypes.h"
#include "install/BackupCheckpoint.h"
#include "install/DirBkup.h"

#include <QFile>

#include <cstdio>
#include <cstdlib>

namespace {

void Fail(const char *what)
{
    std::fprintf(stderr, "fuzz: %s\n", what);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    Fuzz::Start();
    DirBkup::InitializationDirBkup();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Fuzz::Put(KyvTypes::UDPath, Checkpoint::FileName, data, size);
    FuzzGuard([&] {
        DirBkup::TFormState form;
        if (Checkpoint::FormStateRestore(form)) {
            for (const QString &text : {form.Backup.BatchPath, form.Backup.SummaryPrefix, form.Backup.RunStamp,
                                        form.SourceText, form.TargetText, form.Backup.TargetPath,
                                        form.Backup.SavedStatusCaption, form.Backup.ExecutionCaption})
                if (text.size() > Checkpoint::TextUnits)
                    Fail("a checkpoint text came back longer than 255 units");
            Checkpoint::TRecord first, second;
            QString why;
            if (!Checkpoint::Decode(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)), first, why))
                Fail("the restore took a record the reader refuses");
            const QByteArray written = Checkpoint::Encode(first);
            if (!Checkpoint::Decode(written, second, why) || Checkpoint::Encode(second) != written)
                Fail("the checkpoint did not survive a round trip");
            // A form-less save over it keeps its form fields.
            Checkpoint::FormStateSaveWithoutForm();
        }
    });
    QFile::remove(Checkpoint::CheckpointPath());
    DirBkup::FormInitializeStaticVariables();
    Fuzz::EndInput();
    return 0;
}
