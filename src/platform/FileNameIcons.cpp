/*
 * Gives icons and type names for a file list from names alone. Folders and drives get the
 * provider's stock icons. A file's MIME type is matched on its extension only, so no file is read.
 */
#include "platform/FileNameIcons.h"

#include <QFileInfo>

FileNameIcons::FileNameIcons()
{
    // A folder's own icon would be read from a file inside it.
    setOptions(DontUseCustomDirectoryIcons);
}

QIcon FileNameIcons::icon(const QFileInfo& info) const
{
    if (info.isDir())
        return icon(info.isRoot() ? Drive : Folder);
    const QMimeType type = mTypes.mimeTypeForFile(info, QMimeDatabase::MatchExtension);
    // A theme without an icon of that name leaves the provider's plain file icon.
    return QIcon::fromTheme(type.iconName(), icon(File));
}

QString FileNameIcons::type(const QFileInfo& info) const
{
    if (!info.isFile())
        return QFileIconProvider::type(info);
    const QMimeType type = mTypes.mimeTypeForFile(info, QMimeDatabase::MatchExtension);
    // A type without a description shows its MIME name instead.
    return type.comment().isEmpty() ? type.name() : type.comment();
}
