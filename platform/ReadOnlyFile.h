#pragma once
// A file opened for reading only, without a device object: reading a module's
// small records this way builds none of the object system (thread data and
// the rest) that the first QFile of a process makes, which a short process
// would otherwise pay for in time and memory. Directories are refused, as
// QFile refuses them; errors read as the system words them.
#include <QByteArray>
#include <QString>

namespace Platform {

class TReadOnlyFile {
public:
    explicit TReadOnlyFile(const QString &path);
    ~TReadOnlyFile();
    TReadOnlyFile(const TReadOnlyFile &) = delete;
    TReadOnlyFile &operator=(const TReadOnlyFile &) = delete;

    bool IsOpen() const { return fd_ >= 0; }
    // The open descriptor (for a mapping); -1 when not open.
    int Handle() const { return fd_; }
    // The file's size; -1 when it is not open.
    qint64 Size() const { return size_; }
    // Up to Count bytes from the present position into Buffer, as many as
    // the file holds: the count read, -1 on an error.
    qint64 Read(char *buffer, qint64 count);
    // The rest of the file; Ok false (and what was read) on an error.
    QByteArray ReadAll(bool &ok);
    // The text of the last failure (opening or reading); empty when none.
    QString ErrorString() const;

private:
    int fd_ = -1;
    qint64 size_ = -1;
    int error_ = 0;
};

} // namespace Platform
