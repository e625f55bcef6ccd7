#pragma once
// The operator's details that the summary sheet keeps in the per-user
// settings store (application "Tesmar_Software", section "Settings").

#include <QString>

namespace reports {

// The stored value; empty when there is none.
QString savedSummaryValue(const QString& key);
// False when the store could not keep it.
[[nodiscard]] bool saveSummaryValue(const QString& key, const QString& value);

} // namespace reports
