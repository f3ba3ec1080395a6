brn_add_test(test_support SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_support.cpp)
brn_add_test(test_recordset SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_recordset.cpp)
brn_add_test(test_databases SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_databases.cpp)
brn_add_test(test_workingcopy SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_workingcopy.cpp)
