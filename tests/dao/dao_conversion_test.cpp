// The database layer's conversions that every program shares: dates as
// programs write them (only real dates of the Gregorian calendar) and Val.
#include <gtest/gtest.h>

#include "platform/dao/conversion.h"

namespace {

// A year is leap when divisible by 4, except centuries not divisible by 400.
TEST(ParseDate, TheTwentyNinthOfFebruaryOnlyInLeapYears) {
    struct Caso {
        const char* texto;
        const char* iso;  // nullptr: not a date
    };
    for (const Caso& c : {Caso{"1900-02-29", nullptr}, Caso{"2000-02-29", "2000-02-29"},
                          Caso{"2100-02-29", nullptr}, Caso{"2400-02-29", "2400-02-29"},
                          Caso{"2024-02-29", "2024-02-29"}, Caso{"2023-02-29", nullptr},
                          Caso{"29/02/1900", nullptr}, Caso{"29/02/2000", "2000-02-29"},
                          Caso{"29/02/2100", nullptr}, Caso{"2000/02/29", "2000-02-29"},
                          Caso{"1900-02-28", "1900-02-28"}, Caso{"2000-02-30", nullptr},
                          Caso{"2023-04-31", nullptr}, Caso{"31/12/2023", "2023-12-31"}}) {
        auto fecha = dao::conv::ParseDate(c.texto);
        ASSERT_EQ(fecha.has_value(), c.iso != nullptr) << c.texto;
        if (fecha) {
            EXPECT_EQ(dao::conv::ToIso(*fecha), c.iso) << c.texto;
        }
    }
}

// Serial numbers count every day of the calendar: 1 March follows 28 February
// in 1900 and 2100, 29 February in 2000.
TEST(ToSerial, LeapDaysAreCounted) {
    auto serial = [](int y, int m, int d) { return dao::conv::ToSerial(dao::Date{y, m, d}); };
    EXPECT_EQ(serial(1900, 3, 1) - serial(1900, 2, 28), 1);
    EXPECT_EQ(serial(2000, 3, 1) - serial(2000, 2, 28), 2);
    EXPECT_EQ(serial(2100, 3, 1) - serial(2100, 2, 28), 1);
    EXPECT_EQ(serial(2000, 1, 1), 36526);  // 100 years of 365 days and 24 leap days after 30/12/1899, plus 2
}

// Val: the leading number of a text, blanks anywhere skipped, 0 when none.
TEST(Val, LeadingNumber) {
    EXPECT_DOUBLE_EQ(dao::conv::Val("  12.5abc"), 12.5);
    EXPECT_DOUBLE_EQ(dao::conv::Val("-3"), -3.0);
    EXPECT_DOUBLE_EQ(dao::conv::Val("+7"), 7.0);
    EXPECT_DOUBLE_EQ(dao::conv::Val("1 2 3"), 123.0);
    EXPECT_DOUBLE_EQ(dao::conv::Val("0841"), 841.0);
    EXPECT_DOUBLE_EQ(dao::conv::Val("2e2"), 200.0);
    EXPECT_DOUBLE_EQ(dao::conv::Val("1.2.3"), 1.2);
    EXPECT_DOUBLE_EQ(dao::conv::Val("abc"), 0.0);
    EXPECT_DOUBLE_EQ(dao::conv::Val(""), 0.0);
    EXPECT_DOUBLE_EQ(dao::conv::Val("."), 0.0);
    EXPECT_DOUBLE_EQ(dao::conv::Val("&H1F"), 31.0);
    EXPECT_DOUBLE_EQ(dao::conv::Val("&o17"), 15.0);
    EXPECT_DOUBLE_EQ(dao::conv::Val("12345678901234567890"), 12345678901234567890.0);
}

}  // namespace
