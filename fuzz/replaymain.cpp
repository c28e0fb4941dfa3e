// Replays every file of a seed folder through one fuzz target's entry point, without
// libFuzzer: replay <target> <folder...>. Exit status 0 when all inputs ran (a crash or
// sanitizer report fails); 2 for an unknown target.
#include "replaytargets.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QFile>

#include <cstdio>
#include <cstring>

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <target> <folder...>\n", argv[0]);
        return 2;
    }
    const ReplayTarget *target = kReplayTargets;
    while (target->name && std::strcmp(target->name, argv[1]) != 0)
        ++target;
    if (!target->name) {
        std::fprintf(stderr, "unknown fuzz target: %s\n", argv[1]);
        return 2;
    }
    QCoreApplication app(argc, argv);
    int count = 0;
    // The empty input is always worth one run.
    target->entry(reinterpret_cast<const uint8_t *>(""), 0);
    for (int i = 2; i < argc; ++i) {
        QDirIterator it(QString::fromLocal8Bit(argv[i]), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile f(it.next());
            if (!f.open(QIODevice::ReadOnly))
                continue;
            const QByteArray bytes = f.readAll();
            target->entry(reinterpret_cast<const uint8_t *>(bytes.constData()),
                          static_cast<size_t>(bytes.size()));
            ++count;
        }
    }
    std::printf("%s: replayed %d inputs\n", target->name, count + 1);
    return 0;
}
