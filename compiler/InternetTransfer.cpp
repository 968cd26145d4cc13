/*
 * Converts the runner's Source file to or from the letter-pair form and logs each stage.
 * InternetTransferRtn picks the direction from the extension, works out the output name, and
 * streams the data block by block through transferInto into a temporary file, which takes its
 * final name only after every block is written, flushed and closed. Errors travel up as text, so
 * the caller deletes the temporary file and logs the failure in one place. A decoded file can then
 * be compared with a reference file, which affects the log but not the result.
 */
#include "compiler/InternetTransfer.h"

#include "compiler/SysTool.h"
#include "core/Language.h"
#include "core/NeighbourServices.h"
#include "core/SafeSave.h"
#include "core/WinSysFiles.h"
#include "core/WinSysLog.h"
#include "platform/FileApi.h"

#include <QFileInfo>

namespace InternetTransfer {

namespace {

// Matched with case, so "a.vrs" is decoded while "a.VRS" is treated as a plain file and encoded.
const QLatin1String kEncodedExtension(".vrs");

void logError(const QString &text)
{
    // Error lines get their time stamp here; status lines go through DownloadMsg, which adds none.
    SysTool::SysLog(WinSys::SysTimeStamp() + text, miError);
}

// The name with its extension (from the last ".") in lower case.
QString lowerExtension(const QString &name)
{
    // Only the part from the last dot changes: "Setup.Tar.GZ" becomes "Setup.Tar.gz", and a name
    // without a dot comes back as it is.
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot < 0)
        return name;
    return name.left(dot) + name.mid(dot).toLower();
}

// Closes a handle when it goes out of scope.
class HandleGuard {
public:
    explicit HandleGuard(Platform::FileHandle handle) : m_handle(handle) {}
    ~HandleGuard() { close(); }
    // Two guards holding one handle would close it twice, so copying is ruled out.
    HandleGuard(const HandleGuard &) = delete;
    HandleGuard &operator=(const HandleGuard &) = delete;
    bool valid() const { return m_handle != Platform::kInvalidHandle; }
    Platform::FileHandle get() const { return m_handle; }
    // Can be called before the destructor when the outcome of closing matters. A handle that is
    // invalid or already closed counts as success.
    bool close()
    {
        if (!valid())
            return true;
        const bool ok = Platform::CloseFile(m_handle);
        // Cleared even when closing failed, so the destructor does not try the same handle again.
        m_handle = Platform::kInvalidHandle;
        return ok;
    }

private:
    Platform::FileHandle m_handle;
};

Platform::FileHandle openForReading(const QString &path)
{
    return Platform::OpenFile(path, Platform::FileAccess::Read, Platform::FileShare::DenyWrite,
                              Platform::FileDisposition::OpenExisting);
}

// Reads up to one block; false on a read error.
bool readBlock(Platform::FileHandle handle, QByteArray &block)
{
    // The buffer must have its full size before the read and is then cut to what arrived. An empty
    // block with a true result therefore means end of file; after a false result the contents mean
    // nothing.
    block.resize(kBlockSize);
    const qint64 got = Platform::ReadFile(handle, block.data(), kBlockSize);
    if (got < 0)
        return false;
    block.resize(got);
    return true;
}

// Streams Input through the encoder or decoder into Temp; the error text
// when it fails, empty on success.
QString transferInto(Platform::FileHandle input, const QString &inputPath, const QString &temp,
                     const QString &output, bool decode)
{
    // The data goes to the temporary path, but the messages below name the final output, which is
    // the name the user knows.
    HandleGuard out(Platform::OpenFile(temp, Platform::FileAccess::Write, Platform::FileShare::Exclusive,
                                       Platform::FileDisposition::CreateAlways));
    if (!out.valid())
        return "InternetTransfer.InternetTransferRtn Output Open Failed <" + output + ">";
    QByteArray block;
    QByteArray result;
    for (;;) {
        if (!readBlock(input, block))
            return "InternetTransfer.InternetTransferRtn Read failed for <" + inputPath + ">";
        if (block.isEmpty())
            break;
        if (decode) {
            if (!DecriptFile(block, result))
                return "InternetTransfer.InternetTransferRtn Damaged encoded file <" + inputPath
                    + ">: it holds a character other than the letters a to p";
        } else {
            result = EncriptFile(block);
        }
        // A short write counts as a failure too, not just an error return.
        if (Platform::WriteFile(out.get(), result.constData(), result.size()) != result.size())
            return "InternetTransfer.InternetTransferRtn Write failed for <" + output + ">";
    }
    // Some write errors show up only on flushing or closing, so both are checked before success is
    // reported. If the flush fails, the guard still closes the handle on return.
    if (!Platform::FlushFile(out.get()) || !out.close())
        return "InternetTransfer.InternetTransferRtn Write failed for <" + output + ">";
    return {};
}

// The reference copy a decoded file is compared with, when the developer
// named one.
QString referenceFile()
{
    // Trimming makes an entry of blanks count as no reference file.
    return Services::ShellQueries.IniRegistryRead(QStringLiteral("MessageReferenceFile")).trimmed();
}

} // namespace

bool IsFileEncripted(const QString &fileName)
{
    return fileName.endsWith(kEncodedExtension, Qt::CaseSensitive);
}

QByteArray EncriptFile(const QByteArray &data)
{
    // Left uninitialized because the loop fills exactly two characters per input byte.
    QByteArray out(data.size() * 2, Qt::Uninitialized);
    char *to = out.data();
    for (char c : data) {
        // Where char is signed, bytes from 0x80 up would be negative and the shift would give a
        // wrong letter. Example: 0xC3 splits into 12 and 3 and becomes "md".
        const auto byte = static_cast<unsigned char>(c);
        *to++ = char('a' + (byte >> 4));
        *to++ = char('a' + (byte & 0x0F));
    }
    return out;
}

// Reverses EncriptFile: "eb" gives 4 and 1, hence 4 * 16 + 1 = 65. A bad letter stops the loop
// with Out already resized and partly filled.
bool DecriptFile(const QByteArray &data, QByteArray &out)
{
    if (data.size() % 2 != 0)
        return false;
    out.resize(data.size() / 2);
    char *to = out.data();
    for (qsizetype i = 0; i < data.size(); i += 2) {
        // Characters below "a" come out negative and those above "p" exceed 15, so one range test
        // per half catches both.
        const int high = data[i] - 'a';
        const int low = data[i + 1] - 'a';
        if (high < 0 || high > 15 || low < 0 || low > 15)
            return false;
        *to++ = char(high * 16 + low);
    }
    return true;
}

// Example with "Ab.EXE" and run number 15: the extension becomes "exe", the first filler is 15 mod
// 13 = 2, "c", and the result is "ceexgei.kbmA".
QString EncriptFileName(const QString &name, int runNumber)
{
    const QString plain = lowerExtension(name);
    // qMax keeps a negative run number from giving a negative remainder, which would put the
    // filler below "a".
    int filler = qMax(0, runNumber) % 13;
    QString out;
    out.reserve(plain.size() * 2);
    for (qsizetype i = plain.size() - 1; i >= 0; --i) {
        out += QChar(u'a' + filler);
        out += plain[i];
        filler = (filler + 2) % 26;
    }
    return out;
}

// Reads back what EncriptFileName wrote: "ceexgei.kbmA" gives "Ab.exe" from indexes 11, 9, 7, 5, 3
// and 1. The fillers are skipped unread, so the run number is not needed.
QString DecriptFileName(const QString &name)
{
    QString out;
    out.reserve(name.size() / 2);
    for (qsizetype i = name.size() - 1; i >= 1; --i) {
        if (i % 2 == 1)   // 0-based odd = 1-based even
            out += name[i];
    }
    return lowerExtension(out);
}

bool CompareFiles(const QString &a, const QString &b)
{
    DownloadMsg("Compare Files <" + a + "> and <" + b + ">");
    HandleGuard first(openForReading(a));
    if (!first.valid()) {
        logError("InternetTransfer.CompareFiles Input Open Failed <" + a + ">");
        return false;
    }
    HandleGuard second(openForReading(b));
    if (!second.valid()) {
        logError("InternetTransfer.CompareFiles Input Open Failed <" + b + ">");
        return false;
    }
    // Settles most differences without reading, and lets the loop below treat the end of the first
    // file as the end of both.
    if (Platform::HandleFileSize(first.get()) != Platform::HandleFileSize(second.get())) {
        DownloadMsg(QStringLiteral("Files are of unequal length"));
        return false;
    }
    QByteArray blockA, blockB;
    qint64 offset = 0;
    for (;;) {
        if (!readBlock(first.get(), blockA) || !readBlock(second.get(), blockB)) {
            logError("InternetTransfer.CompareFiles Read failed at " + QString::number(offset));
            return false;
        }
        if (blockA.isEmpty()) {
            DownloadMsg(QStringLiteral("Files are equal"));
            return true;
        }
        // Keeps the index into the second block in range should that file deliver less than its
        // size promised.
        if (blockB.size() < blockA.size()) {
            DownloadMsg("Zero length Read Size <" + b + "> at " + QString::number(offset + blockB.size()));
            return false;
        }
        for (qsizetype i = 0; i < blockA.size(); ++i) {
            if (blockA[i] != blockB[i]) {
                // The position logged is the zero-based byte offset in the whole file, not in the
                // block.
                DownloadMsg("Files not are equal at " + QString::number(offset + i));
                return false;
            }
        }
        offset += blockA.size();
    }
}

void DownloadMsg(const QString &text)
{
    SysTool::SysLog(text, miStatus);
}

bool InternetTransferRtn()
{
    if (!SystemTools)
        return false;
    const QString input = SysTool::UnMakePath(SystemTools->Source);
    // Without a slash this is -1, which makes the folder empty and the name the whole input.
    const qsizetype slash = input.lastIndexOf(u'/');
    const QString folder = input.left(slash + 1);
    const QString name = input.mid(slash + 1);
    const bool decode = IsFileEncripted(input);
    QString output;
    if (decode) {
        output = folder + DecriptFileName(name.chopped(kEncodedExtension.size()));
        DownloadMsg("Decripting file <" + input + "> to <" + output + ">");
    } else {
        output = folder + EncriptFileName(name, Services::ShellQueries.MainWindowRunNumber()) + kEncodedExtension;
        DownloadMsg("Encripting file <" + input + "> to <" + output + ">");
    }

    HandleGuard in(openForReading(input));
    if (!in.valid()) {
        logError("InternetTransfer.InternetTransferRtn Input Open Failed <" + input + ">");
        return false;
    }
    // A lone last letter means the file was cut short in transit: refuse it
    // rather than hand back a file that only looks whole.
    if (decode && Platform::HandleFileSize(in.get()) % 2 != 0) {
        logError("InternetTransfer.InternetTransferRtn Damaged encoded file <" + input + ">: its length is odd");
        return false;
    }
    // The output is written beside its place and renamed only when whole, so
    // a failed run neither leaves a partial file nor spoils one of that name.
    const QString temp = SafeSave::TempNameBeside(output);
    const QString error = transferInto(in.get(), input, temp, output, decode);
    in.close();
    if (!error.isEmpty()) {
        // transferInto has closed its output handle by the time it returns, so the file can be
        // removed here.
        Platform::DeleteFile(temp);
        logError(error);
        return false;
    }
    // The source's date is set before the swap, so the output already carries it when it appears
    // under its final name.
    WinSys::SetFileDateTime(temp, WinSys::GetFileDateTime(input));
    if (!SafeSave::SwapIntoPlace(temp, output)) {
        logError("InternetTransfer.InternetTransferRtn Output Open Failed <" + output + ">");
        return false;
    }
    DownloadMsg((decode ? "Decripted file written <" : "Encripted file written <") + output + ">: "
                + QString::number(QFileInfo(output).size()) + " bytes");
    if (decode) {
        const QString reference = referenceFile();
        // The outcome is only logged: a decoded file that differs from the reference still counts
        // as a successful run.
        if (!reference.isEmpty())
            CompareFiles(output, reference);
    }
    return true;
}

} // namespace InternetTransfer
