#include "KvVersion.h"
#include "TableWindow.h"

#include <QApplication>
#include <QStringList>

#include <cstring>
#include <iostream>

int main(int argc, char* argv[]) {
    // Before QApplication: it needs a display, and --help or --version must not.
    bool files = false;
    for (int i = 1; i < argc; ++i) {
        if (files)
            continue;
        if (std::strcmp(argv[i], "--") == 0) {
            files = true;
        } else if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::cout << "Usage: " << argv[0] << " [--] [FILE]\n"
                      << "Shows every entry of a weapon file in a table.\n";
            return 0;
        } else if (std::strcmp(argv[i], "--version") == 0) {
            std::cout << "KvWeaponTable " << kKvVersion << '\n';
            return 0;
        }
    }
    QApplication application(argc, argv);
    QApplication::setApplicationName(QString::fromLatin1(kTableTitle));
    QApplication::setApplicationVersion(QString::fromLatin1(kKvVersion));
    TTableWindow window;
    window.show();
    QStringList arguments = QApplication::arguments();
    arguments.removeFirst();
    if (!arguments.isEmpty() && arguments.front() == QStringLiteral("--"))
        arguments.removeFirst();
    if (!arguments.isEmpty())
        window.OpenFile(arguments.front());
    return QApplication::exec();
}
