// Keeps replacing a profile file, one key of another profile file and a
// bots file with alternating complete versions, printing a line after every
// write, until it is killed. The fault tests kill it at several points and
// check that every file is still one whole version.

#include "FaultContent.h"

#include <QCoreApplication>
#include <QDir>
#include <QStringList>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: kzm_fault_writer <directory>\n");
        return 2;
    }
    using namespace kzm::test::faults;
    const QDir dir(args.at(1));
    const QString batchPath = dir.filePath(batchProfileName());
    const QString singlePath = dir.filePath(singleProfileName());
    const QString botsPath = dir.filePath(botsFileName());

    // Bounded, so a writer whose test died cannot run on for ever.
    for (int round = 0; round < 100000; ++round) {
        const char variant = round % 2 == 0 ? 'B' : 'A';
        static const char *const steps[] = {"batch", "single", "bots"};
        for (int step = 0; step < 3; ++step) {
            bool ok = false;
            switch (step) {
            case 0:
                ok = writeProfileBatch(batchPath, variant);
                break;
            case 1:
                ok = writeProfileSingle(singlePath, variant);
                break;
            default:
                ok = writeBotsFile(botsPath, variant);
                break;
            }
            std::fprintf(stdout, "%s %s %d %c\n", ok ? "wrote" : "failed", steps[step], round, variant);
            std::fflush(stdout);
            if (!ok)
                return 1;
        }
    }
    return 0;
}
