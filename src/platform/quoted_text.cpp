/*
 * Lets only characters that fit a quoted item stay in a text box, by a validator that drops the
 * rest in place.
 */
#include "platform/quoted_text.h"

#include <QLineEdit>
#include <QValidator>

namespace platform {

bool fitsQuotedItem(QChar c)
{
    return c != QLatin1Char('"') && c != QLatin1Char('\r') && c != QLatin1Char('\n') && c.unicode() <= 0xff;
}

namespace {

class QuotableValidator final : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int& pos) const override
    {
        // Walks from the end so that a removal does not shift characters still to be checked.
        // "a\"b" with the cursor at 3 becomes "ab" with it at 2.
        for (qsizetype i = input.size() - 1; i >= 0; --i) {
            if (!fitsQuotedItem(input.at(i))) {
                input.remove(i, 1);
                if (pos > i)
                    --pos;
            }
        }
        // What is left always fits, so the edit is accepted rather than refused.
        return Acceptable;
    }
};

} // namespace

void keepQuotable(QLineEdit* box)
{
    if (box)
        box->setValidator(new QuotableValidator(box));
}

} // namespace platform
