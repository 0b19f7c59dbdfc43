# Writes the Q_PROPERTY lines of the QML string objects, one per row of the bilingual text table, named
# as QML sees it. moc does not expand the table's macro, so the lines are written out here, at configure
# time; an edit of the table configures again. A getter named like a C++ keyword (`delete_`) is the QML
# property `delete`: its line goes to a file of its own, AppStringKeywordProperties.h, for
# AppStringsKeywordTexts. Included by app/src/sources.cmake.
set(_kolavia_string_table "${CMAKE_CURRENT_SOURCE_DIR}/src/core/AppStringTable.h")
set(_kolavia_string_properties_dir "${CMAKE_CURRENT_BINARY_DIR}/generated")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${_kolavia_string_table}")

file(READ "${_kolavia_string_table}" _kolavia_table_text)
# The macro runs from its #define to the first line that does not end in a backslash.
string(REGEX MATCH "#define KOLAVIA_BILINGUAL_TEXTS\\(X\\)([^\n]*\\\\\n)*[^\n]*" _kolavia_block
       "${_kolavia_table_text}")
if(NOT _kolavia_block)
  message(FATAL_ERROR "${_kolavia_string_table}: no KOLAVIA_BILINGUAL_TEXTS(X) table")
endif()
string(REGEX MATCHALL "\n[ \t]*X\\(" _kolavia_rows "${_kolavia_block}")
string(REGEX MATCHALL "\n[ \t]*X\\([ \t]*[A-Za-z_][A-Za-z0-9_]*[ \t]*," _kolavia_getters "${_kolavia_block}")
list(LENGTH _kolavia_rows _kolavia_row_count)
list(LENGTH _kolavia_getters _kolavia_getter_count)
if(NOT _kolavia_row_count EQUAL _kolavia_getter_count OR _kolavia_row_count EQUAL 0)
  message(FATAL_ERROR "${_kolavia_string_table}: ${_kolavia_row_count} rows but ${_kolavia_getter_count} "
                      "readable getter names; each row must start with X(getter,")
endif()

set(_kolavia_property_lines "// Written from AppStringTable.h by AppStringProperties.cmake; do not edit.\n")
set(_kolavia_keyword_property_lines "${_kolavia_property_lines}")
foreach(_kolavia_getter_match IN LISTS _kolavia_getters)
  string(REGEX REPLACE "^\n[ \t]*X\\([ \t]*([A-Za-z_][A-Za-z0-9_]*)[ \t]*,$" "\\1" _kolavia_getter
         "${_kolavia_getter_match}")
  string(REGEX REPLACE "_$" "" _kolavia_qml_name "${_kolavia_getter}")
  set(_kolavia_line "Q_PROPERTY(QString ${_kolavia_qml_name} READ ${_kolavia_getter} NOTIFY textsChanged)\n")
  if(_kolavia_qml_name STREQUAL _kolavia_getter)
    string(APPEND _kolavia_property_lines "${_kolavia_line}")
  else()
    string(APPEND _kolavia_keyword_property_lines "${_kolavia_line}")
  endif()
endforeach()

# Rewritten only when the lines change, so a new configure does not rebuild the client.
file(CONFIGURE OUTPUT "${_kolavia_string_properties_dir}/AppStringProperties.h"
     CONTENT "${_kolavia_property_lines}" @ONLY)
file(CONFIGURE OUTPUT "${_kolavia_string_properties_dir}/AppStringKeywordProperties.h"
     CONTENT "${_kolavia_keyword_property_lines}" @ONLY)
include_directories("${_kolavia_string_properties_dir}")
list(APPEND KOLAVIA_CORE_SOURCES "${_kolavia_string_properties_dir}/AppStringProperties.h"
     "${_kolavia_string_properties_dir}/AppStringKeywordProperties.h")
