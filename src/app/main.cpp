// Scribbet: creates the process-wide state and the main window, and runs the
// event loop until the main window is destroyed.
#include <QApplication>
#include <QCommandLineParser>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QProcess>
#include <QTimer>
#include <QTranslator>

#include "app/editor.h"
#include "platform/local_files.h"
#include "platform/qt_prompts.h"
#include "platform/qt_settings_store.h"
#include "platform/qt_shell.h"
#include "platform/system_clock.h"

namespace {

constexpr char kDescription[] = "纯文本编辑器，带文本处理工具。";
constexpr char kFilesHelp[] = "要打开的文件；多个文件各自在一个新窗口中打开。";

// The files named on the command line, or the help and version, which end
// the program at once.
QStringList CommandLineFiles(const QApplication& app) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QString::fromUtf8(kDescription));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("FILE"), QString::fromUtf8(kFilesHelp),
                                 QStringLiteral("[FILE...]"));
    parser.process(app);
    return parser.positionalArguments();
}

// One document a window: the first file opens here, each other one in a
// program of its own.
void OpenCommandLineFiles(scribbet::MainWindow& window, const QStringList& files) {
    if (files.isEmpty()) return;
    for (qsizetype i = 1; i < files.size(); ++i) {
        QProcess::startDetached(QCoreApplication::applicationFilePath(), {files[i]});
    }
    // The full path, as the file chooser gives it, so that the caption and
    // the recent files name the file whatever the current folder.
    const QString path = QFileInfo(files.front()).absoluteFilePath();
    window.Commands().OpenPath(path.toStdString());
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("scribbet"));
    QApplication::setApplicationVersion(QStringLiteral("2.6"));
    const QStringList commandLineFiles = CommandLineFiles(app);
    // Every text of the program is Chinese, so Qt's own dialogs (the file
    // chooser, the colour chooser) speak it too.
    QTranslator qtTexts;
    if (qtTexts.load(QStringLiteral("qt_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        app.installTranslator(&qtTexts);
    }
    // Tool windows are independent top-level windows: the program ends with
    // the main window, not with the last window.
    app.setQuitOnLastWindowClosed(false);

    scribbet::LocalFiles files;
    scribbet::QtPrompts prompts;
    scribbet::QtSettingsStore settings;
    scribbet::QtShell shell;
    scribbet::SystemClock clock;
    scribbet::Editor editor(scribbet::Services{files, prompts, settings, shell, clock});

    scribbet::MainWindow* window = editor.Window();
    window->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(window, &QObject::destroyed, &app, &QApplication::quit);
    window->show();
    // Once the window is up, so that a failure's message has it behind it.
    QTimer::singleShot(0, window, [window, commandLineFiles] {
        OpenCommandLineFiles(*window, commandLineFiles);
    });
    return app.exec();
}
