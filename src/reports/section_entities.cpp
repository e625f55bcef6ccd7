#include "reports/section_entities.h"

#include <QHash>

namespace reports {

int SectionToDXCC(const QString& section)
{
    // ON, OS, OE and NWT are older names of Canadian sections that logs from
    // earlier years still carry.
    static const QHash<QString, int> entities = {
        {"PR", kDxccPuertoRico},
        {"VI", kDxccUSVirginIslands},
        {"MAR", kDxccCanada},
        {"NL", kDxccCanada},
        {"QC", kDxccCanada},
        {"ONE", kDxccCanada},
        {"ONN", kDxccCanada},
        {"ONS", kDxccCanada},
        {"GTA", kDxccCanada},
        {"MB", kDxccCanada},
        {"SK", kDxccCanada},
        {"AB", kDxccCanada},
        {"BC", kDxccCanada},
        {"NT", kDxccCanada},
        {"ON", kDxccCanada},
        {"OS", kDxccCanada},
        {"OE", kDxccCanada},
        {"NWT", kDxccCanada},
        {"PAC", kDxccHawaii},
        {"AK", kDxccAlaska},
    };
    return entities.value(section, kDxccUnitedStates);
}

QString SectionToState(const QString& section)
{
    static const QHash<QString, QString> states = {
        {"EMA", "MA"},
        {"WMA", "MA"},
        {"NNY", "NY"},
        {"ENY", "NY"},
        {"WNY", "NY"},
        {"NLI", "NY"},
        {"NNJ", "NJ"},
        {"SNJ", "NJ"},
        {"EPA", "PA"},
        {"WPA", "PA"},
        {"NFL", "FL"},
        {"WCF", "FL"},
        {"SFL", "FL"},
        {"MDC", "MD"},
        {"NTX", "TX"},
        {"STX", "TX"},
        {"WTX", "TX"},
        {"EB", "CA"},
        {"LAX", "CA"},
        {"ORG", "CA"},
        {"SB", "CA"},
        {"SCV", "CA"},
        {"SDG", "CA"},
        {"SJV", "CA"},
        {"SF", "CA"},
        {"SV", "CA"},
        {"PAC", "HI"},
        {"EWA", "WA"},
        {"WWA", "WA"},
        {"PR", ""},
        {"VI", ""},
    };
    const auto it = states.constFind(section);
    return it != states.constEnd() ? *it : section;
}

} // namespace reports
