#include "KvVersion.h"
#include "ParentConsole.h"
#include "SaveInterruption.h"
#include "TableCommandLine.h"
#include "TableWindow.h"

#include <QApplication>

#include <iostream>

int main(int argc, char* argv[]) {
    // Before QApplication: it needs a display, and --help or --version must not.
    const std::string program = argc > 0 ? argv[0] : "KvWeaponTable";
    const TTableRequest request = ParseTableArguments({argv + (argc > 0 ? 1 : 0), argv + argc});
    if (request.Kind != TTableRequest::TKind::Start)
        UseParentConsole();
    switch (request.Kind) {
    case TTableRequest::TKind::Help:
        std::cout << TableUsage(program);
        return 0;
    case TTableRequest::TKind::Version:
        std::cout << "KvWeaponTable " << kKvVersion << '\n';
        return 0;
    case TTableRequest::TKind::Wrong:
        std::cerr << program << ": " << request.Problem << '\n' << TableUsage(program);
        return 2;
    case TTableRequest::TKind::Start:
        break;
    }
    // Before any thread starts: an interrupted save leaves no file behind and no file cut.
    RemoveTemporaryFileOnInterruption();
    QApplication application(argc, argv);
    QApplication::setApplicationName(QString::fromLatin1(kTableTitle));
    QApplication::setApplicationVersion(QString::fromLatin1(kKvVersion));
    TTableWindow window;
    window.show();
    // The file names again from Qt's arguments, which on Windows come from the wide command
    // line: argv holds only what the local code page can spell.
    const QStringList arguments = QApplication::arguments();
    std::vector<std::string> utf8;
    for (qsizetype i = 1; i < arguments.size(); ++i)
        utf8.push_back(arguments[i].toStdString());
    const TTableRequest files = ParseTableArguments(utf8);
    if (!files.File.empty() && window.OpenFile(QString::fromStdString(files.File))) {
        if (!files.Compare.empty())
            window.CompareWith(QString::fromStdString(files.Compare));
        QStringList mods;
        for (const std::string& mod : files.Mods)
            mods << QString::fromStdString(mod);
        if (!mods.isEmpty())
            window.MergeMods(mods);
    }
    return QApplication::exec();
}
