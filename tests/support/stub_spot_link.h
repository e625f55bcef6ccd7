#pragma once
// A spot link that only notes what the spotting window asks of it, as
// "<name> open", "<name> send <text>" and so on.

#include "spots/spot_link.h"

#include <QStringList>

namespace testing {

class StubSpotLink : public spots::SpotLink {
public:
    StubSpotLink(QString name, QStringList& log)
        : name_(std::move(name))
        , log_(log)
    {
    }
    void open() override { log_ << name_ + " open"; }
    void close() override { log_ << name_ + " close"; }
    void poll() override { log_ << name_ + " poll"; }
    void sendLine(const QString& text) override { log_ << name_ + " send " + text; }

private:
    QString name_;
    QStringList& log_;
};

} // namespace testing
