#include "platform/random_source.h"

#include "platform/clock.h"
#include "platform/installed.h"

#include <QDateTime>
#include <random>

namespace platform {

namespace {

class MersenneSource final : public RandomSource {
public:
    MersenneSource() { reseed(); }
    // The top 53 bits make a double below 1 exactly; scaling a 64-bit draw
    // by 2^-64 may round up to 1.
    double next() override { return double(engine_() >> 11) * 0x1.0p-53; }
    void reseed() override
    {
        engine_.seed(quint64(clock().tickUs()) ^ quint64(QDateTime::currentMSecsSinceEpoch()) << 20);
    }

private:
    std::mt19937_64 engine_;
};

RandomSource& realSource()
{
    static MersenneSource source;
    return source;
}

} // namespace

RandomSource& randomSource()
{
    return installedOr<RandomSource>(realSource());
}
void setRandomSource(RandomSource* r)
{
    installedDouble<RandomSource>() = r;
}

} // namespace platform
