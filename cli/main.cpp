// oxaset-cli: the unit's configuration read, written, compared and checked from a command line, on
// the same engine as the window.
#include "cli/commandlinerun.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("oxaset-cli"));
    QCoreApplication::setApplicationVersion(QStringLiteral(OXA_VERSION));

    const oxa::cli::ParsedCommandLine parsed = oxa::cli::parseCommandLine(QCoreApplication::arguments());
    if (!parsed.shownText.isEmpty()) {
        std::fputs(parsed.shownText.toLocal8Bit().constData(), stdout);
        return 0;
    }
    if (!parsed.request) {
        std::fputs((parsed.error + QLatin1Char('\n')).toLocal8Bit().constData(), stderr);
        return oxa::cli::exitCode(oxa::cli::ExitStatus::BadInput);
    }
    const std::unique_ptr<oxa::cli::CliEnvironment> environment =
        oxa::cli::productionEnvironment(*parsed.request, QCoreApplication::applicationFilePath());
    return oxa::cli::exitCode(oxa::cli::runCommandLine(*parsed.request, *environment));
}
