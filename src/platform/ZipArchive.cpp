#include "platform/ZipArchive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <zip.h>

#include <algorithm>
#include <memory>

namespace ZipArchive {
namespace {

struct ArchiveCloser {
    void operator()(zip_t* z) const { zip_discard(z); }
};
struct FileCloser {
    void operator()(zip_file_t* f) const { zip_fclose(f); }
};

// The entry's path inside folder, or an empty text when it would lie outside it.
QString safeTarget(const QDir& folder, const QString& entryName)
{
    if (entryName.isEmpty() || entryName.startsWith('/') || entryName.startsWith('\\') || entryName.contains(':'))
        return QString();
    const QString cleaned = QDir::cleanPath(entryName);
    if (cleaned == QLatin1String("..") || cleaned.startsWith(QLatin1String("../")) || cleaned.contains('\\'))
        return QString();
    return folder.filePath(cleaned);
}

bool fail(QString* reason, const QString& text)
{
    if (reason)
        *reason = text;
    return false;
}

// Makes the folder and those above it that are missing, noting each one made in made.
void makeFolder(const QString& path, QStringList& made)
{
    QStringList missing;
    for (QString p = QDir::cleanPath(path); !QFileInfo::exists(p); p = QFileInfo(p).path())
        missing.prepend(p);
    QDir().mkpath(path);
    made += missing;
}

// Writes entry index of the archive into folder, noting each file and folder made in made.
bool expandEntry(zip_t* archive, zip_uint64_t index, const QDir& folder, QStringList& made, QString* reason)
{
    zip_stat_t st;
    zip_stat_index(archive, index, 0, &st);
    const QString name = QString::fromUtf8(st.name);
    const QString path = safeTarget(folder, name);
    if (name.endsWith('/')) {
        makeFolder(path, made);
        return true;
    }
    makeFolder(QFileInfo(path).absolutePath(), made);
    std::unique_ptr<zip_file_t, FileCloser> entry(zip_fopen_index(archive, index, 0));
    QSaveFile out(path);
    if (!entry || !out.open(QIODevice::WriteOnly))
        return fail(reason, QStringLiteral("cannot write %1").arg(name));
    char buffer[65536];
    zip_int64_t n = 0;
    zip_uint64_t written = 0;
    while ((n = zip_fread(entry.get(), buffer, sizeof buffer)) > 0) {
        written += zip_uint64_t(n);
        // Sizes in the directory can lie; the bound holds for what is really written.
        if (written > st.size || out.write(buffer, n) != n) {
            out.cancelWriting();
            return fail(reason, QStringLiteral("cannot write %1").arg(name));
        }
    }
    if (n < 0 || !out.commit())
        return fail(reason, QStringLiteral("cannot write %1").arg(name));
    made += path;
    return true;
}

}  // namespace

bool Expand(const QString& archivePath, const QString& folder, QString* reason, qint64 maxBytes)
{
    int error = 0;
    std::unique_ptr<zip_t, ArchiveCloser> archive(
        zip_open(QFile::encodeName(archivePath).constData(), ZIP_RDONLY, &error));
    if (!archive)
        return fail(reason, QStringLiteral("not a ZIP archive"));

    const QDir target(folder);
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    // What the entries checked so far claim, never more than maxBytes: each size is
    // compared with what is left before it is added, so no claim can overflow the sum.
    const zip_uint64_t bound = zip_uint64_t(std::max<qint64>(maxBytes, 0));
    zip_uint64_t total = 0;
    // Check every entry before writing anything.
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        if (zip_stat_index(archive.get(), zip_uint64_t(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
            return fail(reason, QStringLiteral("unreadable entry"));
        const QString name = QString::fromUtf8(st.name);
        const QString path = safeTarget(target, name);
        if (path.isEmpty())
            return fail(reason, QStringLiteral("entry outside the folder: %1").arg(name));
        if (!name.endsWith('/') && QFileInfo::exists(path))
            return fail(reason, QStringLiteral("entry would replace %1").arg(name));
        if (st.size > bound - total)
            return fail(reason, QStringLiteral("archive too large"));
        total += st.size;
    }

    // An entry that holds more than it claimed, or cannot be written, stops the expansion:
    // what was written before it is removed again.
    QStringList made;
    for (zip_int64_t i = 0; i < count; ++i) {
        QString why;
        if (!expandEntry(archive.get(), zip_uint64_t(i), target, made, &why)) {
            for (auto it = made.crbegin(); it != made.crend(); ++it)
                QFileInfo(*it).isDir() ? QDir().rmdir(*it) : QFile::remove(*it);
            return fail(reason, why);
        }
    }
    return true;
}

}  // namespace ZipArchive
