#pragma once

#include <QString>

// Numbers written for machines (query parameters, JSON): the shortest decimal form that reads back as
// the same double, always with a decimal point ("5.0", "3.848", "0.0001"), never an exponent.
namespace DecimalText {

QString shortest(double value);

}   // namespace DecimalText
