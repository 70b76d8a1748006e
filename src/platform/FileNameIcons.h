#pragma once

#include <QFileIconProvider>
#include <QMimeDatabase>

// Icons and type names for a file dialog's list, from the files' names alone. Qt's own look
// into a file whose name says nothing, and reading some files never ends (/proc/kmsg for
// root), or only when another program lets go of them: a dialog listing them would hang.
class FileNameIcons final : public QFileIconProvider {
public:
    FileNameIcons();

    using QFileIconProvider::icon;
    QIcon icon(const QFileInfo& info) const override;
    QString type(const QFileInfo& info) const override;

private:
    QMimeDatabase mTypes;
};
