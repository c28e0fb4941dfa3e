// Another program saving beside the tests' own saves.
//   wholefileprobe loop <target> <count> <letter>
//       saves <target> <count> times, each time whole lines of <letter>; ends with 0 when
//       every save succeeded, else prints why and ends with 1.
//   wholefileprobe hold <target>
//       starts a save of <target>, writes part of it, prints "writing" and waits to be
//       killed: the save is left as a killed program leaves it.

#include "base/wholefilewriter.h"

#include <QByteArray>
#include <QString>

#include <cstdio>
#include <cstring>
#include <unistd.h>

int main(int argc, char **argv)
{
    using kyv::vyro::etc::WholeFileWriter;
    if (argc == 5 && std::strcmp(argv[1], "loop") == 0) {
        const QString target = QString::fromLocal8Bit(argv[2]);
        const int count = QByteArray(argv[3]).toInt();
        const QByteArray bytes = QByteArray(8191, argv[4][0]) + '\n';
        for (int i = 0; i < count; ++i) {
            const QString error = WholeFileWriter::writeFile(target, bytes.repeated(4));
            if (!error.isEmpty()) {
                std::printf("save %d failed: %s\n", i, qPrintable(error));
                return 1;
            }
        }
        return 0;
    }
    if (argc == 3 && std::strcmp(argv[1], "hold") == 0) {
        auto *writer = new WholeFileWriter(QString::fromLocal8Bit(argv[2]));
        if (!writer->open(QIODevice::WriteOnly) || writer->write("half a save") < 0)
            return 1;
        std::printf("writing\n");
        std::fflush(stdout);
        for (;;)
            ::pause();
    }
    std::fprintf(stderr, "usage: wholefileprobe loop <target> <count> <letter> | hold <target>\n");
    return 2;
}
