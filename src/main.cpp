#include "platform/HTMLViewer.h"
#include "platform/Localized.h"
#include "platform/QtServices.h"
#include "shell/App.h"
#include "shell/Pictures.h"
#include "shell/SingleInstance.h"
#include "shell/Translations.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QLocale>
#include <QTimer>

#include <cstdio>
#include <memory>

#include <unistd.h>

namespace {

// Files named relative to where this start was made, which the running program may not share.
QStringList absoluteFiles(const QStringList& files)
{
    QStringList absolute;
    for (const QString& file : files)
        absolute << QDir::current().absoluteFilePath(file);
    return absolute;
}

void setIdentity()
{
    QCoreApplication::setApplicationName(QStringLiteral("Lumetra"));
    QCoreApplication::setApplicationVersion(QStringLiteral("1.4.0.5"));
}

// Built after the application object, so that the files' description is in the user's language.
std::unique_ptr<QCommandLineParser> newParser()
{
    auto parser = std::make_unique<QCommandLineParser>();
    parser->addHelpOption();
    parser->addVersionOption();
    parser->addPositionalArgument(QStringLiteral("files"),
        GetLocalizedString("main", "lkFilesArgument", "OV2 files to open, one window each."),
        QStringLiteral("[files...]"));
    return parser;
}

// Whether the command line asks only for a text (help, version, a fault in it): that needs
// no display, so it is answered before the program makes its windowed application.
bool asksOnlyForText(int argc, char* argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const auto parser = newParser();
    return !parser->parse(arguments) || parser->isSet(QStringLiteral("help"))
        || parser->isSet(QStringLiteral("help-all")) || parser->isSet(QStringLiteral("version"));
}

// The web engine's sandbox refuses to run as root; a user who is root gets the program
// without it, and is told so.
void allowRootWithoutSandbox()
{
    if (::geteuid() != 0 || qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        return;
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    std::fputs("lumetra: running as root, the map's web engine runs without its sandbox\n", stderr);
}

void openDocuments(App& app, const QStringList& files)
{
    if (files.isEmpty())
        app.NewDocument();
    for (const QString& file : files)
        app.OpenDocument(file);
}

}  // namespace

int main(int argc, char* argv[])
{
    setIdentity();
    if (asksOnlyForText(argc, argv)) {
        QCoreApplication application(argc, argv);
        const Translations translations {QLocale()};
        newParser()->process(application); // prints the text and ends the program
        return 1;
    }
    allowRootWithoutSandbox();
    HTMLViewer::RegisterSchemes();
    QApplication application(argc, argv);
    QApplication::setDesktopFileName(QStringLiteral("lumetra"));
    // The program ends when its Window menu empties, not when Qt sees no window.
    QApplication::setQuitOnLastWindowClosed(false);

    const Translations translations{QLocale()};

    const auto parser = newParser();
    parser->process(application);
    const QStringList files = absoluteFiles(parser->positionalArguments());

    SingleInstance instance;
    if (instance.Start(files) == SingleInstance::Role::HandedOver)
        return 0;

    QtServices services;
    Services::install(&services);

    int result = 0;
    {
        App app;
        QObject::connect(&instance, &SingleInstance::FilesHandedOver, &app,
                         [&app](const QStringList& handed) { openDocuments(app, handed); });
        // Files handed over while the program quits would be lost: later starts run on their own.
        QObject::connect(&app, &App::quitBegins, &instance, &SingleInstance::Stop);
        QObject::connect(&app, &App::quitGivenUp, &instance, &SingleInstance::Resume);
        QObject::connect(&application, &QCoreApplication::aboutToQuit, &instance, &SingleInstance::Stop);
        QTimer::singleShot(0, &app, [&app, files] { openDocuments(app, files); });
        result = QApplication::exec();
        Pictures::ReleaseAll();
    }
    Services::install(nullptr);
    return result;
}
