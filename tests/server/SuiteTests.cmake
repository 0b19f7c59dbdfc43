# Writes CTEST_FILE with one CTest entry per test suite of EXECUTABLE, and per backend for the suites run on
# both databases, each entry running its tests in one process. A process of this sanitized binary costs a
# quarter of a second before its first test, and suites instantiated as "Shared" keep one server for all
# their tests, which only pays when the whole suite runs in one process. An entry is named after its suite
# (<Instance>/<Suite>/<Backend> or <Suite>); the output of a failing entry names its failed tests.
# Run after each link (see CMakeLists.txt), like gtest_discover_tests, so a new suite needs no listing here.
#
#   cmake -D EXECUTABLE=... -D CTEST_FILE=... -D LABELS=... -D TIMEOUT=... -D ENVIRONMENT=... -P SuiteTests.cmake

execute_process(
  COMMAND "${EXECUTABLE}" --gtest_list_tests
  OUTPUT_VARIABLE listing
  RESULT_VARIABLE listed
  TIMEOUT 60)
if(NOT listed EQUAL 0)
  message(FATAL_ERROR "${EXECUTABLE} --gtest_list_tests failed (${listed}):\n${listing}")
endif()

# A suite line ("Backends/AccountsTest.") then its tests ("  Name/Sqlite  # GetParam() = ..."). An entry is
# "<suite>|<backend>", the backend empty for suites that do not run on both databases.
string(REPLACE "\n" ";" lines "${listing}")
set(entries "")
set(suite "")
foreach(line IN LISTS lines)
  if(line MATCHES "^([A-Za-z0-9_/]+)\\.$")
    set(suite "${CMAKE_MATCH_1}")
  elseif(suite AND line MATCHES "^  [A-Za-z0-9_]+/(Sqlite|Postgres)( |$)")
    list(APPEND entries "${suite}|${CMAKE_MATCH_1}")
  elseif(suite AND line MATCHES "^  ")
    list(APPEND entries "${suite}|")
  endif()
endforeach()
list(REMOVE_DUPLICATES entries)

set(script "")
foreach(entry IN LISTS entries)
  string(REPLACE "|" ";" parts "${entry}")
  list(GET parts 0 suiteName)
  list(LENGTH parts fields)
  if(fields GREATER 1)
    list(GET parts 1 backend)
    set(name "${suiteName}/${backend}")
    set(filter "${suiteName}.*/${backend}")
  else()
    set(backend "")
    set(name "${suiteName}")
    set(filter "${suiteName}.*")
  endif()
  string(APPEND script
    "add_test([==[${name}]==] [==[${EXECUTABLE}]==] [==[--gtest_filter=${filter}]==])\n"
    "set_tests_properties([==[${name}]==] PROPERTIES LABELS [==[${LABELS}]==] TIMEOUT ${TIMEOUT}"
    " ENVIRONMENT [==[${ENVIRONMENT}]==])\n")
  # Without a PostgreSQL to run on, the entry shows as not run rather than as a pass of skipped tests.
  if(backend STREQUAL "Postgres")
    string(APPEND script
      "if(\"\$ENV{KOLAVIA_TEST_PG_URL}\" STREQUAL \"\")\n"
      "  set_tests_properties([==[${name}]==] PROPERTIES DISABLED TRUE)\n"
      "endif()\n")
  endif()
endforeach()
file(WRITE "${CTEST_FILE}" "${script}")
