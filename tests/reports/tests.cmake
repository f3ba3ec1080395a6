set(BRN_RTF_READER ${CMAKE_CURRENT_LIST_DIR}/RtfText.h ${CMAKE_CURRENT_LIST_DIR}/RtfText.cpp)
brn_add_test(test_report_document SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_report_document.cpp ${BRN_RTF_READER})
brn_add_test(test_report_frame SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_report_frame.cpp ${BRN_RTF_READER})
brn_add_test(test_report_preview SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_report_preview.cpp UI)
brn_add_test(test_print_job_status SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_print_job_status.cpp)
brn_add_test(test_whole_pdf_file SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_whole_pdf_file.cpp)

# Graph sheets reach a PDF file from the real window when no printer is installed.
add_test(NAME test_print_without_printer COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/print_without_printer.sh $<TARGET_FILE_DIR:brandolin3>)
set_tests_properties(test_print_without_printer PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300)

# Graph sheets through a private print system (cupsd) that the test starts and stops.
brn_add_test(test_cups_printing UI SOURCES ${CMAKE_CURRENT_LIST_DIR}/printing/test_cups_printing.cpp
             ${CMAKE_CURRENT_LIST_DIR}/printing/PrivateCups.h ${CMAKE_CURRENT_LIST_DIR}/printing/PrivateCups.cpp
             ${CMAKE_CURRENT_LIST_DIR}/../mainwin/MainWindowFixture.h ${CMAKE_CURRENT_LIST_DIR}/../mainwin/MainWindowFixture.cpp)
# Some sixty sheets go through the print system, each read back from its job or followed to its end.
set_tests_properties(test_cups_printing PROPERTIES TIMEOUT 900)

# A site too long for any report's page header, in the real window: the output report is
# refused with its reason and the window stays usable, its Save writing the whole site.
add_test(NAME test_long_header_real_window COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/long_header_real_window.sh $<TARGET_FILE_DIR:brandolin3>)
set_tests_properties(test_long_header_real_window PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 600)

# Reports print what the inventory holds, in the real window: a species stored with and
# without the grid's blanks is one row; a new photo-series inventory prints its own breaks.
add_test(NAME test_report_content_real_window COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/report_content_real_window.sh $<TARGET_FILE_DIR:brandolin3>)
set_tests_properties(test_report_content_real_window PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 600 COST 60)
