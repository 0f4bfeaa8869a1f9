#pragma once
// Amount and number formats of the system, with the rounding made explicit:
// whole-unit formats round half away from zero; two-decimal formats round
// half away from zero at the second decimal.
//
// Supported patterns (the only ones the programs use):
//   "###,###,###,##0.00"  "(###,###,###,##0.00)"  "(##,###,###,##0.00)"
//   "###########0"  "###########0.00"  "##########0"  "#########0"
//   "###,###,###,##0"  "(##,###,###,##0)"
//   "###,###,###,##0;(###,###,###,##0)"  "0#/####"  "###,###,###,###.##"
// A negative value in a one-section pattern gets a leading "-"; a
// two-section pattern uses its second section (without sign) for negatives.
#include <optional>
#include <string>
#include <string_view>

#include "platform/currency.h"

namespace zv {

std::string Format(Currency value, std::string_view pattern);
std::string Format(double value, std::string_view pattern);
std::string Format(long long value, std::string_view pattern);
// Text read as a number first (Val-like: leading number, 0 when none).
std::string FormatText(std::string_view text, std::string_view pattern);

// A stored amount as its digits, so that no amount is too large to be laid
// out: `magnitude` is the number without its sign ("1500", "12.5"), and
// `negative` tells whether it is below zero ("-0" is not). ReadAmount gives
// nullopt for a text that is not one plain number: blanks around, an
// optional sign, digits and at most one point.
struct StoredAmount {
    bool negative = false;
    std::string magnitude;
};
std::optional<StoredAmount> ReadAmount(std::string_view text);

// The number Val reads, written back as plain text of any size: no
// grouping, at most four decimals (rounded half away from zero) without
// trailing zeros, "-" for a negative value: "-1500", "12.5", "0" for none,
// "100000000000000000000" for "1e20".
std::string NumberText(std::string_view text);

}  // namespace zv
