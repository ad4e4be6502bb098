#include "platform/vb/Convert.h"
#include "platform/vb/Variant.h"

#include <QDate>

#include <gtest/gtest.h>

namespace {

// The general date text is written by hand; it must read as QDate reads the same day:
// every day of 1800 to 2200, and every 97th day of the rest of the range.
TEST(DateText, DaysReadAsQDateSaysThem)
{
    const QDate base(1899, 12, 30);
    const double from1800 = double(base.daysTo(QDate(1800, 1, 1)));
    const double to2200 = double(base.daysTo(QDate(2200, 12, 31)));
    for (double serial = -657434; serial < 2958466;
         serial += (serial >= from1800 && serial <= to2200) ? 1 : 97) {
        if (serial == 0)
            continue;
        const QString expected = base.addDays(qint64(serial)).toString(QStringLiteral("dd/MM/yyyy"));
        ASSERT_EQ(vb::detail::FormatDateGeneral(serial), expected) << serial;
    }
    struct Case {
        double serial;
        const char* text;
    };
    const Case cases[] = {{45356.75, "05/03/2024 18:00:00"},
                          {-1.5, "29/12/1899 12:00:00"},
                          {0.99998, "23:59:58"},
                          {0.999999, "31/12/1899"},  // rounds to the next day
                          {2958465, "31/12/9999"},
                          {-657434, "01/01/0100"}};
    for (const Case& c : cases)
        EXPECT_EQ(vb::detail::FormatDateGeneral(c.serial), QString::fromLatin1(c.text)) << c.serial;
}

}  // namespace
