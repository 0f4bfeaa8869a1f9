/*
 * Tests number formatting against patterns and the range checks of Currency. In a pattern, '#' is
 * an optional digit, '0' a forced one, ',' groups thousands and ';' starts the section used for
 * negatives. Rounding goes half away from zero: 0.005 gives 0.01 and -2.5 gives -3. Doubles, whole
 * numbers and text are formatted through the same patterns. ReadAmount and NumberText turn text
 * into numbers, and every overflow of Currency throws zv::Error 6.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "platform/error.h"
#include "shared/formato.h"

namespace {

using zv::Currency;

struct Caso {
    const char* pattern;
    const char* value;  // read exactly as a currency amount
    const char* expected;
};

// The result is dereferenced unchecked, so every case value must parse within the Currency range.
Currency Amount(const char* text) { return *Currency::Parse(text); }

class FormatCurrency : public testing::TestWithParam<Caso> {};

TEST_P(FormatCurrency, LaysTheAmountOnThePattern) {
    const Caso& c = GetParam();
    EXPECT_EQ(zv::Format(Amount(c.value), c.pattern), c.expected) << c.pattern << " " << c.value;
}

// Worked cases: "0#/####" lays 12024 out as "01/2024" because the leading '0' forces a digit, yet
// 0 gives "0/". With ';', -0.4 rounds to 0 and takes the positive section, while -0.5 rounds to -1
// and shows "(1)". A pattern of only '#' prints "." for 0.
INSTANTIATE_TEST_SUITE_P(
    Patrones, FormatCurrency,
    testing::Values(
        Caso{"###,###,###,##0.00", "0", "0.00"},
        Caso{"###,###,###,##0.00", "1234567.891", "1,234,567.89"},
        Caso{"###,###,###,##0.00", "999.995", "1,000.00"},
        Caso{"###,###,###,##0.00", "0.005", "0.01"},
        Caso{"###,###,###,##0.00", "-0.005", "-0.01"},
        Caso{"###,###,###,##0.00", "-1234.5", "-1,234.50"},
        Caso{"###,###,###,##0.00", "123456789012345.67", "123,456,789,012,345.67"},
        Caso{"(###,###,###,##0.00)", "1234.5", "(1,234.50)"},
        Caso{"(##,###,###,##0.00)", "0.4", "(0.40)"},
        Caso{"###########0", "0", "0"},
        Caso{"###########0", "0.5", "1"},
        Caso{"###########0", "2.5", "3"},
        Caso{"###########0", "-2.5", "-3"},
        Caso{"###########0", "-0.4", "0"},
        Caso{"###########0", "1234567.49", "1234567"},
        Caso{"###########0.00", "12.345", "12.35"},
        Caso{"###########0.00", "-12.344", "-12.34"},
        Caso{"##########0", "593", "593"},
        Caso{"#########0", "10000000000", "10000000000"},
        Caso{"###,###,###,##0", "1234567.5", "1,234,568"},
        Caso{"###,###,###,##0", "999", "999"},
        Caso{"###,###,###,##0", "-1000", "-1,000"},
        Caso{"(##,###,###,##0)", "1234", "(1,234)"},
        Caso{"###,###,###,##0;(###,###,###,##0)", "1234567", "1,234,567"},
        Caso{"###,###,###,##0;(###,###,###,##0)", "-1234567", "(1,234,567)"},
        Caso{"###,###,###,##0;(###,###,###,##0)", "-0.5", "(1)"},
        Caso{"###,###,###,##0;(###,###,###,##0)", "-0.4", "0"},
        Caso{"###,###,###,##0;(###,###,###,##0)", "0", "0"},
        Caso{"0#/####", "12024", "01/2024"},
        Caso{"0#/####", "122025", "12/2025"},
        Caso{"0#/####", "0", "0/"},
        Caso{"###,###,###,###.##", "0", "."},
        Caso{"###,###,###,###.##", "1234.5", "1,234.5"},
        Caso{"###,###,###,###.##", "1234", "1,234."},
        Caso{"###,###,###,###.##", "0.505", ".51"},
        Caso{"###,###,###,###.##", "-1234.56", "-1,234.56"}));

TEST(Format, DoublesRoundAsTheyRead) {
    EXPECT_EQ(zv::Format(2.675, "###########0.00"), "2.68");
    EXPECT_EQ(zv::Format(1.005, "###,###,###,##0.00"), "1.01");
    EXPECT_EQ(zv::Format(-2.5, "###########0"), "-3");
    EXPECT_EQ(zv::Format(0.0, "###,###,###,###.##"), ".");
    EXPECT_EQ(zv::Format(-0.0, "###########0"), "0");
    EXPECT_EQ(zv::Format(1e15, "###,###,###,##0"), "1,000,000,000,000,000");
}

// Whole numbers across the full 64-bit range, the minimum included, print their exact digits.
TEST(Format, WholeNumbers) {
    EXPECT_EQ(zv::Format(12024LL, "0#/####"), "01/2024");
    EXPECT_EQ(zv::Format(-42LL, "###,###,###,##0;(###,###,###,##0)"), "(42)");
    EXPECT_EQ(zv::Format(9223372036854775807LL, "###########0"), "9223372036854775807");
    EXPECT_EQ(zv::Format(-9223372036854775807LL - 1, "###,###,###,##0"),
              "-9,223,372,036,854,775,808");
}

// Text is read as a number first. Outer and inner spaces are skipped, an exponent is read, and
// reading stops at the first other character. Text that is not a number counts as 0.
TEST(Format, TextIsReadAsANumberFirst) {
    EXPECT_EQ(zv::FormatText("1234.565", "###,###,###,##0.00"), "1,234.57");
    EXPECT_EQ(zv::FormatText("  -15.5 ", "###########0"), "-16");
    EXPECT_EQ(zv::FormatText("abc", "###########0.00"), "0.00");
    EXPECT_EQ(zv::FormatText("", "###,###,###,###.##"), ".");
    EXPECT_EQ(zv::FormatText("1.5E3", "###########0"), "1500");
    EXPECT_EQ(zv::FormatText("12 34xyz", "###########0"), "1234");
}

// A stored amount is one plain number; its digits are kept whatever its size.
TEST(ReadAmount, OnePlainNumberKeptAsItsDigits) {
    struct Caso {
        const char* texto;
        bool numero;
        bool negativo = false;
        const char* magnitud = "";
    };
    // Accepted are outer spaces, one leading sign, one point and a bare fraction such as ".5". An
    // exponent, a comma, a second point, a tab, a lone sign or point, and empty or blank text are
    // refused. "-0.00" is not negative, and the magnitude keeps the digits as written, trailing
    // zeros included.
    for (const Caso& c : {Caso{" -1500 ", true, true, "1500"}, Caso{"+12.5", true, false, "12.5"},
                          Caso{"-0.00", true, false, "0.00"}, Caso{"12345678901234567890", true, false,
                                                                   "12345678901234567890"},
                          Caso{"-.5", true, true, ".5"}, Caso{"1e5", false}, Caso{"1,500", false},
                          Caso{"1.2.3", false}, Caso{"", false}, Caso{"   ", false}, Caso{"-", false},
                          Caso{".", false}, Caso{"\t5", false}}) {
        auto monto = zv::ReadAmount(c.texto);
        ASSERT_EQ(monto.has_value(), c.numero) << c.texto;
        if (!monto) continue;
        EXPECT_EQ(monto->negative, c.negativo) << c.texto;
        EXPECT_EQ(monto->magnitude, c.magnitud) << c.texto;
    }
}

// Trailing zeros are dropped, tiny values print as "0", integers beyond 64 bits keep their digits,
// and 1e20 is written out without an exponent.
TEST(NumberText, ValsNumberWrittenBackWhateverItsSize) {
    EXPECT_EQ(zv::NumberText("-1500"), "-1500");
    EXPECT_EQ(zv::NumberText(" 351 "), "351");
    EXPECT_EQ(zv::NumberText("12.50"), "12.5");
    EXPECT_EQ(zv::NumberText("0.99999"), "1");
    EXPECT_EQ(zv::NumberText("-0.00001"), "0");
    EXPECT_EQ(zv::NumberText("abc"), "0");
    EXPECT_EQ(zv::NumberText("999999999999999"), "999999999999999");
    EXPECT_EQ(zv::NumberText("-9223372036854775809"), "-9223372036854775809");
    EXPECT_EQ(zv::NumberText("1e20"), "100000000000000000000");
}

// The error an operation throws: its number, 0 when it throws none.
long ErrorOf(const std::function<void()>& operacion) {
    try {
        operacion();
    } catch (const zv::Error& e) {
        // Each overflow here must carry the description "Desbordamiento"; the number is returned
        // either way.
        EXPECT_EQ(e.Description(), "Desbordamiento");
        return e.Number();
    }
    return 0;
}

// Raw holds the amount times 10000, so FromUnits(922337203685477) is 9223372036854770000. The
// range runs from -922337203685477.5808 to 922337203685477.5807. Negating the minimum, NaN,
// infinity and rounding the maximum to units all throw error 6.
TEST(Currency, BeyondItsRangeIsOverflowError6) {
    const Currency mayor = Currency::FromRaw(std::numeric_limits<std::int64_t>::max());
    const Currency menor = Currency::FromRaw(std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(ErrorOf([] { Currency::FromDouble(999999999999999.0); }), 6);
    EXPECT_EQ(ErrorOf([] { Currency::FromDouble(-1e20); }), 6);
    EXPECT_EQ(ErrorOf([] { Currency::FromDouble(std::nan("")); }), 6);
    EXPECT_EQ(ErrorOf([] { Currency::FromDouble(std::numeric_limits<double>::infinity()); }), 6);
    EXPECT_EQ(ErrorOf([] { Currency::FromUnits(922337203685478); }), 6);
    EXPECT_EQ(ErrorOf([&] { (void)-menor; }), 6);
    EXPECT_EQ(ErrorOf([&] { (void)(mayor + Currency::FromRaw(1)); }), 6);
    EXPECT_EQ(ErrorOf([&] { (void)(menor - Currency::FromRaw(1)); }), 6);
    EXPECT_EQ(ErrorOf([&] { (void)mayor.Rounded(0); }), 6);
    // At the edges, inside the range, nothing is refused.
    EXPECT_EQ(Currency::FromUnits(922337203685477).Raw(), 9223372036854770000);
    EXPECT_EQ(Currency::FromDouble(-922337203685.4).Raw(), -9223372036854000);
    EXPECT_EQ(menor.ToString(), "-922337203685477.5808");
    EXPECT_EQ(mayor.ToString(), "922337203685477.5807");
    EXPECT_EQ((-mayor).ToString(), "-922337203685477.5807");
    // RoundedUnits returns the minimum rounded away from zero as a plain integer, without the
    // error that Rounded(0) throws at the maximum.
    EXPECT_EQ(menor.RoundedUnits(), -922337203685478);
    // Out-of-range text gives an empty Parse result instead of a throw, and TryAdd reports
    // overflow by returning false.
    EXPECT_FALSE(Currency::Parse("999999999999999"));
    Currency suma = mayor;
    EXPECT_FALSE(suma.TryAdd(Currency::FromRaw(1)));
}

}  // namespace
