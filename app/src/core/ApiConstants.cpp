#include "core/ApiConstants.h"
namespace ApiConstants { QString baseUrl() { return QStringLiteral(KOLAVIA_DEFAULT_API_URL); } }
