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
brn_add_test(test_report_pages SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_report_pages.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ReportExamples.h ${CMAKE_CURRENT_LIST_DIR}/ReportExamples.cpp ${BRN_REPORT_CONTENT_FIXTURE})
target_include_directories(test_report_pages PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../../calc)
brn_add_test(test_report_cancel SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_report_cancel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ReportExamples.h ${CMAKE_CURRENT_LIST_DIR}/ReportExamples.cpp ${BRN_REPORT_CONTENT_FIXTURE})
target_include_directories(test_report_cancel PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../../calc)
brn_add_test(test_report_long_rows SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_report_long_rows.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ReportExamples.h ${CMAKE_CURRENT_LIST_DIR}/ReportExamples.cpp ${BRN_REPORT_CONTENT_FIXTURE})
target_include_directories(test_report_long_rows PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../../calc)
set_tests_properties(test_report_long_rows PROPERTIES TIMEOUT 600)
brn_add_test(test_report_class_captions SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_report_class_captions.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ReportExamples.h ${CMAKE_CURRENT_LIST_DIR}/ReportExamples.cpp ${BRN_REPORT_CONTENT_FIXTURE})
target_include_directories(test_report_class_captions PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../../calc)
set_tests_properties(test_report_class_captions PROPERTIES TIMEOUT 600)
brn_add_test(test_report_notes_link SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_report_notes_link.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ReportExamples.h ${CMAKE_CURRENT_LIST_DIR}/ReportExamples.cpp ${BRN_REPORT_CONTENT_FIXTURE})
target_include_directories(test_report_notes_link PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../../calc)
