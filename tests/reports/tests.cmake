set(BRN_RTF_READER ${CMAKE_CURRENT_LIST_DIR}/RtfText.h ${CMAKE_CURRENT_LIST_DIR}/RtfText.cpp)
brn_add_test(test_report_document SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_report_document.cpp ${BRN_RTF_READER})
brn_add_test(test_report_frame SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_report_frame.cpp ${BRN_RTF_READER})
brn_add_test(test_report_preview SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_report_preview.cpp UI)
