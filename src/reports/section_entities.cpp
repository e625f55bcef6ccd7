/*
 * Maps a section abbreviation to the DXCC entity and the state that other logging programs file
 * contacts by. Each map is a hash table built once, on the first call, and then only read. Lookups
 * are exact and case-sensitive, so "ema" is not "EMA". An abbreviation that is not listed falls to
 * a default: the United States entity, or the abbreviation itself as its state.
 */
#include "reports/section_entities.h"

#include <QHash>

namespace reports {

// Canada covers both the current Canadian sections and the older names; PAC gives Hawaii, AK gives
// Alaska, and PR and VI have entities of their own.
int SectionToDXCC(const QString& section)
{
    // ON, OS, OE and NWT are older names of Canadian sections that logs from
    // earlier years still carry.
    static const QHash<QString, int> entities = {
        {QStringLiteral("PR"), kDxccPuertoRico},
        {QStringLiteral("VI"), kDxccUSVirginIslands},
        {QStringLiteral("MAR"), kDxccCanada},
        {QStringLiteral("NL"), kDxccCanada},
        {QStringLiteral("QC"), kDxccCanada},
        {QStringLiteral("ONE"), kDxccCanada},
        {QStringLiteral("ONN"), kDxccCanada},
        {QStringLiteral("ONS"), kDxccCanada},
        {QStringLiteral("GTA"), kDxccCanada},
        {QStringLiteral("MB"), kDxccCanada},
        {QStringLiteral("SK"), kDxccCanada},
        {QStringLiteral("AB"), kDxccCanada},
        {QStringLiteral("BC"), kDxccCanada},
        {QStringLiteral("NT"), kDxccCanada},
        {QStringLiteral("ON"), kDxccCanada},
        {QStringLiteral("OS"), kDxccCanada},
        {QStringLiteral("OE"), kDxccCanada},
        {QStringLiteral("NWT"), kDxccCanada},
        {QStringLiteral("PAC"), kDxccHawaii},
        {QStringLiteral("AK"), kDxccAlaska},
    };
    // Any abbreviation not in the table, the empty text included, gives kDxccUnitedStates; for
    // example "OH" gives 291.
    return entities.value(section, kDxccUnitedStates);
}

QString SectionToState(const QString& section)
{
    // Only sections whose state differs from their abbreviation are listed; a single-state section
    // such as OH passes through unchanged.
    static const QHash<QString, QString> states = {
        {QStringLiteral("EMA"), QStringLiteral("MA")},
        {QStringLiteral("WMA"), QStringLiteral("MA")},
        {QStringLiteral("NNY"), QStringLiteral("NY")},
        {QStringLiteral("ENY"), QStringLiteral("NY")},
        {QStringLiteral("WNY"), QStringLiteral("NY")},
        {QStringLiteral("NLI"), QStringLiteral("NY")},
        {QStringLiteral("NNJ"), QStringLiteral("NJ")},
        {QStringLiteral("SNJ"), QStringLiteral("NJ")},
        {QStringLiteral("EPA"), QStringLiteral("PA")},
        {QStringLiteral("WPA"), QStringLiteral("PA")},
        {QStringLiteral("NFL"), QStringLiteral("FL")},
        {QStringLiteral("WCF"), QStringLiteral("FL")},
        {QStringLiteral("SFL"), QStringLiteral("FL")},
        {QStringLiteral("MDC"), QStringLiteral("MD")},
        {QStringLiteral("NTX"), QStringLiteral("TX")},
        {QStringLiteral("STX"), QStringLiteral("TX")},
        {QStringLiteral("WTX"), QStringLiteral("TX")},
        {QStringLiteral("EB"), QStringLiteral("CA")},
        {QStringLiteral("LAX"), QStringLiteral("CA")},
        {QStringLiteral("ORG"), QStringLiteral("CA")},
        {QStringLiteral("SB"), QStringLiteral("CA")},
        {QStringLiteral("SCV"), QStringLiteral("CA")},
        {QStringLiteral("SDG"), QStringLiteral("CA")},
        {QStringLiteral("SJV"), QStringLiteral("CA")},
        {QStringLiteral("SF"), QStringLiteral("CA")},
        {QStringLiteral("SV"), QStringLiteral("CA")},
        {QStringLiteral("PAC"), QStringLiteral("HI")},
        {QStringLiteral("EWA"), QStringLiteral("WA")},
        {QStringLiteral("WWA"), QStringLiteral("WA")},
        {QStringLiteral("PR"), QString()},
        {QStringLiteral("VI"), QString()},
    };
    // A found key returns its mapped text even when that text is empty, so "PR" gives "" while an
    // unlisted "OH" comes back as "OH".
    const auto it = states.constFind(section);
    return it != states.constEnd() ? *it : section;
}

} // namespace reports
