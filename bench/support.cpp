#include "support.h"

#include <QApplication>
#include <benchmark/benchmark.h>

namespace bench {

QByteArray writeLog(const testing::LogFixture& fx, int contacts, const QStringList& sections)
{
    const QByteArray log = testing::makeLog(contacts, sections);
    fx.writeFile("log.txt", log);
    return log;
}

} // namespace bench

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
