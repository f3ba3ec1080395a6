brn_add_test(test_validation_rules SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_validation_rules.cpp)
brn_add_test(test_validate_data UI SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_validate_data.cpp)
brn_add_test(test_value_ranges SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_value_ranges.cpp)
