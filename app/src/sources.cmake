# C++ sources of the client library, relative to app/.
set(KOLAVIA_CORE_SOURCES
  src/core/ApiConstants.h src/core/ApiConstants.cpp
)
