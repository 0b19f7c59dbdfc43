# Writes CTEST_FILE with one CTest entry per suite and backend for the suites of EXECUTABLE instantiated
# as "Shared": they keep one server for all their tests, which only pays when the whole suite runs in one
# process. An entry is named Shared/<Suite>/<Backend>; the output of a failing entry names its failed tests.
# Run after each link (see CMakeLists.txt), like gtest_discover_tests, so a new suite needs no listing here.
#
#   cmake -D EXECUTABLE=... -D CTEST_FILE=... -D LABELS=... -D TIMEOUT=... -D SERVER_BIN=... -P SharedSuiteTests.cmake

execute_process(
  COMMAND "${EXECUTABLE}" --gtest_list_tests "--gtest_filter=Shared/*"
  OUTPUT_VARIABLE listing
  RESULT_VARIABLE listed
  TIMEOUT 60)
if(NOT listed EQUAL 0)
  message(FATAL_ERROR "${EXECUTABLE} --gtest_list_tests failed (${listed}):\n${listing}")
endif()

# "Shared/CatalogueTest." then "  Search/Sqlite  # GetParam() = ..." for each test.
string(REPLACE "\n" ";" lines "${listing}")
set(entries "")
set(suite "")
foreach(line IN LISTS lines)
  if(line MATCHES "^Shared/([A-Za-z0-9_]+)\\.$")
    set(suite "${CMAKE_MATCH_1}")
  elseif(suite AND line MATCHES "^  [A-Za-z0-9_]+/([A-Za-z0-9_]+)")
    list(APPEND entries "${suite}/${CMAKE_MATCH_1}")
  endif()
endforeach()
list(REMOVE_DUPLICATES entries)

set(script "")
foreach(entry IN LISTS entries)
  string(REPLACE "/" ";" parts "${entry}")
  list(GET parts 0 suiteName)
  list(GET parts 1 backend)
  string(APPEND script
    "add_test([==[Shared/${entry}]==] [==[${EXECUTABLE}]==] [==[--gtest_filter=Shared/${suiteName}.*/${backend}]==])\n"
    "set_tests_properties([==[Shared/${entry}]==] PROPERTIES LABELS [==[${LABELS}]==] TIMEOUT ${TIMEOUT}"
    " COST 1000 ENVIRONMENT [==[KOLAVIA_SERVER_BIN=${SERVER_BIN}]==])\n")
  # Without a PostgreSQL to run on, the entry shows as not run rather than as a pass of skipped tests.
  if(backend STREQUAL "Postgres")
    string(APPEND script
      "if(\"\$ENV{KOLAVIA_TEST_PG_URL}\" STREQUAL \"\")\n"
      "  set_tests_properties([==[Shared/${entry}]==] PROPERTIES DISABLED TRUE)\n"
      "endif()\n")
  endif()
endforeach()
file(WRITE "${CTEST_FILE}" "${script}")
