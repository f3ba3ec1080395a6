set(BRN_REPORT_CONTENT_FIXTURE
  ${CMAKE_CURRENT_LIST_DIR}/ReportContentFixture.h ${CMAKE_CURRENT_LIST_DIR}/ReportContentFixture.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../../calc/CalcFixture.h ${CMAKE_CURRENT_LIST_DIR}/../../calc/CalcFixture.cpp)
function(brn_add_report_content_test name)
  brn_add_test(${name} SOURCES ${CMAKE_CURRENT_LIST_DIR}/${name}.cpp ${BRN_REPORT_CONTENT_FIXTURE})
  target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../../calc)
endfunction()
brn_add_report_content_test(test_report_loading)
brn_add_report_content_test(test_report_photoseries)
brn_add_report_content_test(test_report_inputdata)
brn_add_test(test_report_commands SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_report_commands.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../../commands/CommandFixture.h ${CMAKE_CURRENT_LIST_DIR}/../../commands/CommandFixture.cpp
  ${BRN_REPORT_CONTENT_FIXTURE})
target_include_directories(test_report_commands PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../../calc
  ${CMAKE_CURRENT_LIST_DIR}/../../commands)
# The parameter block and page header after New and Open of either kind in any order.
brn_add_test(test_report_open_inventory SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_report_open_inventory.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../../commands/CommandFixture.h ${CMAKE_CURRENT_LIST_DIR}/../../commands/CommandFixture.cpp
  ${BRN_REPORT_CONTENT_FIXTURE})
target_include_directories(test_report_open_inventory PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../../calc
  ${CMAKE_CURRENT_LIST_DIR}/../../commands)
# Tests on the example inventories; a second argument sets the timeout in seconds.
function(brn_add_report_example_test name)
  brn_add_test(${name} SOURCES ${CMAKE_CURRENT_LIST_DIR}/${name}.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ReportExamples.h ${CMAKE_CURRENT_LIST_DIR}/ReportExamples.cpp ${BRN_REPORT_CONTENT_FIXTURE})
  target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../../calc)
  if(ARGC GREATER 1)
    set_tests_properties(${name} PROPERTIES TIMEOUT ${ARGV1})
  endif()
endfunction()
brn_add_report_example_test(test_report_pages)
brn_add_report_example_test(test_report_cancel)
brn_add_report_example_test(test_report_long_rows 600)
brn_add_report_example_test(test_report_class_captions 600)
brn_add_report_example_test(test_report_notes_link 600)
brn_add_report_example_test(test_report_long_header 600)
brn_add_report_example_test(test_report_stored_values 600)
brn_add_report_example_test(test_report_one_plot 600)
brn_add_report_example_test(test_report_typed_header 600)
brn_add_report_example_test(test_report_text_direction 600)
brn_add_report_example_test(test_report_plot_table_head 600)
brn_add_report_example_test(test_report_header_room 600)
