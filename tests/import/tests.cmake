set(BRN_IMPORT_FIXTURE ${CMAKE_CURRENT_LIST_DIR}/ImportFixture.h ${CMAKE_CURRENT_LIST_DIR}/ImportFixture.cpp)
brn_add_test(test_import_fields SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_import_fields.cpp)
brn_add_test(test_import_check SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_import_check.cpp ${BRN_IMPORT_FIXTURE})
brn_add_test(test_import_write SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_import_write.cpp ${BRN_IMPORT_FIXTURE})
