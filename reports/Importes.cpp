/*
 * Turns amounts into report text and back through the runtime's conversions. The lenient money
 * reader passes through a double, while the strict one hands its text to CCur.
 */
#include "reports/Importes.h"

#include "platform/vb/Runtime.h"

namespace reports {

namespace {

// Where the commas stand is not checked: "1,2,3" reads as 123, by the strict readers too.
QString withoutCommas(const QString& text)
{
    QString s = text;
    s.remove(QLatin1Char(','));
    return s;
}

}  // namespace

const QString kAmountFormat = QStringLiteral("##,###,##0.00");

QString formatAmount(const vb::Variant& amount)
{
    return vb::Format(amount, kAmountFormat);
}

double readAmount(const QString& text)
{
    return vb::Val(withoutCommas(text));
}

vb::Currency readMoney(const QString& text)
{
    return vb::Currency::fromDouble(readAmount(text));
}

double readAmountStrict(const QString& text)
{
    return vb::CDbl(vb::Variant(withoutCommas(text)));
}

vb::Currency readMoneyStrict(const QString& text)
{
    return vb::CCur(vb::Variant(withoutCommas(text)));
}

}  // namespace reports
