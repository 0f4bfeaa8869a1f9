/*
 * Implements the conversions the database layer shares: a lenient Val and a strict IsNumeric for
 * number text, calendar arithmetic over day counts that turns dates into serial numbers from
 * 30/12/1899 and back, ISO output and parsing of a few date forms, the mapping of declared column
 * types to engine types, and the text form of doubles. Date conversions pass through DaysFromCivil
 * and CivilFromDays, with kSerialEpoch holding the day count of serial day zero. ParseDate reads
 * digits through ReadInt, reads an optional time through ReadTime, then checks the result with
 * IsValid. No state is kept besides that constant.
 */
#include "platform/dao/conversion.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace dao::conv {

namespace {

// Only space, tab and line feed are skipped; a carriage return stays and ends the number.
bool IsBlankForVal(char c) { return c == ' ' || c == '\t' || c == '\n'; }

// Days from 1970-01-01 of a civil date (proleptic Gregorian).
long DaysFromCivil(int y, int m, int d) {
    // January and February count as months 13 and 14 of the previous year, so a leap day falls at
    // the end of the shifted year.
    y -= m <= 2;
    const long era = (y >= 0 ? y : y - 399) / 400;
    const long yoe = y - era * 400;
    // Day of the shifted year counted from 1 March: 1 March gives (0+2)/5+0 = 0 and 1 January
    // gives (153*10+2)/5 = 306.
    const long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // The offset makes 1970-01-01 zero: y=1969, era=4, yoe=369, doy=306,
    // doe=134685+92-3+306=135080, and 4*146097+135080 = 719468.
    return era * 146097 + doe - 719468;
}

void CivilFromDays(long z, int& y, int& m, int& d) {
    // The inverse of DaysFromCivil: after the shift, day 0 is 1 March of year 0 and each era spans
    // 146097 days.
    z += 719468;
    const long era = (z >= 0 ? z : z - 146096) / 146097;
    const long doe = z - era * 146097;
    const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // Converts the March-based year back to a January-based one, so January and February move to
    // the following year.
    y = static_cast<int>(yoe + era * 400 + (m <= 2));
}

// Serial day zero, 30/12/1899, lies 25569 days before 1970-01-01.
const long kSerialEpoch = DaysFromCivil(1899, 12, 30);

// Reads at most maxDigits digits and advances i past them; with no digit it returns false with i
// unchanged. No sign is accepted, so "-5" fails.
bool ReadInt(std::string_view s, std::size_t& i, int maxDigits, int& out) {
    std::size_t start = i;
    int v = 0;
    while (i < s.size() && i - start < static_cast<std::size_t>(maxDigits) &&
           std::isdigit(static_cast<unsigned char>(s[i]))) {
        v = v * 10 + (s[i] - '0');
        ++i;
    }
    if (i == start) return false;
    out = v;
    return true;
}

std::string_view TrimBlanks(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// Optional " hh:mm[:ss]" after a date.
bool ReadTime(std::string_view s, std::size_t i, Date& d) {
    while (i < s.size() && (s[i] == ' ' || s[i] == 'T')) ++i;
    // A date with nothing after it is accepted with its time fields untouched.
    if (i == s.size()) return true;
    if (!ReadInt(s, i, 2, d.hour) || i >= s.size() || s[i] != ':') return false;
    ++i;
    if (!ReadInt(s, i, 2, d.minute)) return false;
    if (i < s.size() && s[i] == ':') {
        ++i;
        if (!ReadInt(s, i, 2, d.second)) return false;
    }
    // Any text left after the time fails the parse, as does an hour of 24 or more or a minute or
    // second of 60 or more.
    return i == s.size() && d.hour < 24 && d.minute < 60 && d.second < 60;
}

}  // namespace

double Val(std::string_view text) {
    std::string s;
    for (char c : text)
        if (!IsBlankForVal(c)) s += c;
    // "&H1F" reads as 31 and "&O17" as 15; reading stops at the first character that is not a
    // digit of the base, so "&O9" gives 0.
    if (s.size() >= 2 && s[0] == '&' && (s[1] == 'H' || s[1] == 'h' || s[1] == 'O' || s[1] == 'o')) {
        int base = (s[1] == 'H' || s[1] == 'h') ? 16 : 8;
        long long v = 0;
        for (std::size_t i = 2; i < s.size(); ++i) {
            int digit;
            char c = static_cast<char>(std::toupper(static_cast<unsigned char>(s[i])));
            if (c >= '0' && c <= '9') digit = c - '0';
            else if (base == 16 && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
            else break;
            if (digit >= base) break;
            // Beyond the range of a number the value stays at its limit (never wraps).
            if (v > (std::numeric_limits<long long>::max() - digit) / base) {
                v = std::numeric_limits<long long>::max();
                continue;
            }
            v = v * base + digit;
        }
        return static_cast<double>(v);
    }
    std::size_t i = 0;
    std::string num;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) num += s[i++];
    bool digits = false;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) { num += s[i++]; digits = true; }
    if (i < s.size() && s[i] == '.') {
        num += s[i++];
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) { num += s[i++]; digits = true; }
    }
    // With no digit on either side of the point, e.g. "-." or "abc", the value is 0.
    if (!digits) return 0.0;
    // "D" is accepted as an exponent like "E": "2D3" gives 2000. An exponent without digits is
    // dropped, so "1e" gives 1.
    if (i < s.size() && (s[i] == 'E' || s[i] == 'e' || s[i] == 'D' || s[i] == 'd')) {
        std::string exp = "e";
        std::size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) exp += s[j++];
        bool expDigits = false;
        while (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j]))) { exp += s[j++]; expDigits = true; }
        if (expDigits) num += exp;
    }
    // num holds only the matched sign, digits, point and exponent, so strtod sees text it can read
    // in full.
    return std::strtod(num.c_str(), nullptr);
}

// Stricter than Val: " 12.5 " and "-3e2" pass, while "1 2", "&H1F", "2D3" and "1e" fail, since
// only leading and trailing blanks are trimmed and nothing may follow the number.
bool IsNumeric(std::string_view text) {
    std::string_view s = TrimBlanks(text);
    if (s.empty()) return false;
    std::size_t i = 0;
    if (s[i] == '+' || s[i] == '-') ++i;
    bool digits = false;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) { ++i; digits = true; }
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) { ++i; digits = true; }
    }
    if (!digits) return false;
    if (i < s.size() && (s[i] == 'E' || s[i] == 'e')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        bool expDigits = false;
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) { ++i; expDigits = true; }
        if (!expDigits) return false;
    }
    return i == s.size();
}

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // February has 29 days in leap years and otherwise takes its entry from the table.
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

bool IsValid(const Date& d) {
    // Only four-digit years from 100 to 9999 count as valid.
    if (d.year < 100 || d.year > 9999 || d.month < 1 || d.month > 12 || d.day < 1) return false;
    return d.day <= DaysInMonth(d.year, d.month) && d.hour >= 0 && d.hour < 24 && d.minute >= 0 && d.minute < 60 && d.second >= 0 &&
           d.second < 60;
}

double ToSerial(const Date& d) {
    double days = static_cast<double>(DaysFromCivil(d.year, d.month, d.day) - kSerialEpoch);
    // E.g. 1900-01-01 12:00 is day 2 plus 0.5, giving 2.5.
    double frac = (d.hour * 3600 + d.minute * 60 + d.second) / 86400.0;
    // Before the epoch the fraction still counts forward within the day.
    return days >= 0 ? days + frac : days - frac;
}

// Splits the serial the way ToSerial builds it: -1.25 gives whole -1 and fraction 0.25, which is
// 29/12/1899 at 06:00.
Date FromSerial(double serial) {
    double whole = std::trunc(serial);
    double frac = std::fabs(serial - whole);
    long seconds = std::lround(frac * 86400.0);
    // A fraction that rounds to a full day carries into the next day, away from zero, so no time
    // of 24:00:00 can come out.
    if (seconds >= 86400) { seconds -= 86400; whole += serial >= 0 ? 1 : -1; }
    Date d;
    CivilFromDays(static_cast<long>(whole) + kSerialEpoch, d.year, d.month, d.day);
    d.hour = static_cast<int>(seconds / 3600);
    d.minute = static_cast<int>(seconds / 60 % 60);
    d.second = static_cast<int>(seconds % 60);
    return d;
}

std::string ToIso(const Date& d) {
    char buf[32];
    auto inRange = [](int v, int most) { return v >= 0 && v <= most; };
    // When there is no time and every field fits its digits, the text is built without formatting,
    // e.g. 2024, 3, 5 gives "2024-03-05".
    if (d.hour == 0 && d.minute == 0 && d.second == 0 && inRange(d.year, 9999) && inRange(d.month, 99) &&
        inRange(d.day, 99)) {
        // The common case without printf: "yyyy-mm-dd".
        const int digits[] = {d.year / 1000, d.year / 100 % 10, d.year / 10 % 10, d.year % 10, -1,
                              d.month / 10,  d.month % 10,      -1,               d.day / 10,  d.day % 10};
        std::string out(10, '-');
        for (int i = 0; i < 10; ++i)
            if (digits[i] >= 0) out[i] = static_cast<char>('0' + digits[i]);
        return out;
    }
    // Outside that range the widths are only minimums, so larger or negative fields come out
    // wider.
    if (d.hour == 0 && d.minute == 0 && d.second == 0)
        std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", d.year, d.month, d.day);
    else
        std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", d.year, d.month, d.day, d.hour, d.minute,
                      d.second);
    return buf;
}

std::optional<Date> ParseDate(std::string_view text) {
    std::string_view s = TrimBlanks(text);
    Date d;
    std::size_t i = 0;
    int a = 0, b = 0, c = 0;
    std::size_t startA = i;
    if (!ReadInt(s, i, 4, a)) return std::nullopt;
    // A first number of exactly four digits means year first; one or two digits mean day first.
    bool yearFirst = i - startA == 4;
    // The second separator must match the first, so "2024-03/05" fails.
    if (i >= s.size() || (s[i] != '-' && s[i] != '/')) return std::nullopt;
    char sep = s[i++];
    if (!ReadInt(s, i, 2, b) || i >= s.size() || s[i] != sep) return std::nullopt;
    ++i;
    std::size_t startC = i;
    // Year first allows a two-digit day; day first needs a four-digit year, so "05/03/2024" parses
    // and "5/3/24" does not.
    if (!ReadInt(s, i, yearFirst ? 2 : 4, c)) return std::nullopt;
    if (yearFirst) {
        d.year = a; d.month = b; d.day = c;
    } else {
        if (i - startC != 4) return std::nullopt;
        d.day = a; d.month = b; d.year = c;
    }
    // ReadTime starts right after the date, and IsValid then rejects impossible days such as
    // 31/02/2024.
    if (!ReadTime(s, i, d) || !IsValid(d)) return std::nullopt;
    return d;
}

std::optional<DeclaredType> FromDeclaredType(std::string_view decl) {
    std::string base;
    int size = 0;
    std::size_t i = 0;
    // Spaces are dropped and letters upper-cased up to "(", so "character varying(20)" gives
    // "CHARACTERVARYING", and atoi reads 20, stopping at ")".
    for (; i < decl.size() && decl[i] != '('; ++i)
        if (!std::isspace(static_cast<unsigned char>(decl[i])))
            base += static_cast<char>(std::toupper(static_cast<unsigned char>(decl[i])));
    if (i < decl.size()) size = std::atoi(std::string(decl.substr(i + 1)).c_str());
    auto is = [&](std::initializer_list<const char*> names) {
        for (const char* n : names)
            if (base == n) return true;
        return false;
    };
    if (is({"TEXT", "VARCHAR", "CHAR", "NVARCHAR", "NCHAR", "CHARACTER", "STRING", "ALPHANUMERIC",
            "CHARACTERVARYING", "VARYINGCHARACTER", "NATIONALCHARACTER", "NATIONALVARCHAR", "NTEXT"}))
        return DeclaredType{DataType::Text, size};
    // Long text types report no size, even when one was declared.
    if (is({"MEMO", "LONGTEXT", "LONGCHAR", "NOTE", "CLOB"})) return DeclaredType{DataType::Text, 0};
    if (is({"BYTE", "TINYINT", "INTEGER1", "UNSIGNEDTINYINT"})) return DeclaredType{DataType::Byte, 0};
    if (is({"SMALLINT", "SHORT", "INTEGER2"})) return DeclaredType{DataType::Integer, 0};
    if (is({"INTEGER", "LONG", "INT", "INTEGER4", "COUNTER", "AUTOINCREMENT", "BIGINT", "MEDIUMINT"}))
        return DeclaredType{DataType::Long, 0};
    if (is({"DOUBLE", "FLOAT", "REAL", "FLOAT8", "FLOAT4", "NUMBER", "NUMERIC", "SINGLE", "DECIMAL",
            "DOUBLEPRECISION", "IEEEDOUBLE", "IEEESINGLE"}))
        return DeclaredType{DataType::Double, 0};
    if (is({"CURRENCY", "MONEY"})) return DeclaredType{DataType::Currency, 0};
    if (is({"DATE", "DATETIME", "TIME", "TIMESTAMP"})) return DeclaredType{DataType::Date, 0};
    if (is({"BIT", "YESNO", "LOGICAL", "LOGICAL1", "BOOLEAN"})) return DeclaredType{DataType::Boolean, 0};
    // Any name not in the lists, e.g. "BLOB", gives nullopt.
    return std::nullopt;
}

std::string DoubleText(double v) {
    if (v == 0) return "0";
    char buf[64];
    // Tries precisions from 1 upward until the text reads back as the same double, capped at 15:
    // 0.1 stops at "0.1" with precision 1.
    for (int precision = 1; precision <= 17; ++precision) {
        std::snprintf(buf, sizeof buf, "%.*g", precision, v);
        if (precision >= 15 || std::strtod(buf, nullptr) == v) break;
    }
    std::string s = buf;
    // Plain decimal form when the exponent is small, as the old runtime writes numbers.
    auto e = s.find('e');
    if (e != std::string::npos) {
        int exp = std::atoi(s.c_str() + e + 1);
        // Exponents from -4 to 14 are rewritten in fixed notation: 1e5 at precision 1 prints
        // "1e+05" and becomes "100000"; trailing zeros after a point are trimmed.
        if (exp > -5 && exp < 15) {
            std::snprintf(buf, sizeof buf, "%.*f", exp < 0 ? 15 - exp : 0, v);
            s = buf;
            if (s.find('.') != std::string::npos) {
                while (s.back() == '0') s.pop_back();
                if (s.back() == '.') s.pop_back();
            }
        } else {
            // Larger or smaller exponents keep the %g form with an upper-case E, e.g. 1e20 gives
            // "1E+20".
            s[e] = 'E';
        }
    }
    return s;
}

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Compares byte by byte with the C library's tolower; texts of different lengths never compare
// equal.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

}  // namespace dao::conv
