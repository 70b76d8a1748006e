/*
 * Answers the program's dialogs and system requests while a benchmark runs. The constructor
 * installs the object as the current Services and the destructor installs nullptr, so it must
 * outlive every call made through them. Messages and questions go to stderr unless Quiet, and
 * every question is answered with Cancel. Modal dialogs are rejected, and file pickers hand out
 * the queued paths in order.
 */
#include "support/BenchServices.h"

#include <QDialog>
#include <QDir>

#include <cstdio>

BenchServices::BenchServices(Reports reports)
    : mReports(reports)
{
    Services::install(this);
}

BenchServices::~BenchServices()
{
    // Installs nullptr unconditionally, even if another Services was installed after this one.
    Services::install(nullptr);
}

void BenchServices::MsgBox(const QString& text, QWidget*)
{
    if (mReports == Reports::Shown)
        std::fprintf(stderr, "message: %s\n", qPrintable(text));
}

MessageDialog::Pressed BenchServices::ShowMessageDialog(const MessageDialog& dialog, QWidget*)
{
    if (mReports == Reports::Shown)
        std::fprintf(stderr, "question: %s\n", qPrintable(dialog.Message));
    return MessageDialog::Pressed::Cancel;
}

QString BenchServices::GetOpenFolderItem(const FileType&, QWidget*)
{
    // takeFirst consumes the path, so each queued path answers one dialog; once the list is empty
    // every further request gets an empty path.
    return openPaths.isEmpty() ? QString() : openPaths.takeFirst();
}

QString BenchServices::GetSaveFolderItem(const FileType&, const QString&, const QString&, const QString&, QWidget*)
{
    return savePaths.isEmpty() ? QString() : savePaths.takeFirst();
}

int BenchServices::ShowModalWithin(QDialog&, QWidget*)
{
    return QDialog::Rejected;
}

void BenchServices::ShowURL(const QString&) {}

bool BenchServices::Launch(const QString&)
{
    return false;
}

void BenchServices::SetClipboardText(const QString&) {}

bool BenchServices::IsNetworkConnected()
{
    return false;
}

QString BenchServices::DesktopFolder()
{
    // Anything saved to the desktop lands in the system's temporary folder.
    return QDir::tempPath();
}

void BenchServices::Quit(int) {}
