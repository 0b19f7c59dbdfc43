#pragma once
#include <QString>
namespace ApiConstants { QString baseUrl(); }
