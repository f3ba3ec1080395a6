brn_add_test(test_validation_rules SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_validation_rules.cpp)
brn_add_test(test_validate_data UI SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_validate_data.cpp)
brn_add_test(test_value_ranges SOURCES ${CMAKE_CURRENT_LIST_DIR}/test_value_ranges.cpp)

# What Validate lists in the built program's window, with openbox and without a window
# manager: texts that are no number in an older inventory's plot and area, a piece row
# typed without a species; Calculate refuses them, and the saved inventory keeps them.
add_test(NAME test_validate_real_window COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/validate_real_window.sh $<TARGET_FILE_DIR:brandolin3>)
set_tests_properties(test_validate_real_window PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 900)
